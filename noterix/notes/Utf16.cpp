/*
 * Turns UTF-16 bytes that start with a byte-order mark into UTF-8: Utf16MarkOf reads the order
 * from the first two bytes, and Utf16ToUtf8, given that order, decodes two-byte units from just
 * after the mark, joins surrogate pairs and appends each code point through AppendUtf8.
 */
#include "notes/Utf16.h"

#include <cstdint>

namespace {

constexpr std::size_t markBytes = 2;
constexpr char32_t replacement = 0xFFFD;
constexpr char16_t highFirst = 0xD800, highLast = 0xDBFF;
constexpr char16_t lowFirst = 0xDC00, lowLast = 0xDFFF;

// Needs at + 1 < size, which each caller's check ensures; bytes 0x41 0x00 read little-endian give
// 0x0041.
char16_t UnitAt(const char* bytes, std::size_t at, Utf16Order order) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return order == Utf16Order::LittleEndian ? static_cast<char16_t>(first | (second << 8))
                                             : static_cast<char16_t>((first << 8) | second);
}

// Picks one to four bytes by the code point's size: U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29
// = 0xA9.
void AppendUtf8(plat::String& out, char32_t c) {
    if (c < 0x80) {
        out.Append(static_cast<char>(c));
    } else if (c < 0x800) {
        out.Append(static_cast<char>(0xC0 | (c >> 6)));
        out.Append(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.Append(static_cast<char>(0xE0 | (c >> 12)));
        out.Append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.Append(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.Append(static_cast<char>(0xF0 | (c >> 18)));
        out.Append(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.Append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.Append(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

Utf16Order Utf16MarkOf(const char* bytes, std::size_t size) {
    if (size < markBytes) {
        return Utf16Order::None;
    }
    const auto first = static_cast<unsigned char>(bytes[0]);
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (first == 0xFF && second == 0xFE) {
        return Utf16Order::LittleEndian;
    }
    if (first == 0xFE && second == 0xFF) {
        return Utf16Order::BigEndian;
    }
    return Utf16Order::None;
}

plat::String Utf16ToUtf8(const char* bytes, std::size_t size, Utf16Order order) {
    plat::String out;
    // A missing mark or input too short for one gives an empty string, not an error.
    if (order == Utf16Order::None || size < markBytes) {
        return out;
    }
    // At most three UTF-8 bytes for each two UTF-16 bytes.
    out.Reserve((size - markBytes) / 2 * 3 + 1);
    std::size_t at = markBytes;
    // Stops when fewer than two bytes remain, so an odd last byte is never read.
    while (at + 1 < size) {
        const char16_t unit = UnitAt(bytes, at, order);
        at += 2;
        char32_t c = unit;
        if (unit >= highFirst && unit <= highLast) {
            const bool paired = at + 1 < size && UnitAt(bytes, at, order) >= lowFirst &&
                                UnitAt(bytes, at, order) <= lowLast;
            if (paired) {
                // For example D83D then DE00: (0x3D << 10) | 0x200 = 0xF600, plus 0x10000 gives
                // U+1F600.
                c = 0x10000 + ((static_cast<char32_t>(unit - highFirst) << 10) |
                               static_cast<char32_t>(UnitAt(bytes, at, order) - lowFirst));
                at += 2;
            } else {
                // A high surrogate not followed by a low one becomes U+FFFD, and the unit after it
                // is decoded on its own.
                c = replacement;
            }
        } else if (unit >= lowFirst && unit <= lowLast) {
            c = replacement;
        } else if (unit == 0) {
            // A NUL would end the line there: no notes file holds one.
            c = replacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}
