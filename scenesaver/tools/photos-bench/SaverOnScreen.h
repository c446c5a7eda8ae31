#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A private X server's screen watched from outside, as a person would see
// it: when a picture first shows, and how many frames reach the screen.
class ScreenWatch {
public:
    explicit ScreenWatch(const std::string& display);
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    // Connected, with the damage extension to count frames by.
    bool Ready() const { return damageEvent >= 0; }
    // Waits until the middle of the screen is not black; false on timeout.
    bool WaitForPicture(std::chrono::milliseconds timeout);
    // The mean brightness (0 to 255, the mean of red, green and blue) of a
    // square in the middle of the screen; negative when it cannot be read.
    double MiddleBrightness();
    // The frames that reach the screen in the time: bursts of drawing, each
    // burst ending when the screen stays unchanged for a few milliseconds.
    int CountFrames(std::chrono::milliseconds time);
    // The best time of a few for one whole screen of pixels sent to the X
    // server and drawn on the root window: what any frame that changes the
    // whole screen costs at the least, whoever draws it.
    double WholeScreenFrameMs();
    // When each of those frames began to reach the screen.
    std::vector<std::chrono::steady_clock::time_point> FrameTimes(std::chrono::milliseconds time);

private:
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    int width = 0;
    int height = 0;
    std::uint32_t damage = 0;
    int damageEvent = -1;
};
