/*
 * Watches an X server's root window from outside. It reads pixels to tell when the middle of the
 * screen stops being black and how bright it is, and it counts frames from the damage extension's
 * notify events on the root. The constructor sets up the connection, the root's size and a damage
 * object. damageEvent stays -1 unless every step succeeded, which is what Ready checks before any
 * other call. FrameTimes throws away damage and events queued before it starts. WholeScreenFrameMs
 * draws over the root itself, so it changes what the pixel reads see.
 */
#include "SaverOnScreen.h"

#include <xcb/damage.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
// Drawing closer together than this belongs to one frame; frames at 60 a
// second are 16 ms apart.
constexpr auto FRAME_GAP = std::chrono::milliseconds(6);
// WaitForPicture sleeps this long between reads of the middle pixel.
constexpr auto POLL_STEP = std::chrono::milliseconds(2);
// A colour channel at or below this counts as black; one channel above it is enough to count as
// lit.
constexpr std::uint8_t DARK = 16;
// The square MiddleBrightness reads: small enough to read every few
// milliseconds, large enough that a photo's noise averages out.
constexpr int MIDDLE_SIDE = 32;
// Each pixel is read as four bytes, and only the first three are used as the colour.
constexpr int BYTES_PER_PIXEL = 4;
} // namespace

ScreenWatch::ScreenWatch(const std::string& display) {
    connection = xcb_connect(display.c_str(), nullptr);
    // On a connection error, damageEvent stays -1, so Ready reports false; the destructor still
    // disconnects.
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
    // The damage version is negotiated before any other damage request; the reply itself is not
    // needed.
    std::free(xcb_damage_query_version_reply(
        connection,
        xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    // NON_EMPTY sends one notify when the damage goes from empty to non-empty, so each notify has
    // to be followed by a subtract to get the next.
    damage = xcb_generate_id(connection);
    // Damage on the root takes in what every window on it draws.
    xcb_damage_create(connection, damage, root, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(connection);
    // A damage notify's response type is the extension's first event plus XCB_DAMAGE_NOTIFY, for
    // example 90 + 0 = 90.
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
        // One pixel at the centre, (960, 540) on a 1920x1080 screen, read through every plane.
        xcb_get_image_reply_t* reply =
            xcb_get_image_reply(connection,
                                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root,
                                              static_cast<std::int16_t>(width / 2),
                                              static_cast<std::int16_t>(height / 2), 1, 1, ~0U),
                                nullptr);
        bool lit = false;
        // A missing or short reply leaves lit false, so the loop keeps waiting until the deadline.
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

// Reads a 32x32 square starting at (944, 524) on 1920x1080, so the square is centred.
double ScreenWatch::MiddleBrightness() {
    xcb_get_image_reply_t* reply =
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root,
                                          static_cast<std::int16_t>((width - MIDDLE_SIDE) / 2),
                                          static_cast<std::int16_t>((height - MIDDLE_SIDE) / 2),
                                          MIDDLE_SIDE, MIDDLE_SIDE, ~0U),
                            nullptr);
    double brightness = -1;
    constexpr int PIXELS = MIDDLE_SIDE * MIDDLE_SIDE;
    if (reply != nullptr && xcb_get_image_data_length(reply) >= PIXELS * BYTES_PER_PIXEL) {
        const std::uint8_t* pixel = xcb_get_image_data(reply);
        long sum = 0;
        for (int i = 0; i < PIXELS; ++i, pixel += BYTES_PER_PIXEL) {
            sum += pixel[0] + pixel[1] + pixel[2];
        }
        // The sum covers 3 x 1024 channel values, so the result is between 0 and 255.
        brightness = static_cast<double>(sum) / (3.0 * PIXELS);
    }
    std::free(reply);
    return brightness;
}

double ScreenWatch::WholeScreenFrameMs() {
    constexpr int TRIES = 20;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, root, 0, nullptr);
    // The maximum request length is given in 4-byte units, so it is multiplied by 4 to get bytes.
    // With 65535 units, the limit is 262140 bytes, and (262140 - 64) / 7680 gives 34 rows per put
    // at 1920 wide.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(xcb_get_maximum_request_length(connection)) * 4;
    const std::uint64_t rowBytes = static_cast<std::uint64_t>(width) * BYTES_PER_PIXEL;
    const int rowsAtOnce = static_cast<int>(std::max<std::uint64_t>(1, (limit - 64) / rowBytes));
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::uint64_t>(height));
    double best = 1e9;
    for (int attempt = 0; attempt < TRIES; ++attempt) {
        // Each attempt uses a different grey (0, 8, ... 152), so that every put really changes the
        // screen.
        std::fill(pixels.begin(), pixels.end(), static_cast<std::uint8_t>(attempt * 8));
        const auto start = Clock::now();
        for (int top = 0; top < height; top += rowsAtOnce) {
            const int rows = std::min(rowsAtOnce, height - top);
            xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, gc,
                          static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows), 0,
                          static_cast<std::int16_t>(top), 0, screen->root_depth,
                          static_cast<std::uint32_t>(rowBytes * static_cast<std::uint64_t>(rows)),
                          pixels.data() + rowBytes * static_cast<std::uint64_t>(top));
        }
        // The reply comes once the server has drawn all of it.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        best =
            std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    // The flush sends the free, since nothing else waits for a reply after it.
    xcb_free_gc(connection, gc);
    xcb_flush(connection);
    return best;
}

int ScreenWatch::CountFrames(std::chrono::milliseconds time) {
    return static_cast<int>(FrameTimes(time).size());
}

std::vector<Clock::time_point> ScreenWatch::FrameTimes(std::chrono::milliseconds time) {
    // What was drawn before counts for nothing.
    xcb_damage_subtract(connection, damage, XCB_NONE, XCB_NONE);
    xcb_flush(connection);
    // Drains queued events, including notifies for damage from before this call.
    while (xcb_generic_event_t* stale = xcb_poll_for_event(connection)) {
        std::free(stale);
    }
    const auto end = Clock::now() + time;
    std::vector<Clock::time_point> frames;
    // The epoch time point makes the first notify always start a frame.
    auto lastDrawing = Clock::time_point{};
    pollfd waiter{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (Clock::now() < end) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        // At least 1 ms, so that a remainder under a millisecond does not turn into a busy loop of
        // zero timeouts.
        poll(&waiter, 1, static_cast<int>(std::max<long long>(1, left)));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            // The high bit only marks an event that came from SendEvent, so it is masked off.
            if ((event->response_type & 0x7F) == damageEvent) {
                const auto now = Clock::now();
                // The gap is measured from the latest notify. Notifies at 0, 4 and 9 ms make one
                // frame; a notify at 30 ms starts the next.
                if (now - lastDrawing > FRAME_GAP) {
                    frames.push_back(now);
                }
                lastDrawing = now;
                // Subtracting empties the damage, which rearms the NON_EMPTY notify for the next
                // drawing.
                xcb_damage_subtract(connection, damage, XCB_NONE, XCB_NONE);
                xcb_flush(connection);
            }
            std::free(event);
        }
    }
    return frames;
}
