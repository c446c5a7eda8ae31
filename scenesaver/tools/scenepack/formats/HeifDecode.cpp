/*
 * Wraps libheif to detect HEIF files, decode their primary image into a QImage and pull out its
 * EXIF data. DecodeHeif and HeifExif each build a fresh context over the caller's bytes without
 * copying them, so those bytes must stay alive for the whole call. Each step runs only while the
 * previous one returned heif_error_Ok, and the handle, image and context are released whichever
 * step stopped.
 */
#include "HeifDecode.h"

#include <QByteArray>
#include <QImage>

#include <libheif/heif.h>

#include <vector>

namespace {
// heif_check_filetype looks at the "ftyp" box's size, type and major brand.
constexpr std::size_t FILE_TYPE_BYTES = 12;
// A HEIF EXIF block starts with the big-endian distance from its end to the
// TIFF header.
constexpr std::size_t EXIF_OFFSET_BYTES = 4;
// Larger EXIF blocks are not read; a camera's are some tens of kilobytes.
constexpr std::size_t LARGEST_EXIF_BLOCK = std::size_t{16} << 20;
} // namespace

bool IsHeif(const std::uint8_t* data, std::size_t size) {
    // Needs more than 12 bytes, though only the first 12 are handed to libheif for the brand
    // check.
    return size > FILE_TYPE_BYTES &&
           heif_check_filetype(data, FILE_TYPE_BYTES) == heif_filetype_yes_supported;
}

QImage DecodeHeif(const QByteArray& bytes, std::string& why) {
    heif_context* context = heif_context_alloc();
    QImage image;
    heif_image_handle* handle = nullptr;
    heif_image* decoded = nullptr;
    heif_error result = heif_context_read_from_memory_without_copy(
        context, bytes.constData(), static_cast<size_t>(bytes.size()), nullptr);
    if (result.code == heif_error_Ok) {
        result = heif_context_get_primary_image_handle(context, &handle);
    }
    if (result.code == heif_error_Ok) {
        result = heif_decode_image(handle, &decoded, heif_colorspace_RGB,
                                   heif_chroma_interleaved_RGB, nullptr);
    }
    if (result.code == heif_error_Ok) {
        int stride = 0;
        const uint8_t* plane =
            heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
        const int width = heif_image_get_width(decoded, heif_channel_interleaved);
        const int height = heif_image_get_height(decoded, heif_channel_interleaved);
        if (plane != nullptr && width > 0 && height > 0) {
            // The QImage built here only wraps libheif's plane; convertToFormat makes an owned
            // copy, which keeps image valid after decoded is released below.
            image = QImage(plane, width, height, stride, QImage::Format_RGB888)
                        .convertToFormat(QImage::Format_RGB32);
        }
    } else {
        // why is set only for a libheif error. A decode that succeeds but gives no plane or a zero
        // size returns a null image and leaves why unchanged.
        why = result.message != nullptr ? result.message : "cannot be decoded";
    }
    heif_image_release(decoded);
    heif_image_handle_release(handle);
    heif_context_free(context);
    return image;
}

std::vector<std::uint8_t> HeifExif(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> tiff;
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_error result = heif_context_read_from_memory_without_copy(context, data, size, nullptr);
    if (result.code == heif_error_Ok) {
        result = heif_context_get_primary_image_handle(context, &handle);
    }
    heif_item_id id = 0;
    if (result.code == heif_error_Ok &&
        heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) == 1) {
        const std::size_t blockSize = heif_image_handle_get_metadata_size(handle, id);
        std::vector<std::uint8_t> block(blockSize);
        if (blockSize > EXIF_OFFSET_BYTES && blockSize <= LARGEST_EXIF_BLOCK &&
            heif_image_handle_get_metadata(handle, id, block.data()).code == heif_error_Ok) {
            const std::uint64_t offset = (std::uint64_t{block[0]} << 24) |
                                         (std::uint64_t{block[1]} << 16) |
                                         (std::uint64_t{block[2]} << 8) | block[3];
            // For example, a 100-byte block whose first four bytes give offset 6 yields bytes 10
            // to 100 (90 bytes), while an offset of 96 or more leaves tiff empty.
            if (offset < blockSize - EXIF_OFFSET_BYTES) {
                tiff.assign(block.begin() + static_cast<std::ptrdiff_t>(EXIF_OFFSET_BYTES + offset),
                            block.end());
            }
        }
    }
    heif_image_handle_release(handle);
    heif_context_free(context);
    return tiff;
}
