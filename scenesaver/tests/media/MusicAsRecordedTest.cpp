// Music as the file sounds, on SDL's disk driver: 16-bit stereo at the MP3's
// own rate, measured against the source the MP3 was made from (its signal to
// noise ratio, and the band above 11 kHz that the classic output loses).

#include "MediaTestSupport.h"
#include "media/MP3Player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr int CHANNELS = 2;
constexpr int BYTES_PER_FRAME = CHANNELS * 2;

// The samples of a 16-bit PCM wave file (its data chunk), interleaved.
std::vector<std::int16_t> WaveFileSamples(const std::vector<std::uint8_t>& file) {
    std::size_t at = 12; // past RIFF, its size and WAVE
    while (at + 8 <= file.size()) {
        std::uint32_t size = 0;
        std::memcpy(&size, &file[at + 4], sizeof size);
        if (std::memcmp(&file[at], "data", 4) == 0 && at + 8 + size <= file.size()) {
            std::vector<std::int16_t> samples(size / 2);
            std::memcpy(samples.data(), &file[at + 8], samples.size() * 2);
            return samples;
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

std::vector<std::int16_t> AsSamples(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The frames from the first to the last that is not silent.
std::pair<std::size_t, std::size_t> Sounding(const std::vector<std::int16_t>& samples) {
    std::size_t first = samples.size();
    std::size_t last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] != 0) {
            first = std::min(first, i);
            last = i;
        }
    }
    return {first / CHANNELS, last / CHANNELS + 1};
}

// The squared error of the played frames against the source frames from
// `from` for `count` frames, the played ones shifted by `shift`.
double Error(const std::vector<std::int16_t>& source, const std::vector<std::int16_t>& played,
             long shift, std::size_t from, std::size_t count) {
    double error = 0;
    for (std::size_t frame = from; frame < from + count; ++frame) {
        const long other = static_cast<long>(frame) + shift;
        for (int c = 0; c < CHANNELS; ++c) {
            const double s = source[frame * CHANNELS + c];
            const double p =
                other >= 0 && static_cast<std::size_t>(other) * CHANNELS + c < played.size()
                    ? played[static_cast<std::size_t>(other) * CHANNELS + c]
                    : 0.0;
            error += (s - p) * (s - p);
        }
    }
    return error;
}

// The power of one frequency in the left channel (Goertzel).
double PowerAt(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t count,
               double frequency, double rate) {
    const double k = 2 * std::cos(2 * std::numbers::pi * frequency / rate);
    double s1 = 0;
    double s2 = 0;
    for (std::size_t frame = from; frame < from + count; ++frame) {
        const double s0 = samples[frame * CHANNELS] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

// What was played so far, once the collector has taken all of it: the last
// bytes of a closed device reach it a little later.
std::size_t SettledSize(DiskAudio& disk) {
    constexpr auto STILL = std::chrono::milliseconds(300);
    std::size_t size = disk.PlayedSize();
    for (int tries = 0; tries < 20; ++tries) {
        std::this_thread::sleep_for(STILL);
        const std::size_t now = disk.PlayedSize();
        if (now == size) {
            break;
        }
        size = now;
    }
    return size;
}

} // namespace

TEST(MusicAsRecorded, SixteenBitStereoAtTheFilesOwnRateForEverySourceRate) {
    DiskAudio disk;
    CMP3Player player;
    for (const int rate : {44100, 48000, 32000, 22050, 16000}) {
        for (const char* channels : {"mono", "stereo"}) {
            const std::string file =
                "tone-" + std::to_string(rate) + "-" + std::string(channels) + ".mp3";
            const auto mp3 = MediaFixture(file);
            const std::size_t before = SettledSize(disk);
            ASSERT_TRUE(player.Play(mp3.data(), mp3.size(), true, false, MP3Output::AsRecorded))
                << file;
            player.Stop();
            // A second of sound: as many 4-byte frames as the file's rate.
            ASSERT_GT(SettledSize(disk), before) << file;
            auto played = disk.Played();
            played.erase(played.begin(), played.begin() + static_cast<long>(before));
            const auto [first, last] = Sounding(AsSamples(played));
            EXPECT_NEAR(static_cast<double>(last - first), rate, rate * 0.03) << file;
            EXPECT_EQ(played.size() % BYTES_PER_FRAME, 0U) << file;
        }
    }
}

TEST(MusicAsRecorded, SoundsAsItsSourceHighNotesIncluded) {
    constexpr double RATE = 44100;
    constexpr double HIGH_NOTE = 13000; // well above the classic output's 11 kHz
    constexpr double LEAST_SNR_DB = 35;
    constexpr long LONGEST_DELAY = 3000; // frames the codec may add or drop at the start
    const std::vector<std::int16_t> source =
        WaveFileSamples(MediaFixture("bright-44100-stereo.wav"));
    ASSERT_EQ(source.size(), static_cast<std::size_t>(2 * RATE) * CHANNELS);

    DiskAudio disk;
    CMP3Player player;
    const auto mp3 = MediaFixture("bright-44100-stereo.mp3");
    ASSERT_TRUE(player.Play(mp3.data(), mp3.size(), true, false, MP3Output::AsRecorded));
    player.Stop();
    ASSERT_TRUE(Eventually([&] { return disk.PlayedSize() >= source.size() * 2; }));
    // From its first sound: the device plays silence until the first buffer
    // comes, longer on a busy machine.
    std::vector<std::int16_t> played = AsSamples(disk.Played());
    played.erase(played.begin(),
                 played.begin() + static_cast<long>(Sounding(played).first * CHANNELS));

    // Lined up where a stretch matches best, then measured over all but the
    // edges, where the codec fades in and out.
    const auto frames = source.size() / CHANNELS;
    const std::size_t edge = frames / 20;
    long shift = 0;
    double best = -1;
    for (long s = -LONGEST_DELAY; s <= LONGEST_DELAY; ++s) {
        const double error = Error(source, played, s, frames / 4, frames / 20);
        if (best < 0 || error < best) {
            best = error;
            shift = s;
        }
    }
    double signal = 0;
    for (std::size_t i = edge * CHANNELS; i < (frames - edge) * CHANNELS; ++i) {
        signal += static_cast<double>(source[i]) * source[i];
    }
    const double noise = Error(source, played, shift, edge, frames - 2 * edge);
    const double snr = 10 * std::log10(signal / std::max(noise, 1.0));
    std::cout << "music as recorded: SNR " << snr << " dB against the source (shift " << shift
              << " frames)\n";
    EXPECT_GE(snr, LEAST_SNR_DB);

    const std::vector<std::int16_t> aligned(played.begin() + std::max(0L, shift) * CHANNELS,
                                            played.end());
    const double kept = PowerAt(aligned, edge, frames / 2, HIGH_NOTE, RATE) /
                        PowerAt(source, edge, frames / 2, HIGH_NOTE, RATE);
    std::cout << "music as recorded: " << 10 * std::log10(kept) << " dB at 13 kHz\n";
    EXPECT_GT(kept, 0.5) << "the band above 11 kHz was lost";
}
