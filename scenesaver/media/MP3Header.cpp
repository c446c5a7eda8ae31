/*
 * Turns MPEG audio frame header words into MP3FrameHeader values and finds and checks the frames
 * of a block. ScanFirstFrameHeader skips any ID3v2 tag with ID3v2TagSize, then tries
 * ParseFrameHeader on the big-endian word at each offset. FirstFrameOfARun starts from that first
 * header and steps from frame to frame with FrameLength, so a false header is caught when the
 * frames after it do not line up. PlaybackRate is separate and only maps a source rate to the rate
 * played.
 */
#include "media/MP3Header.h"

#include <algorithm>
#include <array>

namespace {
using Row = std::array<int, 16>;

// Bit rates in kbit/s by index; 0 and 15 are not valid and never looked up.
constexpr Row kMpeg1Layer1 = {0,   32,  64,  96,  128, 160, 192, 224,
                              256, 288, 320, 352, 384, 416, 448, 0};
constexpr Row kMpeg1Layer2 = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0};
constexpr Row kMpeg1Layer3 = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr Row kMpeg2Layer1 = {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0};
constexpr Row kMpeg2Layer23 = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};

// MPEG 2 and 2.5 share one set of rows, and their layers II and III share one row;
// ParseFrameHeader has already rejected indexes 0 and 15.
int BitRate(double version, int layer, unsigned index) {
    if (version == 1.0) {
        return (layer == 1 ? kMpeg1Layer1 : layer == 2 ? kMpeg1Layer2 : kMpeg1Layer3)[index];
    }
    return (layer == 1 ? kMpeg2Layer1 : kMpeg2Layer23)[index];
}

// Slots of a frame for each bit a second over each Hz, and the bytes of a
// slot: layer I counts in 4-byte slots; layer III of MPEG 2 and 2.5 holds
// half the samples of MPEG 1's.
constexpr int kLayer1SlotsPerBit = 12;
constexpr int kLayer1SlotBytes = 4;
constexpr int kLayer2And3SlotsPerBit = 144;
constexpr int kHalfFrameLayer3SlotsPerBit = 72;
constexpr int kBitsPerKbit = 1000;
constexpr std::uint32_t kPaddingBit = 0x200;

// The first byte becomes the top eight bits; the caller must make sure four bytes can be read.
std::uint32_t WordAt(const std::uint8_t* at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
           (std::uint32_t{at[2]} << 8) | at[3];
}

int SampleRate(double version, unsigned index) {
    constexpr std::array<int, 3> mpeg1 = {44100, 48000, 32000};
    const int base = mpeg1[index];
    return version == 1.0 ? base : version == 2.0 ? base / 2 : base / 4;
}
} // namespace

std::optional<MP3FrameHeader> ParseFrameHeader(std::uint32_t word) {
    const unsigned versionBits = (word >> 19) & 3U;
    const unsigned layerBits = (word >> 17) & 3U;
    const unsigned bitRateIndex = (word >> 12) & 15U;
    const unsigned sampleRateIndex = (word >> 10) & 3U;
    // The mask takes the eleven sync bits. A version field of 1, a layer field of 0 and an
    // emphasis field of 2 are the reserved values.
    if ((word & 0xFFE00000U) != 0xFFE00000U || versionBits == 1 || layerBits == 0 ||
        bitRateIndex == 0 || bitRateIndex == 15 || sampleRateIndex == 3 || (word & 3U) == 2) {
        return std::nullopt;
    }
    MP3FrameHeader header;
    header.version = versionBits == 3 ? 1.0 : versionBits == 2 ? 2.0 : 2.5;
    // The layer field counts down: field 3 gives layer 1 and field 1 gives layer 3.
    header.layer = 4 - static_cast<int>(layerBits);
    header.bitRate = BitRate(header.version, header.layer, bitRateIndex);
    header.sampleRate = SampleRate(header.version, sampleRateIndex);
    header.channelMode = static_cast<int>((word >> 6) & 3U);
    header.padded = (word & kPaddingBit) != 0;
    return header;
}

