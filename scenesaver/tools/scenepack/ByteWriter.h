#pragma once

#include "scene/LogFont.h"
#include "scene/SceneValues.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// Appends the scene block's encodings, little-endian, to a byte vector.
// With a sink the vector is a buffer: whenever it holds a chunk the bytes
// are handed on, so a block of any size takes a chunk of memory.
class ByteWriter {
public:
    using Sink = std::function<bool(std::span<const std::uint8_t>)>;

    ByteWriter() = default;
    explicit ByteWriter(Sink sink) : sink(std::move(sink)) {}

    std::vector<std::uint8_t> bytes;

    bool Streams() const { return static_cast<bool>(sink); }
    // Hands what is left to the sink; false when the sink failed at any time.
    bool Flush();

    void U32(std::uint32_t value);
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void Flag(BOOL value) { I32(value); }
    void F32(float value);
    void Point(const CPoint& point) {
        I32(point.x);
        I32(point.y);
    }
    // The shortest length prefix for 8-bit text, then the characters.
    void String(const std::string& text);
    void ScrambledString(const std::string& text);
    void ScrambledFont(const LOGFONTA& font);
    void ScrambledBytes(std::span<const std::uint8_t> data);

private:
    void LengthPrefix(std::uint64_t length);
    // Hands the buffer on once it holds a chunk.
    void Spill() {
        if (sink && bytes.size() >= CHUNK) {
            Flush();
        }
    }

    static constexpr std::size_t CHUNK = std::size_t{1} << 20;
    Sink sink;
    bool failed = false;
};
