// photos-bench: what the photo features cost, each beside a peer measured in
// the same run on the same files.
//
//   photos-bench [--photos N] [--keep DIR] [--display :N] [--measures LIST]
//
// 1. Fitting a 24-MP JPEG to 1920x1080 as the saver does (the scaled decode
//    and the filtered scale) against decoding it at full size with bare
//    libjpeg.
// 2. scenepack photos --max-size 1920x1080 over N (50) photos of 12 MP
//    against ImageMagick's convert -resize 1920x1080 -quality 90 over the
//    same photos one after another.
// 3. scenepack photos over the same number of small photos that need no
//    change, against copying the files with cp.
// 4. The saver on a private 1920x1080 X server (display :147 unless
//    --display names another): pan and zoom over a 12-MP photo, the frames
//    that reach the screen a second and the processor time it takes, ours
//    and the X server's.
// 5. A saver of 200 photos: from exec to the first photo on the screen, and
//    its peak memory above the same saver's with one tiny photo.
// 6. A saver of 8 photos of 12 MP changing every 8 s, each coming in with
//    a transition and moving: every interval between two frames that
//    reach the screen over a minute, photo changes included, with the
//    machine's load; and the least a frame of the whole screen costs the
//    X server.
// 7. A live folder of 20 000 photos (hard links of one): from exec until
//    the middle of the screen shows the first at half its brightness,
//    against glslideshow (xscreensaver-gl) shown the same folder, the best
//    of three each; and its peak memory above the same saver's over a
//    folder of one tiny photo.
// 8. scenepack photos --max-size 1920x1080 over 1000 photos of 6 MP (hard
//    links of ten) against convert -resize over the same one after
//    another, and scenepack's peak memory.
//
// --measures takes the numbers of the measures to take ("1,3"; all by
// default). The photos they need are made first; ImageMagick's convert, cp
// and Xvfb must be on the path. scenepack and SceneSaver are taken from this program's
// folder.

#include "BenchProcess.h"
#include "SaverOnScreen.h"
#include "picture/PictureLoad.h"
#include "platform/PhotoDrawing.h"
#include "platform/StandardOptions.h"
#include "scene/PictureItem.h"

#include <QImage>
#include <QRandomGenerator>
#include <QString>

#include <jpeglib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A photo-like picture: smooth gradients with noise over them, so that JPEG
// has work; made here, as ImageMagick's plasma takes half a minute for 12 MP
// on a busy machine.
bool MakePhoto(const fs::path& path, int width, int height, int seed) {
    constexpr int NOISE = 24;
    constexpr int QUALITY = 92;
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(static_cast<quint32>(seed));
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = static_cast<int>(random.bounded(NOISE));
            row[x] =
                qRgb((x * 255 / width + noise + seed * 40) & 0xFF,
                     (y * 255 / height + noise) & 0xFF, ((x + y) * 128 / width + noise) & 0xFF);
        }
    }
    return image.save(QString::fromStdString(path.string()), "JPEG", QUALITY);
}

// Processor time of this process, its threads included (Qt scales on
// several).
double ProcessorMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Processor time (user and system) of the children waited for so far.
double ChildrenMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Wall and processor time of one run of something: the processor time of
// this process, or with ChildrenMs of the programs it ran.
struct Cost {
    double wall = 1e9;
    double processor = 1e9;
    double (*processorMs)() = ProcessorMs;

    template <class Work>
    void KeepBest(Work&& work) {
        const double processorStart = processorMs();
        const auto start = Clock::now();
        work();
        wall = std::min(wall, Since(start));
        processor = std::min(processor, processorMs() - processorStart);
    }
};

// Bare libjpeg into one row, at eighths / 8 of the picture's size: the
// full decode, or the DCT-scaled decode alone, which no fit can undercut
// without giving up libjpeg.
void DecodeWithLibjpeg(const std::vector<std::uint8_t>& bytes, int eighths = 8) {
    jpeg_decompress_struct decode{};
    jpeg_error_mgr errors{};
    decode.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decode);
    jpeg_mem_src(&decode, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&decode, TRUE);
    decode.scale_num = static_cast<unsigned>(eighths);
    decode.scale_denom = 8;
    jpeg_start_decompress(&decode);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(decode.output_width) *
                             decode.output_components);
    JSAMPROW rows[1] = {row.data()};
    while (decode.output_scanline < decode.output_height) {
        jpeg_read_scanlines(&decode, rows, 1);
    }
    jpeg_finish_decompress(&decode);
    jpeg_destroy_decompress(&decode);
}