std::size_t ID3v2TagSize(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kHeader = 10;
    if (data == nullptr || size < kHeader || data[0] != 'I' || data[1] != 'D' || data[2] != '3' ||
        data[3] == 0xFF || data[4] == 0xFF) {
        return 0;
    }
    std::size_t body = 0;
    // Each of bytes 6 to 9 adds seven bits. For example, 00 00 02 01 gives a body of (2 << 7) | 1
    // = 257 and a tag of 267 bytes.
    for (std::size_t i = 6; i < kHeader; ++i) {
        if ((data[i] & 0x80U) != 0) {
            return 0; // a size that is not sync-safe: no tag
        }
        body = (body << 7) | data[i];
    }
    // Bit 0x10 of the flags byte marks a footer, which is another ten bytes.
    const bool footer = (data[5] & 0x10U) != 0;
    return kHeader + body + (footer ? kHeader : 0);
}

std::optional<MP3FrameHeader> ScanFirstFrameHeader(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) {
        return std::nullopt;
    }
    // A tag may hold pictures far longer than the scan, and bytes inside it
    // that look like a header; the frames start behind it.
    const std::size_t start = ID3v2TagSize(data, size);
    for (std::size_t step = 0; step < kHeaderScanLength; ++step) {
        const std::size_t offset = start + step;
        // The loop stops when fewer than four bytes remain, so WordAt never reads past the end. A
        // tag size larger than the block also ends the scan with nothing.
        if (offset >= size || size - offset < 4) {
            break;
        }
        if (auto header = ParseFrameHeader(WordAt(data + offset))) {
            header->offset = offset;
            return header;
        }
    }
    return std::nullopt;
}

std::size_t FrameLength(const MP3FrameHeader& header) {
    const int padding = header.padded ? 1 : 0;
    const int bits = header.bitRate * kBitsPerKbit;
    if (header.layer == 1) {
        // For layer I, 32 kbit/s at 32000 Hz gives 12 * 32000 / 32000 = 12 slots, or 48 bytes.
        return static_cast<std::size_t>((kLayer1SlotsPerBit * bits / header.sampleRate + padding) *
                                        kLayer1SlotBytes);
    }
    const int slotsPerBit = header.layer == 3 && header.version != 1.0 ? kHalfFrameLayer3SlotsPerBit
                                                                       : kLayer2And3SlotsPerBit;
    // For MPEG 1 layer III at 128 kbit/s and 44100 Hz, 144 * 128000 / 44100 truncates to 417
    // bytes, and 418 when padded.
    return static_cast<std::size_t>(slotsPerBit * bits / header.sampleRate + padding);
}

std::optional<MP3FrameHeader> FirstFrameOfARun(const std::uint8_t* data, std::size_t size,
                                               int frames) {
    const std::optional<MP3FrameHeader> first = ScanFirstFrameHeader(data, size);
    if (!first) {
        return std::nullopt;
    }
    std::size_t offset = first->offset;
    for (int frame = 0; frame < frames; ++frame) {
        // A frame length that runs past the end leaves offset above size, and this fails the run,
        // because only an exact end counts as a whole frame.
        if (offset > size || size - offset < 4) {
            // A short block that ends with a whole frame.
            return frame > 0 && offset == size ? first : std::nullopt;
        }
        const std::optional<MP3FrameHeader> header = ParseFrameHeader(WordAt(data + offset));
        // Bit rate and padding may change from frame to frame, and FrameLength follows each one.
        // Frame 0 is the first header itself, parsed again.
        if (!header || header->layer != first->layer || header->version != first->version ||
            header->sampleRate != first->sampleRate) {
            // A short block's last frame may be followed by its ID3v1 tag.
            const bool tagged = frame > 0 && size - offset == kID3v1TagSize &&
                                std::equal(data + offset, data + offset + 3,
                                           reinterpret_cast<const std::uint8_t*>("TAG"));
            return tagged ? first : std::nullopt;
        }
        offset += FrameLength(*header);
    }
    return first;
}

// Other rates, such as 22050 Hz from MPEG 2, are played unchanged.
int PlaybackRate(int sourceRate) {
    switch (sourceRate) {
    case 32000:
    case 44100:
    case 48000:
        return sourceRate / 2;
    default:
        return sourceRate;
    }
}
