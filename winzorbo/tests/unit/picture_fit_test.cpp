/*
 * Checks how a 640 by 480 picture is placed in a window, how a changed part of the picture maps to
 * window pixels, and which keys toggle full screen. Each test walks a table of cases and names the
 * failing one with SCOPED_TRACE.
 */
#include "display/full_screen_keys.h"
#include "display/picture_fit.h"

#include <allegro.h>
#include <gtest/gtest.h>

namespace {
constexpr int picture_width = 640;
constexpr int picture_height = 480;

// A window size and whether any scale is allowed (smooth) or only whole-number scales, with the
// placement expected. For example, 1920 by 1080 sharp scales by 2 to 1280 by 960, placed at ((1920
// - 1280) / 2, (1080 - 960) / 2) = (320, 60). Smooth scales by 1080 / 480 = 2.25 to 1440 by 1080,
// placed at x 240.
struct FitCase {
    const char* name;
    int window_width;
    int window_height;
    bool smooth;
    PictureFit expected;
};

// The screens players have, windows of odd sizes, and windows smaller than
// the picture.
const FitCase fit_cases[] = {
    {"window as drawn", 640, 480, false, {0, 0, 640, 480}},
    {"1080p sharp: twice, bars all round", 1920, 1080, false, {320, 60, 1280, 960}},
    {"1080p smooth: the whole height", 1920, 1080, true, {240, 0, 1440, 1080}},
    {"1440p sharp: three times, bars beside", 2560, 1440, false, {320, 0, 1920, 1440}},
    {"4K sharp: four times", 3840, 2160, false, {640, 120, 2560, 1920}},
    {"4K smooth", 3840, 2160, true, {480, 0, 2880, 2160}},
    {"tall window: the width decides", 700, 1000, true, {0, 237, 700, 525}},
    {"tall window sharp", 700, 1000, false, {30, 260, 640, 480}},
    {"odd window sharp: centred, left bar the smaller", 1281, 961, false, {0, 0, 1280, 960}},
    {"smaller than the picture shrinks it", 320, 300, false, {0, 30, 320, 240}},
    {"smaller smooth alike", 320, 300, true, {0, 30, 320, 240}},
    {"no window", 0, 0, false, {0, 0, 0, 0}},
};

TEST(PictureFit, KeepsShapeAndCentres) {
    for (const FitCase& c : fit_cases) {
        SCOPED_TRACE(c.name);
        PictureFit fit =
            fit_picture(c.window_width, c.window_height, picture_width, picture_height, c.smooth);
        EXPECT_EQ(fit, c.expected);
        // The empty window gives an all-zero fit, which skips the shape and containment checks.
        if (fit.width > 0) {
            // The shape within a window pixel, the picture inside the window.
            EXPECT_LE(std::abs(fit.width * picture_height - fit.height * picture_width),
                      picture_width);
            EXPECT_GE(fit.x, 0);
            EXPECT_GE(fit.y, 0);
            EXPECT_LE(fit.x + fit.width, c.window_width);
            EXPECT_LE(fit.y + fit.height, c.window_height);
        }
    }
}

// A placement, a changed rectangle in picture pixels, and the window rectangle expected to cover
// it. For example, at 2.25 times from x 480, pixel 10 spans 502.5 to 504.75. Rounded out to whole
// pixels and widened by one each way, that is 501 to 506, so x is 501 and the width is 5.
struct AreaCase {
    const char* name;
    PictureFit fit;
    int x, y, width, height;
    PictureFit expected;
};

const AreaCase area_cases[] = {
    // One pixel more each way, held inside the picture's place.
    {"whole picture twice", {320, 60, 1280, 960}, 0, 0, 640, 480, {320, 60, 1280, 960}},
    {"left view four times", {640, 120, 2560, 1920}, 0, 0, 300, 480, {640, 120, 1201, 1920}},
    {"one pixel in the middle twice", {320, 60, 1280, 960}, 100, 50, 1, 1, {519, 159, 4, 4}},
    {"a pixel at 2.25 times", {480, 0, 1440, 1080}, 10, 10, 1, 1, {501, 21, 5, 5}},
    {"the last corner at 2.25 times", {240, 0, 1440, 1080}, 639, 479, 1, 1, {1676, 1076, 4, 4}},
    {"shrunk to half", {0, 30, 320, 240}, 0, 0, 2, 2, {0, 30, 2, 2}},
};

TEST(PictureFit, AreaOfAChangeCoversItsScaledPixels) {
    for (const AreaCase& c : area_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(window_area_of(c.fit, picture_width, picture_height, c.x, c.y, c.width, c.height),
                  c.expected);
    }
}

TEST(FullScreenKeys, AltEnterAndF11AloneToggle) {
    struct KeyCase {
        int scancode;
        bool alt;
        bool toggles;
    };
    const KeyCase cases[] = {
        {KEY_F11, false, true},      {KEY_F11, true, true},     {KEY_ENTER, true, true},
        {KEY_ENTER_PAD, true, true}, {KEY_ENTER, false, false}, {KEY_ENTER_PAD, false, false},
        {KEY_SPACE, true, false},    {KEY_F10, false, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.scancode);
        // The key value uses Allegro's readkey layout, with the scancode in the high byte, so the
        // character byte is zero here.
        EXPECT_EQ(is_full_screen_key(c.scancode << 8, c.alt), c.toggles);
    }
}
} // namespace
