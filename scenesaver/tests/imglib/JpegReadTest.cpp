/*
 * Decodes JPEG files built by EncodeJpeg through DecodeJpegBytes and compares the pixels with
 * libjpeg's own samples from LibjpegSamples, or with values derived from them. The tests cover
 * colour, grey, progressive and CMYK input, the 8-, 24- and 32-bit output depths, scaled decoding,
 * damaged or oversized files, and bad arguments. Scaling is set through the thread state in
 * ImgState before a decode and must be put back to 1/1 afterwards. ExpectCheckAgrees ties the
 * pre-decode check to each decode's outcome.
 */
#include "JpegTestSupport.h"
#include "imglib/ThreadState.h"

#include <gtest/gtest.h>

namespace {
TEST(JpegRead, ColourGreyAndProgressiveMatchLibjpeg) {
    struct Case {
        const char* name;
        int components;
        J_COLOR_SPACE space;
        bool progressive;
    };
    // The odd 37 x 21 size leaves partial blocks at both the right and bottom edges.
    const Case cases[] = {
        {"baseline", 3, JCS_RGB, false},
        {"progressive", 3, JCS_RGB, true},
        {"grey", 1, JCS_GRAYSCALE, false},
    };
    for (const Case& c : cases) {
        JpegEncodeOptions o;
        o.components = c.components;
        o.inSpace = c.space;
        o.progressive = c.progressive;
        const Bytes file = EncodeJpeg(37, 21, Gradient(37, 21, c.components), o);
        int components = 0;
        const Bytes reference = LibjpegSamples(file, components);
        const Decoded d = DecodeJpegBytes(file);
        ASSERT_EQ(d.code, IMG_ERR_NONE) << c.name;
        ASSERT_EQ(d.width, 37);
        ASSERT_EQ(d.height, 21);
        Bytes expected;
        // A grey reference has one sample per pixel, repeated into all three channels; colour
        // references are copied as they are.
        for (std::size_t i = 0; i < reference.size(); i += components) {
            for (int k = 0; k < 3; ++k) {
                expected.push_back(reference[i + (components == 1 ? 0 : k)]);
            }
        }
        EXPECT_EQ(d.pixels, expected) << c.name;
    }
}

// Every pixel has C 200, M 100, K 180 and a Y that steps with the pixel index.
TEST(JpegRead, CmykWithAndWithoutAdobeMarkerUsesTheKRule) {
    Bytes cmyk;
    for (int i = 0; i < 16 * 16; ++i) {
        cmyk.insert(cmyk.end(), {200, 100, static_cast<std::uint8_t>(i), 180});
    }
    for (bool adobe : {true, false}) {
        JpegEncodeOptions o;
        o.components = 4;
        o.inSpace = JCS_CMYK;
        o.fileSpace = JCS_CMYK;
        o.adobeMarker = adobe;
        const Bytes file = EncodeJpeg(16, 16, cmyk, o);
        int components = 0;
        const Bytes delivered = LibjpegSamples(file, components);
        ASSERT_EQ(components, 4);
        const Decoded d = DecodeJpegBytes(file);
        ASSERT_EQ(d.code, IMG_ERR_NONE) << adobe;
        for (std::size_t p = 0; p < 16 * 16; ++p) {
            const unsigned k = delivered[p * 4 + 3];
            for (int ch = 0; ch < 3; ++ch) {
                // Each output channel is the delivered sample scaled by K, truncated: for the
                // first pixel, 200 * 180 / 255 = 141 and 100 * 180 / 255 = 70.
                ASSERT_EQ(d.pixels[p * 3 + ch], delivered[p * 4 + ch] * k / 255) << p;
            }
        }
        // Four components have no grey form: a zero picture with the code,
        // kept even though the decode then stops early.
        const Decoded grey = DecodeJpegBytes(file, 8);
        // Asking for depth 8 on a four-component file gives IMG_ERR_DEPTH but still returns a
        // zero-filled picture.
        EXPECT_EQ(grey.code, IMG_ERR_DEPTH);
        ASSERT_TRUE(grey.hasPixels);
        EXPECT_EQ(grey.pixels, Bytes(16 * 16, 0));
    }
}

// Screen pixels (depth 32) are the colours of the R, G, B decode laid out as
// blue, green, red and an opaque byte, for every kind of file and scale.
TEST(JpegRead, ScreenPixelsAreTheColoursOfTheRgbDecode) {
    Bytes cmykSamples;
    // The third sample is the index cast to a byte, so it wraps every 256 pixels.
    for (int i = 0; i < 40 * 24; ++i) {
        cmykSamples.insert(cmykSamples.end(), {200, 100, static_cast<std::uint8_t>(i), 180});
    }
    JpegEncodeOptions grey;
    grey.components = 1;
    grey.inSpace = JCS_GRAYSCALE;
    JpegEncodeOptions progressive;
    progressive.progressive = true;
    JpegEncodeOptions storedRgb;
    storedRgb.fileSpace = JCS_RGB;
    JpegEncodeOptions cmyk;
    cmyk.components = 4;
    cmyk.inSpace = JCS_CMYK;
    cmyk.fileSpace = JCS_CMYK;
    const Bytes colour = EncodeJpeg(40, 24, Gradient(40, 24, 3));
    struct Case {
        const char* name;
        Bytes file;
        int scaleEighths;
    };
    const Case cases[] = {
        {"colour", colour, 8},
        {"colour at 3/8", colour, 3},
        {"progressive at 5/8", EncodeJpeg(40, 24, Gradient(40, 24, 3), progressive), 5},
        {"grey", EncodeJpeg(40, 24, Gradient(40, 24, 1), grey), 8},
        {"stored as RGB", EncodeJpeg(40, 24, Gradient(40, 24, 3), storedRgb), 8},
        {"cmyk", EncodeJpeg(40, 24, cmykSamples, cmyk), 8},
        {"cut in its rows", Bytes(colour.begin(), colour.begin() + colour.size() * 2 / 3), 8},
    };
    for (const Case& c : cases) {
        // The scale is set for both decodes and restored before any assertion, so a failing case
        // cannot leave later decodes scaled.
        ImgState().jpegScaleNum = c.scaleEighths;
        ImgState().jpegScaleDenom = 8;
        const Decoded rgb = DecodeJpegBytes(c.file, 24);
        const Decoded screen = DecodeJpegBytes(c.file, 32);
        ImgState().jpegScaleNum = 1;
        ImgState().jpegScaleDenom = 1;
        ASSERT_TRUE(rgb.hasPixels) << c.name;
        ASSERT_TRUE(screen.hasPixels) << c.name;
        EXPECT_EQ(screen.code, rgb.code) << c.name;
        // Scaled sizes round up: at 3/8, 40 gives (120 + 7) / 8 = 15 and 24 gives (72 + 7) / 8 =
        // 9; at 5/8 they are 25 and 15.
        ASSERT_EQ(screen.width, (40 * c.scaleEighths + 7) / 8) << c.name;
        ASSERT_EQ(screen.height, (24 * c.scaleEighths + 7) / 8) << c.name;
        ASSERT_EQ(rgb.width, screen.width) << c.name;
        ASSERT_EQ(rgb.height, screen.height) << c.name;
        Bytes expected;
        // Each R, G, B triple becomes B, G, R followed by 0xFF.
        for (std::size_t i = 0; i < rgb.pixels.size(); i += 3) {
            expected.insert(expected.end(),
                            {rgb.pixels[i + 2], rgb.pixels[i + 1], rgb.pixels[i], 0xFF});
        }
        EXPECT_EQ(screen.pixels, expected) << c.name;
    }
}

TEST(JpegRead, EightBitGreyWeightsTheChannels) {
    const Bytes rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 90, 180, 30};
    JpegEncodeOptions o;
    // Maximum quality with RGB storage keeps the primaries at 0 and 255 after decoding.
    o.quality = 100;
    o.fileSpace = JCS_RGB; // stored as RGB, so the decoded values are exact
    const Bytes file = EncodeJpeg(4, 1, rgb, o);
    const Decoded colour = DecodeJpegBytes(file, 24);
    const Decoded grey = DecodeJpegBytes(file, 8);
    ASSERT_EQ(grey.code, IMG_ERR_NONE);
    ASSERT_EQ(grey.pixels.size(), 4u);
    for (int p = 0; p < 4; ++p) {
        const std::uint8_t* c = &colour.pixels[p * 3];
        EXPECT_EQ(grey.pixels[p], static_cast<int>(c[0] * 0.299 + c[2] * 0.114 + c[1] * 0.587));
    }
    EXPECT_EQ(Bytes(grey.pixels.begin(), grey.pixels.begin() + 3), (Bytes{76, 149, 29}));

