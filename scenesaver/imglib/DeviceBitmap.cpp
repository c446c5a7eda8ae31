/*
 * Moves pixels between packed R, G, B byte buffers and 32-bit screen-format QImages.
 * img_dib_to_ddb copies a buffer into a new image, img_screen_to_ddb wraps a 32-bit buffer and
 * takes it over, img_dc_to_dib reads a rectangle of an image back into a new buffer, and img_draw
 * writes a buffer straight onto an image's rows. Each entry point reports through ImgSetError and
 * sets IMG_ERR_NONE on success. BufferCode checks every incoming buffer size against
 * kImgMaxPixels, and RgbRowToScreen does the per-row conversion for the copying paths.
 */
#include "imglib/DeviceBitmap.h"

#include "imglib/BmpPixels.h"
#include "imglib/ThreadState.h"
#include "platform/VectorClones.h"

#include <algorithm>

namespace {
// The product is taken in 64 bits, so 70000 x 70000 cannot wrap. Anything above 2^27 pixels
// (134,217,728) is refused.
bool OverLimit(int width, int height) {
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kImgMaxPixels;
}

// One row of red, green, blue bytes as screen pixels. Vectorised: the colour
// morph converts a whole screen this way every frame.
VECTOR_CLONES void RgbRowToScreen(const std::uint8_t* in, QRgb* out, std::size_t pixels) {
    // qRgb sets the alpha byte to 0xFF, so every pixel written is opaque; input pixels are three
    // bytes each with no padding.
    for (std::size_t x = 0; x < pixels; ++x) {
        out[x] = qRgb(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
    }
}

// IMG_ERR_NONE for a buffer that may be turned into pixels.
int BufferCode(const std::uint8_t* rgb, int width, int height) {
    // Argument errors are checked before size, so a null buffer reports IMG_ERR_ARG whatever its
    // dimensions.
    if (rgb == nullptr || width <= 0 || height <= 0) {
        return IMG_ERR_ARG;
    }
    return OverLimit(width, height) ? IMG_ERR_NOMEM : IMG_ERR_NONE;
}

// The buffer's pixels as a screen-format image, or the failure code.
QImage MakeImage(const std::uint8_t* rgb, int width, int height, int& code) {
    code = BufferCode(rgb, width, height);
    if (code != IMG_ERR_NONE) {
        return {};
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        code = IMG_ERR_DDB;
        return {};
    }
    // Source rows are unpadded, e.g. width 5 gives 15 bytes; each image row is reached through
    // scanLine.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        RgbRowToScreen(rgb + static_cast<std::size_t>(y) * rowBytes,
                       reinterpret_cast<QRgb*>(image.scanLine(y)), static_cast<std::size_t>(width));
    }
    code = IMG_ERR_NONE;
    return image;
}
} // namespace

QImage img_dib_to_ddb(const std::uint8_t* rgb, int width, int height) {
    int code = IMG_ERR_NONE;
    QImage image = MakeImage(rgb, width, height, code);
    ImgSetError(code);
    return image;
}

QImage img_screen_to_ddb(ImgBuffer pixels, int width, int height) {
    // The buffer is checked before any ownership changes; on failure pixels still owns it and
    // frees it on return.
    int code = BufferCode(pixels.get(), width, height);
    if (code != IMG_ERR_NONE) {
        ImgSetError(code);
        return {};
    }
    std::uint8_t* data = pixels.get();
    const auto release = [](void* owned) { ImgBufferFree()(static_cast<std::uint8_t*>(owned)); };
    // The stride assumes four packed bytes per pixel; Qt calls release when the last copy of the
    // image is destroyed.
    QImage image(data, width, height, static_cast<qsizetype>(width) * 4, QImage::Format_RGB32,
                 release, data);
    if (image.isNull()) {
        ImgSetError(IMG_ERR_DDB);
        return {};
    }
    // Ownership leaves the unique_ptr only once the image is known to exist.
    static_cast<void>(pixels.release()); // the image frees them now
    ImgSetError(IMG_ERR_NONE);
    return image;
}

ImgBuffer img_dc_to_dib(const QImage* device, int x, int y, int width, int height) {
    if (device == nullptr || device->isNull() || width <= 0 || height <= 0) {
        ImgSetError(IMG_ERR_ARG);
        return nullptr;
    }
    // The buffer comes zero-filled, which is what leaves off-device parts black.
    ImgBuffer pixels = ImgAllocBuffer(width, height, 3);
    if (!pixels) {
        ImgSetError(IMG_ERR_NOMEM);
        return nullptr;
    }
    // ARGB32 is used as it stands because its four-byte layout matches RGB32; other formats are
    // read from a converted copy.
    const QImage source =
        device->format() == QImage::Format_RGB32 || device->format() == QImage::Format_ARGB32
            ? *device
            : device->convertToFormat(QImage::Format_RGB32);
    if (source.isNull()) {
        ImgSetError(IMG_ERR_DIBITS);
        return nullptr;
    }
    const BmpColors colors;
    // Only the part of the rectangle that lies on the device is copied.
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + width, source.width());
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + height, source.height());
    // The left < right test skips every row when the rectangle lies wholly beside the device.
    for (std::int64_t row = top; row < bottom && left < right; ++row) {
        const std::uint8_t* in = source.constScanLine(static_cast<int>(row)) + left * 4;
        std::uint8_t* out = pixels.get() + ((row - y) * width + (left - x)) * 3;
        // Screen pixels are stored as blue, green, red, unused bytes: a
        // 32-bit device-independent row.
        static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
        BmpConvertRow(in, out, right - left, 32, colors);
    }
    ImgSetError(IMG_ERR_NONE);
    return pixels;
}

int img_draw(QImage* device, const std::uint8_t* rgb, int width, int height, int x, int y,
             int copyWidth, int copyHeight) {
    if (const int code = BufferCode(rgb, width, height); code != IMG_ERR_NONE) {
        ImgSetError(code);
        return 0;
    }
    // A copy size of zero draws nothing but still succeeds.
    if (device == nullptr || device->isNull() || copyWidth < 0 || copyHeight < 0) {
        ImgSetError(IMG_ERR_ARG);
        return 0;
    }
    // Only 32-bit formats are accepted because rows are written as QRgb words in place.
    if (device->format() != QImage::Format_RGB32 && device->format() != QImage::Format_ARGB32) {
        ImgSetError(IMG_ERR_DEVCAPS);
        return 0;
    }
    // Straight onto the device, converted as it is copied: the colour morph
    // draws a whole screen this way every frame.
    const std::int64_t w = std::min(copyWidth, width);
    const std::int64_t h = std::min(copyHeight, height);
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + w, device->width());
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + h, device->height());
    const auto rowBytes = static_cast<std::size_t>(width) * 3;
    for (std::int64_t row = top; row < bottom && left < right; ++row) {
        // row - y and left - x skip the buffer rows and columns that fall above or left of the
        // device when x or y is negative.
        const std::uint8_t* in = rgb + static_cast<std::size_t>(row - y) * rowBytes +
                                 static_cast<std::size_t>(left - x) * 3;
        auto* out = reinterpret_cast<QRgb*>(device->scanLine(static_cast<int>(row))) + left;
        RgbRowToScreen(in, out, static_cast<std::size_t>(right - left));
    }
    ImgSetError(IMG_ERR_NONE);
    return 1;
}