// As the saver fits a picture: decoded at the DCT scale the screen needs,
// then scaled with a filter into its place on a screen-sized picture.
void FitAsTheSaverDoes(const std::vector<std::uint8_t>& bytes, QSize stored, QSize screen) {
    const QRect area = FitInside(stored, screen);
    CBitmap bitmap;
    DecodePictureBytes(PictureBytes{bytes, 0, "photo.jpg"}, bitmap,
                       JpegScaleFor(stored, area.size()));
    QImage frame(screen, QImage::Format_RGB32);
    frame.fill(0);
    DrawScaledArea(frame, area, bitmap.image,
                   SourceArea{0, 0, static_cast<double>(bitmap.image.width()),
                              static_cast<double>(bitmap.image.height())});
}

void Row(const char* what, double ours, double peer, const char* peerName, double limit) {
    std::printf("| %s | %.0f | %s %.0f | %.2f | %.2f |\n", what, ours, peerName, peer, ours / peer,
                limit);
}

struct MotionCost {
    double framesPerSecond = 0;
    double coreShare = 0;       // of one core
    double serverCoreShare = 0; // the X server's, which may scale for the saver
};

// The saver moving one photo, watched for ten seconds from a second after it
// shows: the photo stays longer than that, so that what is counted is the
// motion alone, not the next photo's decoding.
std::optional<MotionCost> MeasureMotion(const std::string& saver, ScreenWatch& screen,
                                        pid_t server) {
    constexpr auto WATCHED = std::chrono::seconds(10);
    const pid_t pid = SpawnQuiet({saver, "/s"});
    if (pid < 0) {
        return std::nullopt;
    }
    std::optional<MotionCost> cost;
    if (screen.WaitForPicture(std::chrono::seconds(30))) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double before = ProcessorSeconds(pid);
        const double serverBefore = ProcessorSeconds(server);
        const int frames = screen.CountFrames(WATCHED);
        const double used = ProcessorSeconds(pid) - before;
        const double serverUsed = ProcessorSeconds(server) - serverBefore;
        const double seconds = std::chrono::duration<double>(WATCHED).count();
        cost = MotionCost{frames / seconds, used / seconds, serverUsed / seconds};
    }
    kill(pid, SIGTERM);
    Wait(pid);
    return cost;
}

struct StartCost {
    double firstPhotoMs = 0;
    std::uint64_t peak = 0;
};

// From exec to the first photo on the screen, and the peak memory after a
// few photos more.
std::optional<StartCost> MeasureStart(const std::string& saver, ScreenWatch& screen) {
    constexpr auto SHOWING = std::chrono::seconds(8);
    const auto start = Clock::now();
    const pid_t pid = SpawnQuiet({saver, "/s"});
    if (pid < 0) {
        return std::nullopt;
    }
    std::optional<StartCost> cost;
    if (screen.WaitForPicture(std::chrono::seconds(30))) {
        const double shown = Since(start);
        std::this_thread::sleep_for(SHOWING);
        cost = StartCost{shown, PeakMemory(pid)};
    }
    kill(pid, SIGTERM);
    Wait(pid);
    return cost;
}

