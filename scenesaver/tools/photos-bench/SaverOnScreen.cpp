#include "SaverOnScreen.h"

#include <xcb/damage.h>

#include <poll.h>

#include <cstdlib>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;
// Drawing closer together than this belongs to one frame; frames at 60 a
// second are 16 ms apart.
constexpr auto FRAME_GAP = std::chrono::milliseconds(6);
constexpr auto POLL_STEP = std::chrono::milliseconds(2);
constexpr std::uint8_t DARK = 16;
} // namespace

ScreenWatch::ScreenWatch(const std::string& display) {
    connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        return;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    root = screen->root;
    width = screen->width_in_pixels;
    height = screen->height_in_pixels;
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, &xcb_damage_id);
    if (extension == nullptr || extension->present == 0) {
        return;
    }
    std::free(xcb_damage_query_version_reply(
        connection,
        xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    damage = xcb_generate_id(connection);
    // Damage on the root takes in what every window on it draws.
    xcb_damage_create(connection, damage, root, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(connection);
    damageEvent = extension->first_event + XCB_DAMAGE_NOTIFY;
}

ScreenWatch::~ScreenWatch() {
    if (connection != nullptr) {
        xcb_disconnect(connection);
    }
}

bool ScreenWatch::WaitForPicture(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        xcb_get_image_reply_t* reply =
            xcb_get_image_reply(connection,
                                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root,
                                              static_cast<std::int16_t>(width / 2),
                                              static_cast<std::int16_t>(height / 2), 1, 1, ~0U),
                                nullptr);
        bool lit = false;
        if (reply != nullptr && xcb_get_image_data_length(reply) >= 4) {
            const std::uint8_t* pixel = xcb_get_image_data(reply);
            lit = pixel[0] > DARK || pixel[1] > DARK || pixel[2] > DARK;
        }
        std::free(reply);
        if (lit) {
            return true;
        }
        std::this_thread::sleep_for(POLL_STEP);
    }
    return false;
}

int ScreenWatch::CountFrames(std::chrono::milliseconds time) {
    // What was drawn before counts for nothing.
    xcb_damage_subtract(connection, damage, XCB_NONE, XCB_NONE);
    xcb_flush(connection);
    while (xcb_generic_event_t* stale = xcb_poll_for_event(connection)) {
        std::free(stale);
    }
    const auto end = Clock::now() + time;
    int frames = 0;
    auto lastDrawing = Clock::time_point{};
    pollfd waiter{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (Clock::now() < end) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        poll(&waiter, 1, static_cast<int>(std::max<long long>(1, left)));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7F) == damageEvent) {
                const auto now = Clock::now();
                if (now - lastDrawing > FRAME_GAP) {
                    ++frames;
                }
                lastDrawing = now;
                xcb_damage_subtract(connection, damage, XCB_NONE, XCB_NONE);
                xcb_flush(connection);
            }
            std::free(event);
        }
    }
    return frames;
}
