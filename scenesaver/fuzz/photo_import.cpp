// Feeds arbitrary bytes to scenepack's photo import as a photo file: the
// metadata reader over every container it knows, the end-marker and size
// checks, the decoders and the conversion to an upright JPEG.

#include "photos/PhotoImport.h"

#include <QByteArray>
#include <QSize>

#include <cstddef>
#include <cstdint>

namespace {
// Small enough that a photo that decodes is scaled and written quickly.
constexpr int LARGEST_SIDE = 256;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ImportedPhoto photo;
    ImportPhotoBytes(bytes, QSize(LARGEST_SIDE, LARGEST_SIDE), photo);
    // A photo is either refused with its reason or made into a picture.
    if (photo.error.empty() == photo.bytes.empty()) {
        __builtin_trap();
    }
    return 0;
}
