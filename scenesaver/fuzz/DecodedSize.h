#pragma once

#include "imglib/Stream.h"

#include <cstddef>
#include <cstdint>

// A picture of tens of millions of pixels is valid, and takes seconds to
// decode under the sanitizers without reaching a line a small one does not
// (a 791x63472 JPEG cut short after its header took 13 s a depth, a
// 1507328x17 bitmap 34 s on a busy machine). The picture targets check such a
// picture (header, size, what is read before the first row) but decode only
// pictures up to this size, so that the fuzzer's time goes to the parsing.
inline constexpr std::uint64_t FUZZ_DECODED_PIXELS = std::uint64_t{1} << 22;

// True unless the bytes hold a picture larger than that, as the format's
// check (a call of the stream, giving width and height) reads it.
template <typename Check>
bool FuzzDecodesPicture(const std::uint8_t* data, std::size_t size, Check check) {
    ImgStream* stream = img_open_memory(data, size);
    int width = 0;
    int height = 0;
    const bool picture = check(stream, &width, &height) != 0;
    img_close_read(stream);
    return !picture || static_cast<std::uint64_t>(static_cast<std::uint32_t>(width)) *
                               static_cast<std::uint32_t>(height) <=
                           FUZZ_DECODED_PIXELS;
}
