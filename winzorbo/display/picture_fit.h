#pragma once

// Where the game's fixed-size picture lands in a window of any size: as
// large as fits with its shape kept, centred, the rest black.
struct PictureFit {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PictureFit&) const = default;
};

// Sharp: the largest whole-number multiple that fits, so every pixel of the
// picture is a square of whole window pixels; a window smaller than the
// picture shrinks it all the same. Smooth: the largest size that fits,
// whole or not.
PictureFit fit_picture(int window_width, int window_height, int picture_width, int picture_height,
                       bool smooth);

// The window rectangle that shows the picture's rectangle (x, y, width,
// height), widened by a window pixel each way and kept inside the picture.
PictureFit window_area_of(const PictureFit& fit, int picture_width, int picture_height, int x,
                          int y, int width, int height);
