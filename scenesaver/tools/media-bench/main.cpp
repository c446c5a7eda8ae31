// media-bench: what the media players cost, next to the libraries' own
// floor measured in the same run on the same files.
//
//   media-bench [--quick]
//
// It makes its own files with sox, lame and ffmpeg (a 60 s tune, a 20 s
// 640x480 video at 25 frames a second) and plays sound on SDL's disk driver
// into /dev/null, so no sound device is needed. --quick shortens the real-time
// parts (a 10 s track, a 5 s video).

#include "media/MP3Player.h"
#include "platform/StandardOptions.h"
#include "platform/VideoStream.h"

#include <mpg123.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Each side of the video's cost is measured this often, in turns.
constexpr int VIDEO_RUNS = 3; // as the table says

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// who is RUSAGE_SELF or RUSAGE_CHILDREN. The microseconds are added before dividing, so they may
// pass a million: 1 s 600000 µs plus 0 s 500000 µs gives 2.1 s.
double ProcessorSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs a command to its end; false when it failed.
bool Run(const std::vector<std::string>& arguments) {
    // fork returns 0 in the child, which replaces itself with the command.
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // 127 is the shell's status for a command that cannot run. _exit leaves without atexit
        // handlers or flushing the stdio buffers copied from the parent.
        _exit(127);
    }
    int status = 0;
    // A failed fork (-1) gives false, as does an exit by signal or any nonzero status.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be read gives an empty vector.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The floor: libmpg123 alone decoding the whole block to the same format.
double BareDecodeSeconds(const std::vector<std::uint8_t>& mp3) {
    // The clock covers creating and deleting the handle as well as decoding.
    const auto start = Clock::now();
    int error = 0;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // format_none clears every accepted output format, so 22050 Hz stereo unsigned 8-bit is the
    // only one, and mpg123 must convert to it.
    mpg123_format_none(handle);
    mpg123_format(handle, 22050, MPG123_STEREO, MPG123_ENC_UNSIGNED_8);
    mpg123_open_feed(handle);
    std::vector<unsigned char> out(1 << 20);
    std::size_t fed = 0;
    for (;;) {
        std::size_t done = 0;
        const int result = mpg123_read(handle, out.data(), out.size(), &done);
        // Data goes in at most 128 KiB per feed: a 960000-byte file takes 7 full feeds and one of
        // 42496 bytes. The loop ends when all is fed and the decoder still asks for more.
        if (result == MPG123_NEED_MORE) {
            if (fed >= mp3.size()) {
                break;
            }
            const std::size_t chunk = std::min<std::size_t>(131072, mp3.size() - fed);
            mpg123_feed(handle, mp3.data() + fed, chunk);
            fed += chunk;
        } else if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
            break;
        }
    }
    mpg123_delete(handle);
    return Seconds(Clock::now() - start);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // The middle value after sorting: the second of 3, the third of 5.
    return values[values.size() / 2];
}

