/*
 * Decodes the scene block's little-endian fields from a byte span. Every read goes through Take,
 * which checks the bytes that remain, hands back a pointer and advances the position. Any failure
 * is recorded once by Fail, together with the context. Strings carry a variable length prefix and
 * may be stored in 16-bit units. Scrambled fields are unscrambled after reading. Embedded files
 * are either copied and unscrambled at once, or left in place and unscrambled when they are first
 * used.
 */
#include "scene/Archive.h"

#include "platform/MappedFile.h"
#include "platform/TextCodec.h"
#include "scene/Scramble.h"

#include <array>
#include <bit>
#include <cstring>

bool CArchive::Fail(const std::string& reason) {
    // Only the first reason is kept. Returning false lets callers write return Fail(...).
    if (!m_failed) {
        m_failed = true;
        m_error = m_context.empty() ? reason : m_context + ": " + reason;
    }
    return false;
}

bool CArchive::Take(std::uint64_t count, const char* what, const std::uint8_t*& data) {
    // After a failure, every read fails without moving the position.
    if (m_failed) {
        return false;
    }
    // The comparison is done in 64 bits, so a huge count from a corrupt length fails here instead
    // of overflowing the pointer arithmetic.
    if (count > Remaining()) {
        return Fail(std::string(what) + " needs " + std::to_string(count) + " bytes at offset " +
                    std::to_string(m_position) + " but only " + std::to_string(Remaining()) +
                    " remain");
    }
    data = m_bytes.data() + m_position;
    m_position += count;
    return true;
}

bool CArchive::ReadU32(std::uint32_t& value, const char* what) {
    const std::uint8_t* data = nullptr;
    if (!Take(4, what, data)) {
        return false;
    }
    // Little-endian: the bytes 01 02 00 00 give 513.
    value = static_cast<std::uint32_t>(data[0]) | (static_cast<std::uint32_t>(data[1]) << 8) |
            (static_cast<std::uint32_t>(data[2]) << 16) |
            (static_cast<std::uint32_t>(data[3]) << 24);
    return true;
}

