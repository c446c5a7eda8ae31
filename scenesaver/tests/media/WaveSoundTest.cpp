// Wave sounds from memory on the disk driver, and the RIFF check before them.

#include "media/WaveSound.h"
#include "MediaTestSupport.h"
#include "media/WaveCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>

using namespace std::chrono_literals;

namespace {
// Appends least significant byte first, the byte order RIFF sizes and fields use.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
// Copies exactly four characters with no terminator, as chunk tags are four bytes.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// A PCM wave file around the samples.
std::vector<std::uint8_t> WaveFile(int channels, int rate, int bits,
                                   const std::vector<std::uint8_t>& samples) {
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    // The RIFF size is 4 for "WAVE", 8 + 16 for the fmt chunk, 8 for the data chunk header, plus
    // the samples. For example, 40 samples give 76, so the file is 84 bytes and its data starts at
    // 44.
    PutU32(out, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + samples.size()));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, static_cast<std::uint16_t>(channels));
    PutU32(out, static_cast<std::uint32_t>(rate));
    // Byte rate and block align follow from the format. For example, 2 channels of 16 bits at
    // 22050 Hz give 88200 bytes a second and 4-byte blocks.
    PutU32(out, static_cast<std::uint32_t>(rate * channels * bits / 8));
    PutU16(out, static_cast<std::uint16_t>(channels * bits / 8));
    PutU16(out, static_cast<std::uint16_t>(bits));
    PutTag(out, "data");
    PutU32(out, static_cast<std::uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

// Samples no stretch of silence or of another sound looks like.
std::vector<std::uint8_t> Pattern(std::size_t count, int seed) {
    std::vector<std::uint8_t> samples(count);
    // Spreads the seed before the generator runs, so seeds that differ by one start far apart.
    std::uint32_t state = static_cast<std::uint32_t>(seed) * 2654435761u + 1;
    for (auto& sample : samples) {
        state = state * 1103515245u + 12345u;
        // Keeps bits 16 to 23 of the state. The low bits of this generator repeat quickly.
        sample = static_cast<std::uint8_t>(state >> 16);
    }
    return samples;
}
} // namespace

TEST(WaveSound, PlaysTheExactSamplesFromMemoryWhenWaitedFor) {
    DiskAudio disk;
    CWaveSound sound;
    struct Case {
        int channels, rate, bits;
    };
    for (const Case c : {Case{1, 11025, 8}, Case{2, 22050, 16}, Case{1, 44100, 16}}) {
        // Each case seeds differently, so its pattern cannot match another case's samples.
        const auto samples = Pattern(6000, c.rate + c.channels);
        const auto file = WaveFile(c.channels, c.rate, c.bits, samples);
        const std::size_t before = disk.PlayedSize();
        ASSERT_TRUE(sound.Play(file.data(), file.size(), true, false, nullptr)) << c.rate;
        EXPECT_FALSE(sound.IsPlaying()) << "a waited-for sound has ended on return";
        EXPECT_TRUE(Eventually(
            [&] {
                auto played = disk.Played();
                // Drops what earlier cases played, so exactly one copy must come from this play.
                played.erase(played.begin(), played.begin() + static_cast<long>(before));
                return CountOccurrences(played, samples) == 1;
            },
            5s))
            << c.rate;
    }
}

TEST(WaveSound, ANewSoundReplacesALoopAndANullPlayStopsIt) {
    DiskAudio disk;
    CWaveSound sound;
    const auto first = Pattern(3000, 1);
    const auto second = Pattern(3000, 2);
    const auto looping = WaveFile(1, 11025, 8, first);
    const auto next = WaveFile(1, 11025, 8, second);

    // Not waited for and looping: Play returns while the sound keeps repeating on disk.
    ASSERT_TRUE(sound.Play(looping.data(), looping.size(), false, true, nullptr));
    ASSERT_TRUE(Eventually([&] { return CountOccurrences(disk.Played(), first) >= 3; }))
        << "the loop plays again and again";
    ASSERT_TRUE(sound.Play(next.data(), next.size(), true, false, nullptr));
    ASSERT_TRUE(Eventually([&] { return CountOccurrences(disk.Played(), second) == 1; }, 5s));
    // The count is taken once the new sound is heard. An unchanged count 300 ms later shows the
    // loop ended.
    const int loops = CountOccurrences(disk.Played(), first);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(CountOccurrences(disk.Played(), first), loops) << "the loop ended at the new sound";

    ASSERT_TRUE(sound.Play(looping.data(), looping.size(), false, true, nullptr));
    ASSERT_TRUE(Eventually([&] { return CountOccurrences(disk.Played(), first) > loops; }));
    sound.Stop();
    EXPECT_FALSE(sound.IsPlaying());
    // Lets bytes already queued before the stop reach the disk before the count is taken.
    std::this_thread::sleep_for(200ms);
    const int stoppedAt = CountOccurrences(disk.Played(), first);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(CountOccurrences(disk.Played(), first), stoppedAt);
}

