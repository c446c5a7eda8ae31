#pragma once

#include <QDateTime>

#include <cstdint>
#include <span>
#include <string>

// The EXIF orientation values: 1 upright; 2 to 8 mirror and turn.
inline constexpr int UPRIGHT = 1;

// What a photo's metadata says about showing it.
struct PhotoMetadata {
    int orientation = UPRIGHT;
    QDateTime taken; // invalid when the photo holds no possible date
    // A date is written but it is zero or impossible (a camera whose clock
    // was never set): the photo has no date at all.
    bool dateUnset = false;
};

// Reads a photo's EXIF, and where EXIF says nothing its XMP, from any
// container exiv2 knows: JPEG whatever its segments' order, PNG, WebP,
// TIFF, HEIF. What cannot be read leaves the defaults.
PhotoMetadata ReadPhotoMetadata(std::span<const std::uint8_t> file);
// The same from a bare EXIF block in TIFF form, as HEIF keeps it beside the
// picture.
PhotoMetadata ReadExifBlock(std::span<const std::uint8_t> tiff);
// A date as cameras write it ("2019:05:04 10:11:12") or as XMP does (ISO
// 8601, seconds and zone optional). Invalid when it is zero or impossible.
QDateTime ParsePhotoDate(const std::string& text);