bool CArchive::ReadI32(std::int32_t& value, const char* what) {
    std::uint32_t bits = 0;
    if (!ReadU32(bits, what)) {
        return false;
    }
    // Reinterprets the bits, so FFFFFFFF becomes -1.
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool CArchive::ReadFlag(BOOL& value, const char* what) {
    std::int32_t stored = 0;
    if (!ReadI32(stored, what)) {
        return false;
    }
    // Any nonzero value is kept as stored, not turned into 1.
    value = stored;
    return true;
}

bool CArchive::ReadFloat(float& value, const char* what) {
    std::uint32_t bits = 0;
    if (!ReadU32(bits, what)) {
        return false;
    }
    // The stored IEEE bits are used unchanged.
    value = std::bit_cast<float>(bits);
    return true;
}

bool CArchive::ReadPoint(CPoint& value, const char* what) {
    // If y fails, x has already been overwritten.
    return ReadI32(value.x, what) && ReadI32(value.y, what);
}

// One byte below 0xFF is the length; 0xFF is followed by a 16-bit length, in
// which 0xFFFF announces a 32-bit length and, where allowed, 0xFFFE announces
// text in 16-bit units with a length prefix of its own.
bool CArchive::ReadShortLength(std::uint64_t& length, bool allowWide, bool& wide,
                               const char* what) {
    const std::uint8_t* data = nullptr;
    if (!Take(1, what, data)) {
        return false;
    }
    if (data[0] < 0xFF) {
        length = data[0];
        return true;
    }
    if (!Take(2, what, data)) {
        return false;
    }
    // Example: FF 2C 01 gives a word of 0x012C, a length of 300. FF FE FF 05 reaches the wide case
    // below, and the nested call then reads a length of 5 units.
    const std::uint32_t word = data[0] | (static_cast<std::uint32_t>(data[1]) << 8);
    if (word < 0xFFFE) {
        length = word;
        return true;
    }
    if (word == 0xFFFF) {
        std::uint32_t longLength = 0;
        if (!ReadU32(longLength, what)) {
            return false;
        }
        length = longLength;
        return true;
    }
    if (!allowWide) {
        // m_position - 2 points back at the marker word just taken.
        return Fail(std::string(what) + " has a second 16-bit text marker at offset " +
                    std::to_string(m_position - 2));
    }
    wide = true;
    return ReadShortLength(length, false, wide, what);
}

bool CArchive::ReadLengthPrefix(std::uint64_t& length, bool& wide, const char* what) {
    // Reset here, because ReadShortLength only ever sets wide.
    wide = false;
    return ReadShortLength(length, true, wide, what);
}

bool CArchive::ReadString(std::string& value, const char* what) {
    std::uint64_t length = 0;
    bool wide = false;
    if (!ReadLengthPrefix(length, wide, what)) {
        return false;
    }
    // The length fits in 32 bits, so doubling it cannot overflow 64 bits.
    const std::uint64_t byteCount = wide ? 2 * length : length;
    const std::uint8_t* data = nullptr;
    // Take checks the count before any string is built, so a corrupt length fails without a large
    // allocation.
    if (!Take(byteCount, what, data)) {
        return false;
    }
    if (!wide) {
        value.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
        return true;
    }
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        // Each unit is stored low byte first.
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    value = Utf16ToWindows1252(units);
    return true;
}

// The shift follows the length of the 8-bit text, which is the stored length
// for every string a writer of 8-bit text produces.
bool CArchive::ReadScrambledString(std::string& value, const char* what) {
    if (!ReadString(value, what)) {
        return false;
    }
    Unscramble(std::span<char>(value.data(), value.size()));
    return true;
}

bool CArchive::ReadScrambledFont(LOGFONTA& value, const char* what) {
    const std::uint8_t* data = nullptr;
    if (!Take(LOGFONTA_STORED_SIZE, what, data)) {
        return false;
    }
    // Works on a local copy, so the bytes of the archive stay unchanged.
    std::array<std::uint8_t, LOGFONTA_STORED_SIZE> bytes{};
    std::memcpy(bytes.data(), data, bytes.size());
    Unscramble(bytes);
    value = DecodeLogFont(bytes);
    return true;
}

bool CArchive::ReadScrambledBytes(CEmbeddedBytes& value, std::uint64_t size, const char* what) {
    // Saved before Take, because Take moves m_position past the field.
    const std::uint64_t at = m_position;
    const std::uint8_t* data = nullptr;
    if (!Take(size, what, data)) { // before anything is allocated
        return false;
    }
    if (m_writable != nullptr) {
        const std::span<std::uint8_t> inPlace(m_writable + at, static_cast<std::size_t>(size));
        CMappedFile* mapped = m_mapped;
        const auto reveal = [mapped](std::span<std::uint8_t> bytes) {
            if (mapped == nullptr) {
                Unscramble(bytes);
            } else {
                // Inside a mapping, the unscrambling goes through Change, the path the archive's
                // header names for making mapped pages writable.
                mapped->Change(bytes, [](std::span<std::uint8_t> b) { Unscramble(b); });
            }
        };
        CEmbeddedBytes::LetGo letGo;
        if (mapped != nullptr) {
            letGo = [mapped] { mapped->DropUnchangedPages(); };
            // The heads read on the way in between embedded files each bring
            // in the large folio around them: what lies behind is let go now
            // and then, so that a block of many large files never comes in
            // whole.
            if (m_position - m_droppedAt >= MAPPED_BYTES_READ_BEFORE_DROP) {
                mapped->DropUnchangedPages();
                m_droppedAt = m_position;
            }
        }
        value = CEmbeddedBytes::Lowered(inPlace, ScrambleShift(size), reveal, std::move(letGo));
        return true;
    }
    // Without writable bytes, the field is copied and unscrambled right away.
    std::vector<std::uint8_t> copy(data, data + size);
    Unscramble(copy);
    value = CEmbeddedBytes(std::move(copy));
    return true;
}
