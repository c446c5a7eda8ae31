#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <optional>
#include <string>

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
    // The frames that reach the screen in the time: bursts of drawing, each
    // burst ending when the screen stays unchanged for a few milliseconds.
    int CountFrames(std::chrono::milliseconds time);

private:
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    int width = 0;
    int height = 0;
    std::uint32_t damage = 0;
    int damageEvent = -1;
};