    // Grey files come out straight.
    JpegEncodeOptions g;
    g.components = 1;
    g.inSpace = JCS_GRAYSCALE;
    const Bytes greyFile = EncodeJpeg(8, 8, Gradient(8, 8, 1), g);
    int components = 0;
    // A one-component file at depth 8 matches libjpeg byte for byte.
    EXPECT_EQ(DecodeJpegBytes(greyFile, 8).pixels, LibjpegSamples(greyFile, components));
}

TEST(JpegRead, DamagedFiles) {
    const Bytes good = EncodeJpeg(64, 48, Gradient(64, 48, 3));
    const Decoded whole = DecodeJpegBytes(good);
    ASSERT_EQ(whole.code, IMG_ERR_NONE);

    // Data that ends inside the scan: full size, no error, top rows intact.
    const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() * 2 / 3));
    // Only the first 8 rows, 64 * 3 * 8 bytes, are compared, since the rest of a file cut at two
    // thirds is not guaranteed to match.
    const Decoded truncated = DecodeJpegBytes(cut);
    EXPECT_EQ(truncated.code, IMG_ERR_NONE);
    ASSERT_TRUE(truncated.hasPixels);
    EXPECT_EQ(truncated.height, 48);
    EXPECT_TRUE(std::equal(whole.pixels.begin(), whole.pixels.begin() + 64 * 3 * 8,
                           truncated.pixels.begin()));

    // Empty input gives IMG_ERR_JPEGHDR and no pixels.
    EXPECT_EQ(DecodeJpegBytes({}).code, IMG_ERR_JPEGHDR);
    EXPECT_FALSE(DecodeJpegBytes({}).hasPixels);
    // A start marker followed by a segment that ends early gives the same header error.
    EXPECT_EQ(DecodeJpegBytes({0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3}).code, IMG_ERR_JPEGHDR);

    // A second frame header after the scan fails only when finishing: the
    // picture is all there, with the read error.
    Bytes extraFrame(good.begin(), good.end() - 2);
    // Finds the first baseline frame marker FF C0. Zero serves as "not found", since offset 0
    // holds the start-of-image marker.
    const std::size_t sof = [&] {
        for (std::size_t i = 0; i + 1 < good.size(); ++i) {
            if (good[i] == 0xFF && good[i + 1] == 0xC0) {
                return i;
            }
        }
        return std::size_t{0};
    }();
    ASSERT_NE(sof, 0u);
    // The big-endian length counts its own two bytes but not the marker, so adding 2 copies the
    // whole segment.
    const std::size_t sofLength = (good[sof + 2] << 8 | good[sof + 3]) + 2;
    extraFrame.insert(extraFrame.end(), good.begin() + sof, good.begin() + sof + sofLength);
    // The good file loses its final end marker and gets the copied frame header and a new end
    // marker appended, so the extra frame follows the scan.
    extraFrame.insert(extraFrame.end(), {0xFF, 0xD9});
    const Decoded late = DecodeJpegBytes(extraFrame);
    EXPECT_EQ(late.code, IMG_ERR_READ);
    ASSERT_TRUE(late.hasPixels);
    EXPECT_EQ(late.pixels, whole.pixels);

    // A frame claiming 65000 x 65000 pixels is refused before decoding.
    Bytes huge = good;
    // The height sits at offsets 5–6 and the width at 7–8 past the marker; 0xFD, 0xE8 is 253 * 256
    // + 232 = 65000.
    huge[sof + 5] = huge[sof + 7] = 0xFD;
    huge[sof + 6] = huge[sof + 8] = 0xE8;
    EXPECT_EQ(DecodeJpegBytes(huge).code, IMG_ERR_NOMEM);

    // The check before decoding refuses exactly these and passes the rest,
    // whose trouble lies in the rows.
    JpegEncodeOptions progressive;
    progressive.progressive = true;
    const Bytes layered = EncodeJpeg(64, 48, Gradient(64, 48, 3), progressive);
    // Everything before the frame header.
    const Bytes headerOnly(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(sof));
    for (const auto& [name, file] : {std::pair{"good", good},
                                     {"progressive", layered},
                                     {"truncated", cut},
                                     {"empty", Bytes{}},
                                     {"no frame", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3}},
                                     {"ends before the frame", headerOnly},
                                     {"second frame", extraFrame},
                                     {"huge", huge}}) {
        // Each file's check result must match its own decode: an error code when refused, or the
        // same size when a picture comes back.
        ExpectCheckAgrees(file, true, DecodeJpegBytes(file), name);
    }
}

