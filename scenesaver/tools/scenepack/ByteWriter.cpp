#include "ByteWriter.h"

#include "scene/Scramble.h"

#include <algorithm>
#include <bit>
#include <cstddef>

bool ByteWriter::Flush() {
    if (sink && !bytes.empty()) {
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

void ByteWriter::ScrambledBytes(std::span<const std::uint8_t> data) {
    const std::uint8_t shift = ScrambleShift(data.size());
    // A chunk at a time when streaming, so that a large photo passes through
    // a buffer that stays in the cache; each chunk in one pass the compiler
    // vectorises.
    const std::size_t step = sink ? CHUNK : data.size();
    for (std::size_t done = 0; done < data.size();) {
        const std::size_t part = std::min(step, data.size() - done);
        const std::size_t at = bytes.size();
        bytes.resize(at + part);
        const auto from = data.begin() + static_cast<std::ptrdiff_t>(done);
        std::transform(from, from + static_cast<std::ptrdiff_t>(part),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at), [shift](std::uint8_t byte) {
                           return static_cast<std::uint8_t>(byte - shift);
                       });
        done += part;
        Spill();
    }
}
