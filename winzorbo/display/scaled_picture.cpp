#include "display/scaled_picture.h"

#include "display/picture_fit.h"
#include "display/x_lock.h"

#include <algorithm>
#include <allegro.h>
// Allegro's own X11 internals: the connection, its lock, the window, the
// converted picture and the hook through which every window update goes.
#include <X11/extensions/Xrender.h>
#include <allegro/platform/aintunix.h>
#include <xalleg.h>

namespace {
struct Presenter {
    bool running = false;
    bool smooth = false;
    void (*allegro_redraw)(int, int, int, int) = nullptr;
    Pixmap copy = 0;            // the picture as Allegro last converted it
    Picture copy_picture = 0;   // ... scaled through its transform
    Picture window_picture = 0; // Allegro's drawing window
    int picture_width = 0;
    int picture_height = 0;
    int window_width = 0;
    int window_height = 0;
    PictureFit fit;
};

Presenter presenter;

// Where the filter reads beyond the copy's edge it finds the edge again, not
// black: the outermost pixels keep their colour when smoothed.
constexpr int edge_repeat = RepeatPad;

bool on_x11() {
    return system_driver && system_driver->id == SYSTEM_XWINDOWS && _xwin.display && _xwin.window &&
           _xwin.ximage && gfx_driver && gfx_driver->windowed;
}

void set_scale(const PictureFit& fit) {
    // The transform takes a window point to the copy's point.
    XTransform transform = {{
        {XDoubleToFixed(static_cast<double>(presenter.picture_width) / fit.width), 0, 0},
        {0, XDoubleToFixed(static_cast<double>(presenter.picture_height) / fit.height), 0},
        {0, 0, XDoubleToFixed(1)},
    }};
    XRenderSetPictureTransform(_xwin.display, presenter.copy_picture, &transform);
    // Nearest at a whole scale repeats each pixel exactly; below one, or when
    // asked, the filter blends.
    const char* filter = presenter.smooth ? FilterBilinear : FilterNearest;
    XRenderSetPictureFilter(_xwin.display, presenter.copy_picture, filter, nullptr, 0);
}

// Copies the picture's rectangle as Allegro converted it into our copy and
// scales it into the window.
void show_area(int x, int y, int width, int height) {
    int right = std::min(x + width, presenter.picture_width);
    int bottom = std::min(y + height, presenter.picture_height);
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (right <= x || bottom <= y || presenter.fit.width <= 0) {
        return;
    }
    width = right - x;
    height = bottom - y;
    GC gc = _xwin.gc;
#ifdef ALLEGRO_XWINDOWS_WITH_SHM
    if (_xwin.use_shm) {
        XShmPutImage(_xwin.display, presenter.copy, gc, _xwin.ximage, x, y, x, y,
                     static_cast<unsigned>(width), static_cast<unsigned>(height), False);
    } else
#endif
    {
        XPutImage(_xwin.display, presenter.copy, gc, _xwin.ximage, x, y, x, y,
                  static_cast<unsigned>(width), static_cast<unsigned>(height));
    }
    PictureFit area = window_area_of(presenter.fit, presenter.picture_width,
                                     presenter.picture_height, x, y, width, height);
    XRenderComposite(_xwin.display, PictOpSrc, presenter.copy_picture, None,
                     presenter.window_picture, area.x - presenter.fit.x, area.y - presenter.fit.y,
                     0, 0, area.x, area.y, static_cast<unsigned>(area.width),
                     static_cast<unsigned>(area.height));
}

// Allegro calls this for every change of its picture (drawing, palette) and
// for its window's exposures, with the lock held.
void redraw_scaled(int x, int y, int width, int height) {
    show_area(x, y, width, height);
}

void fill_bars() {
    const PictureFit& fit = presenter.fit;
    XRenderColor black = {0, 0, 0, 0xffff};
    auto fill = [&](int x, int y, int width, int height) {
        if (width > 0 && height > 0) {
            XRenderFillRectangle(_xwin.display, PictOpSrc, presenter.window_picture, &black, x, y,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height));
        }
    };
    fill(0, 0, presenter.window_width, fit.y);
    fill(0, fit.y + fit.height, presenter.window_width,
         presenter.window_height - fit.y - fit.height);
    fill(0, fit.y, fit.x, fit.height);
    fill(fit.x + fit.width, fit.y, presenter.window_width - fit.x - fit.width, fit.height);
}

