/*
 * Works out where the fixed-size picture sits in a window, and which window rectangle shows a
 * given part of it. fit_picture gives the scaled, centred placement. window_area_of maps a picture
 * rectangle through such a fit, rounding outward.
 */
#include "display/picture_fit.h"

#include <algorithm>
#include <cstdint>

namespace {
// a * numerator / denominator without overflow for any window size.
int scaled(int a, int numerator, int denominator) {
    return static_cast<int>(static_cast<std::int64_t>(a) * numerator / denominator);
}

int scaled_up(int a, int numerator, int denominator) {
    std::int64_t product = static_cast<std::int64_t>(a) * numerator;
    // Rounds up: 3 * 5 / 2 gives 8, not 7.
    return static_cast<int>((product + denominator - 1) / denominator);
}
} // namespace

PictureFit fit_picture(int window_width, int window_height, int picture_width, int picture_height,
                       bool smooth) {
    PictureFit fit;
    if (window_width <= 0 || window_height <= 0 || picture_width <= 0 || picture_height <= 0) {
        return fit;
    }
    // A 1000×700 window and a 320×200 picture give min(3, 3) = 3, so sharp shows 960×600 at (20,
    // 50).
    int whole = std::min(window_width / picture_width, window_height / picture_height);
    if (!smooth && whole >= 1) {
        fit.width = whole * picture_width;
        fit.height = whole * picture_height;
    } else if (static_cast<std::int64_t>(window_width) * picture_height <=
               static_cast<std::int64_t>(window_height) * picture_width) {
        // The width decides: bars above and below.
        fit.width = window_width;
        fit.height = std::max(1, scaled(window_width, picture_height, picture_width));
    } else {
        // A 1000×500 window with a 320×200 picture, smooth, gives 800×500 at x 100.
        fit.height = window_height;
        fit.width = std::max(1, scaled(window_height, picture_width, picture_height));
    }
    fit.x = (window_width - fit.width) / 2;
    fit.y = (window_height - fit.height) / 2;
    return fit;
}

PictureFit window_area_of(const PictureFit& fit, int picture_width, int picture_height, int x,
                          int y, int width, int height) {
    if (picture_width <= 0 || picture_height <= 0) {
        return {};
    }
    // Left and top round down and right and bottom round up, so every window pixel the rectangle
    // touches is covered.
    int left = scaled(x, fit.width, picture_width);
    int top = scaled(y, fit.height, picture_height);
    int right = scaled_up(x + width, fit.width, picture_width);
    int bottom = scaled_up(y + height, fit.height, picture_height);
    // A filtered pixel reaches into its neighbours; a sharp one loses
    // nothing by the extra pixel.
    left = std::max(0, left - 1);
    top = std::max(0, top - 1);
    right = std::min(fit.width, right + 1);
    bottom = std::min(fit.height, bottom + 1);
    return {fit.x + left, fit.y + top, right - left, bottom - top};
}