bool Pack(const fs::path& here, const fs::path& folder, const fs::path& saver,
          std::vector<std::string> options) {
    std::vector<std::string> arguments{
        (here / "scenepack").string(), "photos", folder.string(), "-o", saver.string(), "--player",
        (here / "SceneSaver").string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return RunQuiet(arguments) == 0;
}

// Longer than the ten seconds the motion is watched, and the second before.
constexpr const char* MOTION_SECONDS = "14";

// The savers measures 4 and 5 run: one moving photo; 200 photos and one
// tiny photo (the player's own memory). Cuts between photos: what is
// measured is the motion and the start.
bool PackOnScreenSavers(const fs::path& here, const fs::path& work, bool motion, bool start) {
    if (motion) {
        fs::create_directories(work / "one");
        fs::copy_file(work / "large" / "photo-000.jpg", work / "one" / "photo.jpg",
                      fs::copy_options::overwrite_existing);
        if (!Pack(here, work / "one", work / "moving.saver",
                  {"--transition", "0", "--captions", "name", "--seconds", MOTION_SECONDS})) {
            return false;
        }
    }
    if (!start) {
        return true;
    }
    fs::create_directories(work / "tiny");
    fs::create_directories(work / "many");
    if (RunQuiet({"convert", "-size", "16x16", "plasma:", (work / "tiny" / "tiny.jpg").string()}) !=
        0) {
        return false;
    }
    int made = 0;
    for (int copy = 0; made < 200; ++copy) {
        for (const auto& entry : fs::directory_iterator(work / "small")) {
            if (made == 200) {
                break;
            }
            char name[32];
            std::snprintf(name, sizeof name, "%03d-", made++);
            fs::copy_file(entry.path(), work / "many" / (name + entry.path().filename().string()),
                          fs::copy_options::overwrite_existing);
        }
        if (copy > 200) {
            return false;
        }
    }
    return Pack(here, work / "many", work / "many.saver",
                {"--transition", "0", "--seconds", "2"}) &&
           Pack(here, work / "tiny", work / "tiny.saver", {"--transition", "0", "--seconds", "2"});
}

constexpr int HITCH_WATCH_SECONDS = 60;
// A change every 8 s with the default transition.
constexpr const char* HITCH_PHOTO_SECONDS = "8";
constexpr int HITCH_PHOTOS = 8;

// The saver measure 6 runs: large photos with captions, moving, each
// brought in by a transition of the default set.
bool PackChangingSaver(const fs::path& here, const fs::path& work) {
    fs::create_directories(work / "changing");
    for (int i = 0; i < HITCH_PHOTOS; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "photo-%03d.jpg", i);
        fs::copy_file(work / "large" / name, work / "changing" / name,
                      fs::copy_options::overwrite_existing);
    }
    return Pack(here, work / "changing", work / "changing.saver",
                {"--captions", "name", "--seconds", HITCH_PHOTO_SECONDS});
}

void ReportMotion(const fs::path& work, ScreenWatch& screen, pid_t server) {
    const auto motion = MeasureMotion((work / "moving.saver").string(), screen, server);
    if (!motion) {
        std::printf("| pan and zoom at 1920x1080 | the photo never showed | | | |\n");
        return;
    }
    std::printf("| pan and zoom at 1920x1080, frames a second | %.1f | - | - | >= 30 |\n",
                motion->framesPerSecond);
    std::printf("| pan and zoom at 1920x1080, share of one core | %.1f %% | - | - | <= 15 %% |\n",
                100.0 * motion->coreShare);
    std::printf(
        "| pan and zoom at 1920x1080, the X server's share of one core | %.1f %% | - | - | - "
        "|\n",
        100.0 * motion->serverCoreShare);
}

void ReportStart(const fs::path& work, ScreenWatch& screen) {
    std::optional<StartCost> best;
    std::uint64_t own = 0;
    constexpr int RUNS = 3;
    for (int run = 0; run < RUNS; ++run) {
        const auto start = MeasureStart((work / "many.saver").string(), screen);
        if (start && (!best || start->firstPhotoMs < best->firstPhotoMs)) {
            best = StartCost{start->firstPhotoMs, std::max(start->peak, best ? best->peak : 0)};
        } else if (start && best) {
            best->peak = std::max(best->peak, start->peak);
        }
        const auto alone = MeasureStart((work / "tiny.saver").string(), screen);
        own = std::max(own, alone ? alone->peak : 0);
    }
    constexpr double SCREEN_PICTURE = 1920.0 * 1080.0 * 4.0;
    if (!best || own == 0) {
        std::printf("| 200-photo saver | the first photo never showed | | | |\n");
        return;
    }
    std::printf("| 200-photo saver, exec to first photo (best of %d) | %.0f | - | - | <= 500 |\n",
                RUNS, best->firstPhotoMs);
    const double above = static_cast<double>(best->peak) - static_cast<double>(own);
    std::printf("| 200-photo saver, peak memory above one tiny photo's, in screen pictures | "
                "%.2f (%.0f MB, own %.0f MB) | - | - | <= 3 |\n",
                above / SCREEN_PICTURE, static_cast<double>(best->peak) / 1048576.0,
                static_cast<double>(own) / 1048576.0);
}

// What a person sees of a photo show over a minute: the time between one
// frame reaching the screen and the next, photo changes included.
struct Hitches {
    std::vector<double> intervals; // ms, in the order they came
    std::vector<double> at;        // when each ended, ms after the first frame
};

