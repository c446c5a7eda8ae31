/*
 * Implements ByteWriter's little-endian encoders and its buffering. Each write appends to bytes,
 * and Spill hands the buffer to the sink once it holds a chunk, so a streaming writer holds little
 * more than a chunk. Scrambled data is lowered by a shift that depends on its length. Large runs
 * can instead go whole to the later sink, after the bytes before them have been flushed. The
 * failed flag never resets, so Flush reports any earlier sink failure.
 */
#include "ByteWriter.h"

#include "scene/Scramble.h"

#include <algorithm>
#include <bit>
#include <cstddef>

bool ByteWriter::Flush() {
    if (sink && !bytes.empty()) {
        // failed stays true once set. The buffer is cleared even when the sink fails.
        failed = !sink(bytes) || failed;
        bytes.clear();
    }
    return !failed;
}

void ByteWriter::U32(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    Spill();
}

void ByteWriter::F32(float value) {
    U32(std::bit_cast<std::uint32_t>(value));
}

// One byte for lengths 0 to 254. For 255 to 65533, 0xFF then two little-endian bytes. Beyond that,
// three 0xFF bytes then four bytes. Example: 300 gives FF 2C 01.
void ByteWriter::LengthPrefix(std::uint64_t length) {
    if (length < 0xFF) {
        bytes.push_back(static_cast<std::uint8_t>(length));
        return;
    }
    bytes.push_back(0xFF);
    if (length < 0xFFFE) {
        bytes.push_back(static_cast<std::uint8_t>(length));
        bytes.push_back(static_cast<std::uint8_t>(length >> 8));
        return;
    }
    bytes.push_back(0xFF);
    bytes.push_back(0xFF);
    U32(static_cast<std::uint32_t>(length));
}

void ByteWriter::String(const std::string& text) {
    LengthPrefix(text.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
    Spill();
}

void ByteWriter::ScrambledString(const std::string& text) {
    LengthPrefix(text.size());
    ScrambledBytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void ByteWriter::ScrambledFont(const LOGFONTA& font) {
    const auto plain = EncodeLogFont(font);
    ScrambledBytes(plain);
}

void ByteWriter::Lower(std::span<const std::uint8_t> plain, std::uint8_t shift,
                       std::uint8_t* stored) {
    // One pass the compiler vectorises: embedded files are most of a block.
    std::transform(plain.begin(), plain.end(), stored,
                   [shift](std::uint8_t byte) { return static_cast<std::uint8_t>(byte - shift); });
}

void ByteWriter::ScrambledBytes(std::span<const std::uint8_t> data) {
    const std::uint8_t shift = ScrambleShift(data.size());
    // Runs of at least LATER_RUN bytes go to the later sink. Flushing first keeps the stream in
    // order, since everything before the run has been handed on.
    if (later && data.size() >= LATER_RUN) {
        Flush();
        failed = !later(data, shift) || failed;
        return;
    }
    // A chunk at a time when streaming, so that a large file passes through
    // a buffer that stays in the cache.
    const std::size_t step = sink ? CHUNK : data.size();
    for (std::size_t done = 0; done < data.size();) {
        const std::size_t part = std::min(step, data.size() - done);
        const std::size_t at = bytes.size();
        // Grows the buffer and lowers the data straight into the new tail, with no separate copy.
        bytes.resize(at + part);
        Lower(data.subspan(done, part), shift, bytes.data() + at);
        done += part;
        Spill();
    }
}
