// imglib-bench: how fast the picture library decodes full-screen pictures,
// next to stb_image, Qt's image reader and a bare libjpeg-turbo loop, all
// measured in the same run on the same bytes in memory.

#include "Pictures.h"

#include "imglib/ImgLib.h"
#include "platform/StandardOptions.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <jpeglib.h>
#include <optional>
#include <stb_image.h>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
using Decoder = std::function<bool(const Bytes&)>;

// The best of several runs of each decoder, in milliseconds; empty for a
// decoder that fails on the file. The decoders take turns, so that a busy
// machine slows them alike.
std::vector<std::optional<double>> Measure(const std::vector<Decoder>& decoders,
                                           const Bytes& file) {
    // Each slot starts empty. One untimed call per decoder both tests it on this file and warms
    // caches; only a decoder that succeeds gets 1e300, a start that any real time replaces.
    std::vector<std::optional<double>> best(decoders.size());
    for (std::size_t i = 0; i < decoders.size(); ++i) {
        if (decoders[i](file)) {
            best[i] = 1e300;
        }
    }
    const auto start = Clock::now();
    // At least 5 rounds, then more while under 4 s have passed, up to 60. If a round of all
    // decoders takes 500 ms, about 8 rounds run.
    for (int round = 0; round < 5 || (round < 60 && Clock::now() - start < std::chrono::seconds(4));
         ++round) {
        for (std::size_t i = 0; i < decoders.size(); ++i) {
            // A decoder that failed the trial call stays empty and shows as n/a.
            if (!best[i]) {
                continue;
            }
            const auto t0 = Clock::now();
            decoders[i](file);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            // Taking the minimum rather than the mean discards runs slowed by other work on the
            // machine.
            best[i] = std::min(*best[i], ms);
        }
    }
    return best;
}

bool Ours(const Bytes& file) {
    ImgStream* stream = img_open_memory(file.data(), file.size());
    int w = 0;
    int h = 0;
    // BMP files begin with "BM", so a leading 'B' selects the BMP reader; any other file goes to
    // the JPEG reader. Both are asked for 24 bits per pixel.
    ImgBuffer pixels = file[0] == 'B' ? img_read_bmp(stream, &w, &h, 24, nullptr)
                                      : img_read_jpeg(stream, &w, &h, 24);
    img_close_read(stream);
    // Counts as success only with pixels and no error recorded by the library.
    return pixels && img_last_error() == IMG_ERR_NONE;
}

bool Stb(const Bytes& file) {
    int w = 0;
    int h = 0;
    int n = 0;
    // The final 3 asks stb for RGB whatever the file holds, matching the 24-bit output of the
    // other decoders.
    stbi_uc* pixels =
        stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n, 3);
    stbi_image_free(pixels);
    return pixels != nullptr;
}

bool QtReader(const Bytes& file) {
    // fromRawData wraps the bytes without copying, so no copy is timed; data lives until the end
    // of the function, longer than buffer and reader.
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()),
                                              static_cast<qsizetype>(file.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // The reader detects the format from the content, so one call covers both BMP and JPEG.
    QImageReader reader(&buffer);
    return !reader.read().isNull();
}

// libjpeg-turbo with its defaults, one row per call, into one output buffer:
// what any program must do at the least.
bool BareLibjpeg(const Bytes& file) {
    // Every JPEG starts with the 0xFF of its start marker; BMP pictures stop here and show n/a in
    // the bare libjpeg column.
    if (file[0] != 0xFF) {
        return false;
    }
    jpeg_decompress_struct d{};
    jpeg_error_mgr err{};
    // With the standard error manager, a fatal libjpeg error ends the whole program rather than
    // returning false.
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&d, TRUE);
    jpeg_start_decompress(&d);
    // output_components is valid once decompression has started; it is 3 for RGB output and 4 for
    // CMYK, so a 1920-wide RGB row is 5760 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(d.output_width) * d.output_components;
    auto* out = static_cast<JSAMPLE*>(std::calloc(rowBytes, d.output_height));
    while (d.output_scanline < d.output_height) {
        // Each row is written at its own place in the whole-picture buffer, so the picture is kept
        // as a program would keep it.
        JSAMPROW row = out + d.output_scanline * rowBytes;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::free(out);
    return true;
}

// ours / peer: 12.0 ms against 8.0 ms prints "    8.00 ( 1.50x)", meaning ours is slower. Both
// this and the n/a text are 17 characters wide, so the columns line up. When ours failed, the
// ratio prints as 0.00.
std::string Cell(const std::optional<double>& ours, const std::optional<double>& peer) {
    if (!peer) {
        return "       n/a       ";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%8.2f (%5.2fx)", *peer, ours ? *ours / *peer : 0.0);
    return text;
}
} // namespace

int main(int argc, char** argv) {
    const std::string usage =
        "usage: imglib-bench\n"
        "Decode times of our picture decoders beside stb_image, Qt's reader and bare\n"
        "libjpeg, on pictures it makes itself.\n";
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // When the standard options give an answer, the program ends with that value.
    if (const auto answered = AnswerStandardOptions(arguments, "imglib-bench", usage)) {
        return *answered;
    }
    // The tool takes no arguments of its own, so anything left over is rejected.
    if (!arguments.empty()) {
        return RejectOption("imglib-bench", arguments.front());
    }
    std::printf(
        "Decode time in ms (best of several runs); (x) = ours / peer, below 1 is faster.\n\n");
    std::printf("%-28s %8s  %-17s  %-17s  %-17s\n", "picture", "ours", "stb_image", "Qt reader",
                "bare libjpeg");
    const struct {
        int width;
        int height;
    } sizes[] = {{1920, 1080}, {3840, 2160}};
    for (const auto& size : sizes) {
        // One RGB picture per size is the source for the 24-bit BMP and all the JPEGs; the 8-bit
        // BMPs are made from the size alone.
        const Bytes rgb = MakeRgb(size.width, size.height);
        const struct {
            const char* name;
            Bytes file;
        } pictures[] = {
            {"BMP 24-bit", MakeBmp24(rgb, size.width, size.height)},
            {"BMP 8-bit", MakeBmp8(size.width, size.height, false)},
            {"BMP RLE8", MakeBmp8(size.width, size.height, true)},
            {"JPEG baseline", MakeJpeg(rgb, size.width, size.height, false, false)},
            {"JPEG progressive", MakeJpeg(rgb, size.width, size.height, true, false)},
            {"JPEG CMYK", MakeJpeg(rgb, size.width, size.height, false, true)},
        };
        for (const auto& picture : pictures) {
            // The order here fixes the indexes below: 0 ours, 1 stb_image, 2 Qt, 3 bare libjpeg.
            const auto times = Measure({Ours, Stb, QtReader, BareLibjpeg}, picture.file);
            char name[64];
            std::snprintf(name, sizeof name, "%s %dx%d", picture.name, size.width, size.height);
            // When our decoder fails, its column shows 0.00.
            std::printf("%-28s %8.2f  %s  %s  %s\n", name, times[0].value_or(0.0),
                        Cell(times[0], times[1]).c_str(), Cell(times[0], times[2]).c_str(),
                        Cell(times[0], times[3]).c_str());
            // Each row is flushed as it is done, so progress shows even when output goes to a
            // pipe.
            std::fflush(stdout);
        }
    }
    return 0;
}
