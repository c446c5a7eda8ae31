// Feeds arbitrary bytes to the JPEG glue at every output depth.
#include "DecodedSize.h"
#include "imglib/ImgLib.h"

#include <cstddef>
#include <cstdint>

// Skips pictures over FUZZ_DECODED_PIXELS, checked at depth 32, then decodes at each depth from
// its own stream opened on the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!FuzzDecodesPicture(data, size, [](ImgStream* stream, int* width, int* height) {
            return img_check_jpeg(stream, width, height, 32);
        })) {
        return 0;
    }
    for (int depth : {32, 24, 8}) {
        ImgStream* stream = img_open_memory(data, size);
        int width = 0;
        int height = 0;
        ImgBuffer pixels = img_read_jpeg(stream, &width, &height, depth);
        if (pixels) {
            // Index of the last byte of the reported size: 10x10 at depth 24 is 300 bytes, index
            // 299.
            const std::size_t bytes =
                static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * (depth / 8);
            volatile std::uint8_t last = pixels[bytes - 1];
            (void)last;
        }
        img_close_read(stream);
    }
    return 0;
}