void Row(const char* what, const std::string& ours, const std::string& floor,
         const std::string& ratio, const char* goal) {
    // The widths match the header and separator below: 44 plus the two padding spaces is the 46
    // dashes.
    std::printf("| %-44s | %14s | %14s | %7s | %-12s |\n", what, ours.c_str(), floor.c_str(),
                ratio.c_str(), goal);
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    const std::string usage =
        "usage: media-bench [--quick]\n"
        "Processor time of the MP3 player and the video player beside ffmpeg decoding\n"
        "the same files; --quick plays shorter files.\n";
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto answered = AnswerStandardOptions(arguments, "media-bench", usage)) {
        return *answered;
    }
    for (const std::string& argument : arguments) {
        if (argument != "--quick") {
            return RejectOption("media-bench", argument);
        }
    }
    // Every argument was checked to be --quick, so any argument means quick mode, and repeating it
    // changes nothing.
    const bool quick = !arguments.empty();
    const int trackSeconds = quick ? 10 : 60;
    const int videoSeconds = quick ? 5 : 20;

    // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/media-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return 1;
    }
    const fs::path folder = pattern;
    const fs::path wave = folder / "tune.wav";
    const fs::path mp3Path = folder / "tune.mp3";
    const fs::path video = folder / "video.avi";
    std::fprintf(stderr, "making a %d s tune and a %d s video...\n", trackSeconds, videoSeconds);
    // sox sweeps two sines (220 to 880 Hz and 330 to 990 Hz) at 44.1 kHz, stereo, 16-bit, lowered
    // by 6 dB; lame encodes it at 128 kbit/s; ffmpeg renders a test pattern as MPEG-4 with no
    // sound. The || chain stops at the first failure.
    if (!Run({"sox", "-q", "-n", "-r", "44100", "-c", "2", "-b", "16", wave.string(), "synth",
              std::to_string(trackSeconds), "sine", "220-880", "sine", "330-990", "gain", "-6"}) ||
        !Run({"lame", "--quiet", "-b", "128", wave.string(), mp3Path.string()}) ||
        !Run({"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
              "testsrc2=size=640x480:rate=25", "-t", std::to_string(videoSeconds), "-c:v", "mpeg4",
              "-q:v", "4", "-an", video.string()})) {
        std::fprintf(stderr, "media-bench: sox, lame and ffmpeg are needed (scripts/setup)\n");
        // The folder is removed on this exit and on each later one.
        fs::remove_all(folder);
        return 1;
    }
    const std::vector<std::uint8_t> mp3 = ReadFile(mp3Path);

    // SDL's disk driver writes sound to a file instead of a device; /dev/null throws it away.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);

    std::printf("| %-44s | %14s | %14s | %7s | %-12s |\n", "measure", "ours", "floor", "ratio",
                "goal");
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(16, '-').c_str(),
                std::string(16, '-').c_str(), std::string(9, '-').c_str(),
                std::string(14, '-').c_str());

    // 1. The codec's time inside the pipeline (chunks fed, two buffers
    //    filled), with the disk driver taking the sound as fast as it comes.
    {
        // A delay of 0 lets the disk driver take each buffer at once, so decoding runs as fast as
        // it can.
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        CMP3Player player;
        std::vector<double> ours;
        std::vector<double> bare;
        // The player and bare libmpg123 alternate within each run, so a busy machine slows both
        // alike.
        for (int run = 0; run < 3; ++run) {
            player.Play(mp3.data(), mp3.size(), true, false);
            ours.push_back(static_cast<double>(player.Track()->decodeNanoseconds) / 1e9);
            player.Stop();
            bare.push_back(BareDecodeSeconds(mp3));
        }
        const double o = Median(ours);
        const double b = Median(bare);
        // The goal compares medians: 0.120 s against 0.100 s gives 1.20x, right at the limit.
        Row(("MP3 pipeline, " + std::to_string(trackSeconds) + " s track, decode time").c_str(),
            Format("%.3f s", o), Format("%.3f s", b) + "*", Format("%.2fx", o / b), "<= 1.2x");
    }

    // 2. to 4. In real time.
    unsetenv("SDL_DISKAUDIODELAY");
    {
        CMP3Player player;
        std::vector<double> firstBuffer;
        std::vector<double> stop;
        for (int run = 0; run < 5; ++run) {
            // Measured from just before Play to the track's started event.
            const auto start = Clock::now();
            player.Play(mp3.data(), mp3.size(), false, false);
            player.Track()->started.wait();
            firstBuffer.push_back(Seconds(Clock::now() - start) * 1000);
            // 300 ms of play, so Stop ends a track that is playing rather than one still starting.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const auto stopStart = Clock::now();
            player.Stop();
            stop.push_back(Seconds(Clock::now() - stopStart) * 1000);
        }
        Row("Play -> first buffer playing (median of 5)", Format("%.1f ms", Median(firstBuffer)),
            "-", "-", "< 50 ms");
        Row("Stop -> worker gone (median of 5)", Format("%.1f ms", Median(stop)), "-", "-",
            "< 100 ms");

        // RUSAGE_SELF counts every thread of this process, the player's workers included. 0.3 s of
        // processor over a 60 s play shows 0.50 % core.
        const double before = ProcessorSeconds(RUSAGE_SELF);
        const auto start = Clock::now();
        player.Play(mp3.data(), mp3.size(), true, false);
        const double wall = Seconds(Clock::now() - start);
        const double used = ProcessorSeconds(RUSAGE_SELF) - before;
        player.Stop();
        Row(("processor while a " + std::to_string(trackSeconds) + " s track plays").c_str(),
            Format("%.2f %% core", 100 * used / wall), "-", "-", "< 1 %");
    }

    // 5. The video's cost, every frame decoded and converted as fast as it
    //    comes, against ffmpeg decoding it: a paced play on a busy machine
    //    drops late frames unconverted, which would flatter the cost. Then
    //    a paced play, for the frames it drops.
    {
        CVideoStream stream;
        if (!stream.Open(video.string())) {
            std::fprintf(stderr, "media-bench: the video does not open\n");
            fs::remove_all(folder);
            return 1;
        }
        std::vector<double> ours;
        std::vector<double> floors;
        std::uint64_t converted = 0;
        // Frames go to a callback that ignores them, so no drawing cost is counted.
        const auto discard = [](const QImage&) {};
        constexpr bool unpaced = false;
        for (int run = 0; run < VIDEO_RUNS; ++run) {
            const double before = ProcessorSeconds(RUSAGE_SELF);
            stream.Start(false, true, discard, unpaced);
            stream.EndedEvent()->wait();
            ours.push_back(ProcessorSeconds(RUSAGE_SELF) - before);
            // After an unpaced run, FramesShown counts the frames converted; the table shows the
            // last run's count.
            converted = stream.FramesShown();
            stream.Stop();

            // RUSAGE_CHILDREN counts only reaped children. Run waits for ffmpeg, so the difference
            // is that ffmpeg's time alone.
            const double childrenBefore = ProcessorSeconds(RUSAGE_CHILDREN);
            Run({"ffmpeg", "-hide_banner", "-loglevel", "error", "-threads", "1", "-i",
                 video.string(), "-f", "null", "-"});
            floors.push_back(ProcessorSeconds(RUSAGE_CHILDREN) - childrenBefore);
        }
        const double o = Median(ours);
        const double floor = Median(floors);
        Row("640x480 25 fps video, processor, median of 3", Format("%.3f s", o),
            Format("%.3f s", floor) + "**", Format("%.2fx", o / floor), "<= 1.3x");
        Row("640x480 25 fps video, frames converted", std::to_string(converted), "-", "-", "all");

        // The same start without the unpaced argument, to count the frames a paced play drops.
        stream.Start(false, true, discard);
        stream.EndedEvent()->wait();
        const std::uint64_t dropped = stream.FramesDropped();
        const std::uint64_t shown = stream.FramesShown();
        stream.Close();
        // Shown against the total, for example "3 of 500" for a 20 s video at 25 frames a second.
        Row("640x480 25 fps video paced, frames dropped",
            std::to_string(dropped) + " of " + std::to_string(shown + dropped), "-", "-", "0");
    }
    std::printf("\n*  libmpg123 alone, feed mode, the same 8-bit 22 kHz output\n"
                "** ffmpeg -threads 1 -i video -f null - (decoding only, no conversion)\n");
    // The made tune and video are removed before a normal exit too.
    fs::remove_all(folder);
    return 0;
}