std::optional<Hitches> MeasureHitches(const std::string& saver, ScreenWatch& screen) {
    const pid_t pid = SpawnQuiet({saver, "/s"});
    if (pid < 0) {
        return std::nullopt;
    }
    std::optional<Hitches> hitches;
    if (screen.WaitForPicture(std::chrono::seconds(30))) {
        const auto frames = screen.FrameTimes(std::chrono::seconds(HITCH_WATCH_SECONDS));
        Hitches seen;
        for (std::size_t i = 1; i < frames.size(); ++i) {
            seen.intervals.push_back(
                std::chrono::duration<double, std::milli>(frames[i] - frames[i - 1]).count());
            seen.at.push_back(
                std::chrono::duration<double, std::milli>(frames[i] - frames[0]).count());
        }
        hitches = std::move(seen);
    }
    kill(pid, SIGTERM);
    Wait(pid);
    return hitches;
}

struct IntervalFigures {
    double p99 = 0;
    double longest = 0;
    std::ptrdiff_t over25 = 0;
    std::ptrdiff_t from40 = 0;
};

IntervalFigures FiguresOf(const Hitches& hitches) {
    std::vector<double> sorted = hitches.intervals;
    std::sort(sorted.begin(), sorted.end());
    const auto over = [&sorted](double ms) {
        return std::count_if(sorted.begin(), sorted.end(), [ms](double i) { return i > ms; });
    };
    constexpr double JUST_UNDER_40 = 39.999;
    return {sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)], sorted.back(), over(25),
            over(JUST_UNDER_40)};
}

// The machine's load beside: on a shared machine the intervals say as much
// about the other programs as about the saver.
double LoadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = -1;
    in >> load;
    return load;
}

void ReportHitches(const fs::path& work, ScreenWatch& screen) {
    const auto hitches = MeasureHitches((work / "changing.saver").string(), screen);
    if (!hitches || hitches->intervals.empty()) {
        std::printf("| photo changes at 1920x1080 | the photos never showed | | | |\n");
        return;
    }
    const IntervalFigures figures = FiguresOf(*hitches);
    std::printf("| %d s of photos changing every %s s, frames (load average %.1f on %u cores) "
                "| %zu | - | - | - |\n",
                HITCH_WATCH_SECONDS, HITCH_PHOTO_SECONDS, LoadAverage(),
                std::thread::hardware_concurrency(), hitches->intervals.size() + 1);
    std::printf("| frame interval p99, ms | %.1f | - | - | <= 20 |\n", figures.p99);
    std::printf("| longest frame interval, ms | %.1f | - | - | <= 25 |\n", figures.longest);
    std::printf("| intervals over 25 ms | %td | - | - | 0 |\n", figures.over25);
    std::printf("| intervals of 40 ms or more | %td | - | - | 0 |\n", figures.from40);
    std::printf("| one whole screen of pixels sent to the X server and drawn, ms (the least a "
                "transition step over the whole screen costs) | %.1f | - | - | - |\n",
                screen.WholeScreenFrameMs());
    std::printf("\nlongest intervals (ms, and when they ended in ms after the first frame):");
    std::vector<std::size_t> order(hitches->intervals.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return hitches->intervals[a] > hitches->intervals[b];
    });
    constexpr std::size_t LISTED = 12;
    for (std::size_t i = 0; i < std::min(LISTED, order.size()); ++i) {
        std::printf(" %.0f@%.0f", hitches->intervals[order[i]], hitches->at[order[i]]);
    }
    std::printf("\n\n");
}

// Measure 7: a live folder of a whole library, against glslideshow shown
// the same folder.
constexpr int LIBRARY_PHOTOS = 20000;
constexpr const char* GLSLIDESHOW = "/usr/libexec/xscreensaver/glslideshow";
// How long each start is watched: the first photo and then a while of it.
constexpr double FIRST_LIGHT_WATCH_MS = 8000;
// The last part of the watch gives the photo's settled brightness.
constexpr double SETTLED_MS = 1000;
constexpr auto BRIGHTNESS_STEP = std::chrono::milliseconds(2);
constexpr int START_RUNS = 3;

// A bright photo of one colour under a little noise: the middle of the
// screen reads the same wherever a motion or a fit puts it.
bool MakeEvenPhoto(const fs::path& path) {
    constexpr int WIDTH = 1600;
    constexpr int HEIGHT = 1066;
    constexpr int NOISE = 16;
    constexpr int QUALITY = 90;
    QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < HEIGHT; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < WIDTH; ++x) {
            const int noise = static_cast<int>(random.bounded(NOISE));
            row[x] = qRgb(200 + noise, 190 + noise, 170 + noise);
        }
    }
    return image.save(QString::fromStdString(path.string()), "JPEG", QUALITY);
}

