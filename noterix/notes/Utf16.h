#pragma once

#include "plat/String.h"

#include <cstddef>

// Text saved as UTF-16 with a byte-order mark, as Windows editors save
// "Unicode" text.
enum class Utf16Order { None, LittleEndian, BigEndian };

// The byte order its first two bytes announce; None when they are no mark.
Utf16Order Utf16MarkOf(const char* bytes, std::size_t size);

// The text after the mark as UTF-8. A surrogate without its partner becomes
// U+FFFD; an odd last byte is dropped.
plat::String Utf16ToUtf8(const char* bytes, std::size_t size, Utf16Order order);