void show_everything() {
    fill_bars();
    show_area(0, 0, presenter.picture_width, presenter.picture_height);
}
} // namespace

bool start_scaled_picture() {
    if (presenter.running || !on_x11()) {
        return presenter.running;
    }
    lock_allegro_x();
    int event_base = 0;
    int error_base = 0;
    XRenderPictFormat* format = nullptr;
    if (XRenderQueryExtension(_xwin.display, &event_base, &error_base)) {
        format = XRenderFindVisualFormat(_xwin.display, _xwin.visual);
    }
    if (!format) {
        unlock_allegro_x();
        return false;
    }
    presenter.picture_width = _xwin.ximage->width;
    presenter.picture_height = _xwin.ximage->height;
    presenter.copy = XCreatePixmap(
        _xwin.display, _xwin.window, static_cast<unsigned>(presenter.picture_width),
        static_cast<unsigned>(presenter.picture_height), static_cast<unsigned>(_xwin.window_depth));
    XRenderPictureAttributes repeat = {};
    repeat.repeat = edge_repeat;
    presenter.copy_picture =
        XRenderCreatePicture(_xwin.display, presenter.copy, format, CPRepeat, &repeat);
    presenter.window_picture =
        XRenderCreatePicture(_xwin.display, _xwin.window, format, 0, nullptr);
    presenter.allegro_redraw = _xwin_window_redrawer;
    _xwin_window_redrawer = redraw_scaled;
    presenter.running = true;
    presenter.window_width = presenter.picture_width;
    presenter.window_height = presenter.picture_height;
    presenter.fit =
        fit_picture(presenter.window_width, presenter.window_height, presenter.picture_width,
                    presenter.picture_height, presenter.smooth);
    set_scale(presenter.fit);
    show_everything();
    unlock_allegro_x();
    return true;
}

void stop_scaled_picture() {
    if (!presenter.running) {
        return;
    }
    lock_allegro_x();
    _xwin_window_redrawer = presenter.allegro_redraw;
    XRenderFreePicture(_xwin.display, presenter.window_picture);
    XRenderFreePicture(_xwin.display, presenter.copy_picture);
    XFreePixmap(_xwin.display, presenter.copy);
    XFlush(_xwin.display);
    unlock_allegro_x();
    bool smooth = presenter.smooth;
    presenter = Presenter{};
    presenter.smooth = smooth;
}

bool scaled_picture_running() {
    return presenter.running;
}

void place_scaled_picture(int window_width, int window_height) {
    if (!presenter.running) {
        return;
    }
    lock_allegro_x();
    presenter.window_width = window_width;
    presenter.window_height = window_height;
    // Allegro's drawing window is a child of the window the window manager
    // sizes; it follows, so the picture can reach every pixel.
    XResizeWindow(_xwin.display, _xwin.window, static_cast<unsigned>(std::max(window_width, 1)),
                  static_cast<unsigned>(std::max(window_height, 1)));
    presenter.fit = fit_picture(window_width, window_height, presenter.picture_width,
                                presenter.picture_height, presenter.smooth);
    set_scale(presenter.fit);
    show_everything();
    XFlush(_xwin.display);
    unlock_allegro_x();
}

void set_smooth_picture(bool smooth) {
    if (smooth == presenter.smooth) {
        return;
    }
    presenter.smooth = smooth;
    if (presenter.running) {
        place_scaled_picture(presenter.window_width, presenter.window_height);
    }
}

bool smooth_picture() {
    return presenter.smooth;
}