// The library: hard links of the one photo, each a photo of its own name.
bool MakeLibrary(const fs::path& work) {
    const fs::path photo = work / "even.jpg";
    if (!fs::exists(photo) && !MakeEvenPhoto(photo)) {
        return false;
    }
    fs::create_directories(work / "library");
    std::error_code error;
    for (int i = 0; i < LIBRARY_PHOTOS; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "photo-%05d.jpg", i);
        const fs::path link = work / "library" / name;
        if (!fs::exists(link) && (fs::create_hard_link(photo, link, error), error)) {
            return false;
        }
    }
    return true;
}

// From exec until the middle of the screen first shows the photo at half
// the brightness it settles at or more, so that a fade counts until it is
// half done; none when nothing showed. The screen is black before.
std::optional<double> FirstLight(const std::vector<std::string>& command, ScreenWatch& screen,
                                 std::uint64_t* peak = nullptr) {
    RunQuiet({"xsetroot", "-solid", "black"});
    std::vector<std::pair<double, double>> seen; // ms since exec, brightness
    const auto start = Clock::now();
    const pid_t pid = SpawnQuiet(command);
    if (pid < 0) {
        return std::nullopt;
    }
    while (Since(start) < FIRST_LIGHT_WATCH_MS) {
        seen.emplace_back(Since(start), screen.MiddleBrightness());
        std::this_thread::sleep_for(BRIGHTNESS_STEP);
    }
    if (peak != nullptr) {
        *peak = PeakMemory(pid);
    }
    kill(pid, SIGTERM);
    Wait(pid);
    double settled = 0;
    int count = 0;
    for (const auto& [at, brightness] : seen) {
        if (at >= FIRST_LIGHT_WATCH_MS - SETTLED_MS && brightness >= 0) {
            settled += brightness;
            ++count;
        }
    }
    constexpr double DARK_SCREEN = 16;
    if (count == 0 || settled / count < DARK_SCREEN) {
        return std::nullopt;
    }
    settled /= count;
    for (const auto& [at, brightness] : seen) {
        if (brightness >= settled / 2) {
            return at;
        }
    }
    return std::nullopt;
}

// glslideshow takes its pictures from xscreensaver-getimage, which reads
// the folder from the user's ~/.xscreensaver (a home of its own says it)
// and runs its helpers from the hacks' folder, which XScreenSaver puts on
// the path of the hacks it starts.
bool PrepareGlslideshowHome(const fs::path& home, const fs::path& library) {
    fs::create_directories(home);
    std::ofstream settings(home / ".xscreensaver");
    settings << "imageDirectory: " << library.string() << "\n"
             << "grabDesktopImages: False\nchooseRandomImages: True\n";
    return static_cast<bool>(settings);
}

std::optional<double> GlslideshowFirstLight(const fs::path& home, ScreenWatch& screen) {
    const char* ownHome = std::getenv("HOME");
    const char* ownPath = std::getenv("PATH");
    const std::string keptHome = ownHome != nullptr ? ownHome : "";
    const std::string keptPath = ownPath != nullptr ? ownPath : "";
    setenv("HOME", home.c_str(), 1);
    setenv("PATH", (fs::path(GLSLIDESHOW).parent_path().string() + ":" + keptPath).c_str(), 1);
    const auto first = FirstLight({GLSLIDESHOW, "-root"}, screen);
    setenv("HOME", keptHome.c_str(), 1);
    setenv("PATH", keptPath.c_str(), 1);
    return first;
}

