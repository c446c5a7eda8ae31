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
// are handed on, so a block of any size takes a chunk of memory. With a
// sink for later too, each embedded file of some size goes there whole, as
// it is and with what it is to be lowered by, after the bytes before it:
// the sink keeps its place and fills it when it will.
class ByteWriter {
public:
    using Sink = std::function<bool(std::span<const std::uint8_t>)>;
    using LaterSink = std::function<bool(std::span<const std::uint8_t> plain, std::uint8_t shift)>;

    ByteWriter() = default;
    explicit ByteWriter(Sink sink, LaterSink later = {})
        : sink(std::move(sink)), later(std::move(later)) {}

    // Writes plain lowered by shift to stored, which holds as many bytes.
    static void Lower(std::span<const std::uint8_t> plain, std::uint8_t shift,
                      std::uint8_t* stored);
    // The shortest run of bytes that goes to the sink for later.
    static constexpr std::size_t LATER_RUN = std::size_t{64} << 10;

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
    LaterSink later;
    bool failed = false;
};
