#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class QByteArray;
class QImage;

// HEIC and AVIF: an ISO base media file whose brand libheif knows.
bool IsHeif(const std::uint8_t* data, std::size_t size);

// The primary picture as RGB32; libheif applies the file's own turn and
// mirror while decoding. Null with why when it cannot be decoded.
QImage DecodeHeif(const QByteArray& bytes, std::string& why);

// The primary picture's EXIF block in TIFF form, without the offset HEIF
// keeps before it; empty when there is none or it does not hold together.
std::vector<std::uint8_t> HeifExif(const std::uint8_t* data, std::size_t size);