void ReportLibrary(const fs::path& here, const fs::path& work, ScreenWatch& screen) {
    fs::create_directories(work / "one-tiny");
    if (!MakeLibrary(work) || !Pack(here, work / "library", work / "live.saver", {"--live"}) ||
        !fs::copy_file(work / "tiny" / "tiny.jpg", work / "one-tiny" / "tiny.jpg",
                       fs::copy_options::overwrite_existing) ||
        !Pack(here, work / "one-tiny", work / "tiny-live.saver", {"--live"})) {
        std::printf("| %d-photo live folder | could not be made | | | |\n", LIBRARY_PHOTOS);
        return;
    }
    const bool peerThere = fs::exists(GLSLIDESHOW) &&
                           PrepareGlslideshowHome(work / "glslideshow-home", work / "library");
    std::optional<double> ours;
    std::optional<double> peer;
    std::uint64_t peak = 0;
    std::uint64_t own = 0;
    for (int run = 0; run < START_RUNS; ++run) {
        std::uint64_t runPeak = 0;
        const auto first = FirstLight({(work / "live.saver").string(), "/s"}, screen, &runPeak);
        if (first && (!ours || *first < *ours)) {
            ours = first;
        }
        peak = std::max(peak, runPeak);
        std::uint64_t tinyPeak = 0;
        FirstLight({(work / "tiny-live.saver").string(), "/s"}, screen, &tinyPeak);
        own = std::max(own, tinyPeak);
        if (peerThere) {
            const auto theirs = GlslideshowFirstLight(work / "glslideshow-home", screen);
            if (theirs && (!peer || *theirs < *peer)) {
                peer = theirs;
            }
        }
    }
    char label[128];
    std::snprintf(label, sizeof label,
                  "%d-photo live folder, exec to first photo at half brightness (best of %d)",
                  LIBRARY_PHOTOS, START_RUNS);
    if (!ours) {
        std::printf("| %s | the photo never showed | | | |\n", label);
    } else if (!peerThere) {
        std::printf("| %s | %.0f | glslideshow missing (xscreensaver-gl not installed) | - | "
                    "<= 500 |\n",
                    label, *ours);
    } else if (!peer) {
        std::printf("| %s | %.0f | glslideshow showed nothing | - | <= 500 |\n", label, *ours);
    } else {
        Row(label, *ours, *peer, "glslideshow", 0.5);
        std::printf("| %s, against the fixed goal | %.0f | - | - | <= 500 |\n", label, *ours);
    }
    constexpr double SCREEN_PICTURE = 1920.0 * 1080.0 * 4.0;
    if (peak != 0 && own != 0) {
        const double above = static_cast<double>(peak) - static_cast<double>(own);
        std::printf("| live folder's peak memory above the same saver's over one tiny photo, in "
                    "screen pictures | %.2f (%.0f MB, own %.0f MB) | - | - | <= 3 |\n",
                    above / SCREEN_PICTURE, static_cast<double>(peak) / 1048576.0,
                    static_cast<double>(own) / 1048576.0);
    }
}

// Measures 4 to 7 (above), those asked for, on a private X server; false
// when it cannot run.
bool OnScreen(const fs::path& here, const fs::path& work, const std::string& display, bool motion,
              bool start, bool hitches, bool library) {
    IsolateSavers(work);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    StoreCalibration();
    if (!PackOnScreenSavers(here, work, motion, start || library) ||
        (hitches && !PackChangingSaver(here, work))) {
        std::fprintf(stderr, "photos-bench: scenepack photos failed\n");
        return false;
    }
    pid_t server = -1;
    const std::string name = StartXvfb(server, "1920x1080x24", display);
    if (name.empty()) {
        std::fprintf(stderr, "photos-bench: Xvfb did not start on %s\n", display.c_str());
        return false;
    }
    setenv("DISPLAY", name.c_str(), 1);
    bool ran = false;
    {
        ScreenWatch screen(name);
        if (screen.Ready()) {
            ran = true;
            if (motion) {
                ReportMotion(work, screen, server);
            }
            if (start) {
                ReportStart(work, screen);
            }
            if (hitches) {
                ReportHitches(work, screen);
            }
            if (library) {
                ReportLibrary(here, work, screen);
            }
        }
    }
    kill(server, SIGTERM);
    Wait(server);
    return ran;
}

// The peer of packing: ImageMagick's convert -resize over every photo of
// the folder one after another, as one would script it; the time in ms.
double ConvertEach(const fs::path& folder, const fs::path& into) {
    const auto start = Clock::now();
    for (const auto& entry : fs::directory_iterator(folder)) {
        RunQuiet({"convert", entry.path().string(), "-resize", "1920x1080", "-quality", "90",
                  (into / entry.path().filename()).string()});
    }
    return Since(start);
}

// Measure 8: packing a library of 1000 photos that need scaling down, its
// time against convert -resize of the same photos one after another, and
// scenepack's peak memory.
constexpr int LIBRARY_PACK_PHOTOS = 1000;
constexpr int LIBRARY_PACK_SOURCES = 10;
constexpr int LIBRARY_PACK_WIDTH = 3000;
constexpr int LIBRARY_PACK_HEIGHT = 2000;
constexpr std::uint64_t LIBRARY_PACK_PEAK_GOAL_MB = 200;