TEST(JpegRead, TwoComponentsAreRefused) {
    JpegEncodeOptions o;
    o.components = 2;
    o.inSpace = JCS_UNKNOWN;
    const Bytes file = EncodeJpeg(8, 8, Gradient(8, 8, 2), o);
    const Decoded d = DecodeJpegBytes(file);
    // Unlike the four-component grey request, this refusal returns no picture at all.
    EXPECT_EQ(d.code, IMG_ERR_DEPTH);
    EXPECT_FALSE(d.hasPixels);
    ExpectCheckAgrees(file, true, d, "two components");
}

TEST(JpegRead, ArgumentsAndHandles) {
    const Bytes file = EncodeJpeg(8, 8, Gradient(8, 8, 3));
    int w = 0;
    int h = 0;
    // A null stream is refused with IMG_ERR_ARG.
    EXPECT_EQ(img_read_jpeg(nullptr, &w, &h, 24), nullptr);
    EXPECT_EQ(img_last_error(), IMG_ERR_ARG);
    ImgStream* stream = img_open_memory(file.data(), file.size());
    // Depth 16 is not accepted and also gives IMG_ERR_ARG.
    EXPECT_EQ(img_read_jpeg(stream, &w, &h, 16), nullptr);
    EXPECT_EQ(img_last_error(), IMG_ERR_ARG);
    img_close_read(stream);
    ImgStream forged;
    forged.headGuard = ImgStream::kHeadGuard;
    forged.tailGuard = ImgStream::kTailGuard;
    forged.kind = ImgStream::kFile;
    // A stream with the expected guard values and kind kFile, but not opened through the library,
    // is refused with IMG_ERR_HANDLE.
    EXPECT_EQ(img_read_jpeg(&forged, &w, &h, 24), nullptr);
    EXPECT_EQ(img_last_error(), IMG_ERR_HANDLE);
}
} // namespace