TEST(WaveSound, AWaitedSoundEndsOnTheStopEvent) {
    DiskAudio disk(0);
    CWaveSound sound;
    const auto file = WaveFile(1, 8000, 8, Pattern(80000, 3)); // ten seconds
    Event stop;
    // Play runs on its own thread, so this one can watch it block and then set the stop event.
    auto waiting = std::async(std::launch::async, [&] {
        return sound.Play(file.data(), file.size(), true, false, &stop);
    });
    // Still running after 300 ms shows the waited play really blocks on the ten-second sound.
    EXPECT_EQ(waiting.wait_for(300ms), std::future_status::timeout);
    stop.set();
    // Returning within two seconds of the event shows the wait ends on it, long before the sound
    // would end.
    ASSERT_EQ(waiting.wait_for(2s), std::future_status::ready);
    sound.Stop();
}

TEST(WaveSound, BytesThatAreNoWaveSoundPlayNothing) {
    DiskAudio disk;
    CWaveSound sound;
    const std::vector<std::uint8_t> junk(500, 0x42);
    EXPECT_FALSE(sound.Play(junk.data(), junk.size(), true, false, nullptr));
    // A null pointer with zero size must fail the same way as bytes that are not a wave.
    EXPECT_FALSE(sound.Play(nullptr, 0, false, false, nullptr));
    EXPECT_FALSE(sound.IsPlaying());
}

TEST(WaveCheck, AcceptsOnlyChunksInsideTheBlockWithAFormatFirst) {
    const auto good = WaveFile(2, 22050, 16, Pattern(40, 4));
    const auto layout = CheckWaveBytes(good.data(), good.size());
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->channels, 2);
    EXPECT_EQ(layout->sampleRate, 22050);
    EXPECT_EQ(layout->bitsPerSample, 16);
    // The data offset is 44: 12 bytes of RIFF header, 24 of fmt chunk, and 8 of data chunk header.
    EXPECT_EQ(layout->dataOffset, 44u);
    EXPECT_EQ(layout->dataSize, 40u);

    auto withOddChunk = good;
    {
        // An odd-sized chunk before the format, padded to even.
        std::vector<std::uint8_t> list;
        PutTag(list, "LIST");
        // A 3-byte body plus one pad byte makes the chunk 12 bytes, inserted right after "WAVE".
        // The check must skip the pad to find fmt.
        PutU32(list, 3);
        list.insert(list.end(), {'a', 'b', 'c', 0});
        withOddChunk.insert(withOddChunk.begin() + 12, list.begin(), list.end());
        // The RIFF size is recomputed as the whole file less its first 8 bytes, so only the odd
        // chunk differs from the good file.
        const std::uint32_t riff = static_cast<std::uint32_t>(withOddChunk.size() - 8);
        std::memcpy(withOddChunk.data() + 4, &riff, 4);
    }
    EXPECT_TRUE(CheckWaveBytes(withOddChunk.data(), withOddChunk.size()).has_value());

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Overwrites the 4 bytes at `at` in a copy of the good file, leaving the rest intact.
    auto edited = [&](std::size_t at, std::uint32_t value) {
        auto bytes = good;
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    const Case bad[] = {
        {"cut inside the samples", {good.begin(), good.end() - 1}},
        {"a RIFF size that ends before the samples", edited(4, 30)},
        {"a data size past the end", edited(40, 0x7FFFFFF0)},
        {"no format chunk",
         [] {
             std::vector<std::uint8_t> bytes;
             PutTag(bytes, "RIFF");
             PutU32(bytes, 16);
             PutTag(bytes, "WAVE");
             PutTag(bytes, "data");
             PutU32(bytes, 0);
             return bytes;
         }()},
        {"a format SDL does not know",
         [&] {
             auto bytes = good;
             // Offset 20 is the fmt chunk's format tag: 12 bytes of RIFF header, then 8 of chunk
             // tag and size.
             bytes[20] = 0x55;
             return bytes;
         }()},
        {"no channels",
         [&] {
             auto bytes = good;
             // Offset 22 is the channel count's low byte. Its high byte is already zero for 2
             // channels, so the count becomes 0.
             bytes[22] = 0;
             return bytes;
         }()},
        {"not RIFF", {good.begin() + 4, good.end()}},
    };
    for (const Case& c : bad) {
        EXPECT_FALSE(CheckWaveBytes(c.bytes.data(), c.bytes.size()).has_value()) << c.what;
    }
}