// Runs the program to its end, reading its peak memory while it runs.
std::optional<std::uint64_t> RunWatchingPeak(const std::vector<std::string>& arguments) {
    const pid_t pid = SpawnQuiet(arguments);
    if (pid < 0) {
        return std::nullopt;
    }
    constexpr auto LOOK_EVERY = std::chrono::milliseconds(50);
    std::uint64_t peak = 0;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        peak = std::max(peak, PeakMemory(pid));
        std::this_thread::sleep_for(LOOK_EVERY);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return peak;
}

void PackLibrary(const fs::path& work, const std::string& scenepack, const std::string& player) {
    fs::create_directories(work / "pack-sources");
    fs::create_directories(work / "pack-library");
    fs::create_directories(work / "pack-converted");
    for (int i = 0; i < LIBRARY_PACK_PHOTOS; ++i) {
        char source[32];
        char name[32];
        std::snprintf(source, sizeof source, "source-%02d.jpg", i % LIBRARY_PACK_SOURCES);
        std::snprintf(name, sizeof name, "photo-%04d.jpg", i);
        const fs::path from = work / "pack-sources" / source;
        if ((!fs::exists(from) &&
             !MakePhoto(from, LIBRARY_PACK_WIDTH, LIBRARY_PACK_HEIGHT, i + 3))) {
            std::printf("| pack %d photos | could not be made | | | |\n", LIBRARY_PACK_PHOTOS);
            return;
        }
        std::error_code error;
        const fs::path link = work / "pack-library" / name;
        if (!fs::exists(link)) {
            fs::create_hard_link(from, link, error);
        }
    }
    fs::remove(work / "library.saver");
    const auto start = Clock::now();
    const auto peak = RunWatchingPeak({scenepack, "photos", (work / "pack-library").string(), "-o",
                                       (work / "library.saver").string(), "--player", player,
                                       "--max-size", "1920x1080"});
    const double ours = Since(start);
    const double peer = ConvertEach(work / "pack-library", work / "pack-converted");
    char label[128];
    std::snprintf(label, sizeof label, "pack %d photos of %dx%d, --max-size 1920x1080",
                  LIBRARY_PACK_PHOTOS, LIBRARY_PACK_WIDTH, LIBRARY_PACK_HEIGHT);
    if (!peak) {
        std::printf("| %s | scenepack failed | | | |\n", label);
        return;
    }
    Row(label, ours, peer, "convert -resize", 0.5);
    std::printf("| %s, scenepack's peak memory, MB | %.0f | - | - | <= %llu |\n", label,
                static_cast<double>(*peak) / 1048576.0,
                static_cast<unsigned long long>(LIBRARY_PACK_PEAK_GOAL_MB));
}

// Measure 2: scenepack scaling large photos down, against convert.
void PackLarge(const fs::path& work, const std::string& scenepack, const std::string& player,
               int count) {
    fs::remove(work / "large.saver");
    const auto start = Clock::now();
    RunQuiet({scenepack, "photos", (work / "large").string(), "-o", (work / "large.saver").string(),
              "--player", player, "--max-size", "1920x1080"});
    const double ours = Since(start);
    const double peer = ConvertEach(work / "large", work / "convert");
    char label[96];
    std::snprintf(label, sizeof label, "pack %d photos of 12 MP, --max-size 1920x1080", count);
    Row(label, ours, peer, "convert -resize", 0.5);
}

// Measure 3: scenepack packing photos as they are, against cp, each the
// best of a few runs into a file or folder that is not there yet (ext4
// writes a file out at once when a rename replaces another). The processor
// time is given too: on a busy machine the wall time of two short runs is
// mostly the wait for a core.
void PackUnchanged(const fs::path& work, const std::string& scenepack, const std::string& player,
                   int count) {
    constexpr int RUNS = 5;
    Cost ours{.processorMs = ChildrenMs};
    Cost peer{.processorMs = ChildrenMs};
    for (int run = 0; run < RUNS; ++run) {
        fs::remove(work / "small.saver");
        ours.KeepBest([&] {
            RunQuiet({scenepack, "photos", (work / "small").string(), "-o",
                      (work / "small.saver").string(), "--player", player});
        });
        fs::remove_all(work / "copied");
        peer.KeepBest([&] {
            RunQuiet({"cp", "-r", (work / "small").string(), (work / "copied").string()});
        });
    }
    char label[96];
    std::snprintf(label, sizeof label, "pack %d photos that need no change (best of %d)", count,
                  RUNS);
    Row(label, ours.wall, peer.wall, "cp", 1.5);
    std::snprintf(label, sizeof label, "pack %d photos that need no change, processor time", count);
    Row(label, ours.processor, peer.processor, "cp", 1.5);
}

} // namespace

