#pragma once

#include "picture/EmbeddedBytes.h"

#include <QDateTime>
#include <QSize>

#include <cstdint>
#include <string>
#include <vector>

// The sides a photo may be limited to when it is read.
inline constexpr int SMALLEST_PHOTO_SIDE = 16;
inline constexpr int LARGEST_PHOTO_SIDE = 16384;

// One photo made ready for a saver: a JPEG or BMP file the player reads,
// upright, no larger than asked.
struct ImportedPhoto {
    std::string path; // where it came from
    std::string name; // the file's name
    QDateTime taken;  // from EXIF or XMP, else the file's time
    bool dateFromExif = false;
    bool dateUnset = false; // its date is zero or impossible: none is shown
    CEmbeddedBytes bytes;   // JPEG or BMP
    bool converted = false; // false: the file's own bytes, mapped
    std::string error;      // why it could not be read; then no bytes
    // What the libraries said while reading a photo that could be used.
    std::vector<std::string> libraryMessages;
};

// Reads the photo at the path. JPEG and BMP files that are upright and fit
// the largest size are kept as they are; everything else (PNG, WebP, TIFF,
// GIF's first frame, HEIC and AVIF, turned or too large photos) is decoded,
// turned upright by its EXIF orientation, scaled down with a filtered scale
// and written as a JPEG of quality 90.
ImportedPhoto ImportPhoto(const std::string& path, QSize largest);
// The same over a file's bytes already read; the facts go into the photo.
class QByteArray;
void ImportPhotoBytes(const QByteArray& bytes, QSize largest, ImportedPhoto& photo);
// The same over a file's bytes, which become the photo's when it is kept as
// it is.
void ImportFileBytes(const CEmbeddedBytes& file, QSize largest, ImportedPhoto& photo);
// Whether the player shows the bytes as they are: JPEG, BMP, icon, cursor.
bool IsPlayerPicture(const QByteArray& bytes);

// The JPEG of an image (RGB32), quality 0 to 100; empty when libjpeg fails.
class QImage;
std::vector<std::uint8_t> EncodeJpeg(const QImage& image, int quality);