int main(int argc, char** argv) {
    int count = 50;
    fs::path keep;
    std::string display = ":147";
    std::string measures = "1,2,3,4,5,6,7,8";
    const std::string usage = "usage: photos-bench [--photos N] [--keep DIR] [--display :N] "
                              "[--measures LIST]\n";
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto answered = AnswerStandardOptions(arguments, "photos-bench", usage)) {
        return *answered;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--photos" && i + 1 < argc) {
            count = std::max(1, std::atoi(argv[++i]));
        } else if (argument == "--keep" && i + 1 < argc) {
            keep = argv[++i];
        } else if (argument == "--display" && i + 1 < argc) {
            display = argv[++i];
        } else if (argument == "--measures" && i + 1 < argc) {
            measures = argv[++i];
        } else {
            std::fputs(usage.c_str(), stderr);
            return kUsageErrorStatus;
        }
    }
    const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path work =
        keep.empty() ? fs::temp_directory_path() / ("photos-bench-" + std::to_string(getpid()))
                     : keep;
    const auto wanted = [&measures](char measure) {
        return measures.find(measure) != std::string::npos;
    };
    fs::create_directories(work / "large");
    fs::create_directories(work / "small");
    fs::create_directories(work / "convert");
    std::printf("photos-bench: making the photos in %s ...\n", work.c_str());
    std::fflush(stdout);
    const fs::path big = work / "24mp.jpg";
    if (wanted('1') && !fs::exists(big) && !MakePhoto(big, 6000, 4000, 1)) {
        std::fprintf(stderr, "photos-bench: the photo could not be written\n");
        return 1;
    }
    // The motion (4) shows the first large photo, the start (5) the small.
    const int large =
        std::max(wanted('2') ? count : (wanted('4') ? 1 : 0), wanted('6') ? HITCH_PHOTOS : 0);
    const int small = wanted('3') || wanted('5') || wanted('7') ? count : 0;
    for (int i = 0; i < std::max(large, small); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "photo-%03d.jpg", i);
        if ((i < large && !fs::exists(work / "large" / name) &&
             !MakePhoto(work / "large" / name, 4240, 2832, i + 2)) ||
            (i < small && !fs::exists(work / "small" / name) &&
             !MakePhoto(work / "small" / name, 1600, 1066, i + 2))) {
            std::fprintf(stderr, "photos-bench: the photos could not be written\n");
            return 1;
        }
    }

    std::printf("\n| what | ours ms | peer ms | ratio | at most |\n|---|---:|---:|---:|---:|\n");
    if (wanted('1')) {
        const std::vector<std::uint8_t> bytes = ReadAll(big);
        const QSize stored(6000, 4000);
        const QSize screen(1920, 1080);
        const int eighths = 8 / JpegScaleFor(stored, FitInside(stored, screen).size());
        Cost ours;
        Cost peer;
        Cost scaled;
        for (int run = 0; run < 5; ++run) {
            ours.KeepBest([&] { FitAsTheSaverDoes(bytes, stored, screen); });
            peer.KeepBest([&] { DecodeWithLibjpeg(bytes); });
            scaled.KeepBest([&] { DecodeWithLibjpeg(bytes, eighths); });
        }
        Row("fit a 24-MP JPEG to 1920x1080", ours.wall, peer.wall, "libjpeg full decode", 0.35);
        Row("fit a 24-MP JPEG to 1920x1080, processor time", ours.processor, peer.processor,
            "libjpeg full decode", 0.35);
        char label[96];
        std::snprintf(label, sizeof label, "libjpeg %d/8 decode", eighths);
        Row("fit a 24-MP JPEG to 1920x1080, processor time", ours.processor, scaled.processor,
            label, 0.35);
    }
    const std::string scenepack = (here / "scenepack").string();
    const std::string player = (here / "SceneSaver").string();
    if (wanted('2')) {
        PackLarge(work, scenepack, player, count);
    }
    if (wanted('3')) {
        PackUnchanged(work, scenepack, player, count);
    }
    if (wanted('8')) {
        PackLibrary(work, scenepack, player);
    }
    if ((wanted('4') || wanted('5') || wanted('6') || wanted('7')) &&
        !OnScreen(here, work, display, wanted('4'), wanted('5'), wanted('6'), wanted('7'))) {
        std::printf("| the saver on screen | could not run: Xvfb or its damage extension "
                    "missing | | | |\n");
    }
    if (keep.empty()) {
        fs::remove_all(work);
    }
    return 0;
}
