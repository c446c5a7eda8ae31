/*
 * Collects monitor rectangles from three sources and reduces them to the monitors the saver
 * covers. SaverMonitors first lists the primary screen's desktop from the toolkit, then adds RandR
 * 1.5 monitors and active Xinerama heads from the X server. DistinctMonitors merges duplicates,
 * drops wholes that their parts tile and mirrors inside larger monitors. Each result is matched to
 * a toolkit screen, one primary is ensured, and screens outside that desktop are appended as they
 * are.
 */
#include "platform/Monitors.h"

#include "platform/X11Connection.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xinerama.h>

namespace {
// RandR learnt to report monitors (rather than outputs) in this version.
constexpr std::uint32_t kRandrMajor = 1;
// A server answering below 1.5 has no get_monitors request, so AddRandrMonitors gives up rather
// than send one.
constexpr std::uint32_t kRandrMonitorsMinor = 5;

// XCB replies are allocated with malloc and must be released with free, which this deleter does
// when a ReplyPtr goes out of scope.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// The root window of the screen the display name picks.
xcb_window_t DefaultRoot(xcb_connection_t* connection) {
    char* host = nullptr;
    int display = 0;
    int number = 0;
    // A null name makes xcb parse the DISPLAY variable; when that fails, screen 0 is assumed.
    if (xcb_parse_display(nullptr, &host, &display, &number) == 0) {
        number = 0;
    }
    std::free(host);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Walks the setup's roots to the numbered screen; a number past the last root yields XCB_NONE,
    // and SaverMonitors then skips RandR.
    for (int i = 0; screens.rem > 0; xcb_screen_next(&screens), ++i) {
        if (i == number) {
            return screens.data->root;
        }
    }
    return XCB_NONE;
}

void AddRandrMonitors(xcb_connection_t* connection, xcb_window_t root,
                      std::vector<MonitorRect>& reported) {
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, &xcb_randr_id);
    if (extension == nullptr || extension->present == 0) {
        return;
    }
    const ReplyPtr<xcb_randr_query_version_reply_t> version(xcb_randr_query_version_reply(
        connection, xcb_randr_query_version(connection, kRandrMajor, kRandrMonitorsMinor),
        nullptr));
    // A missing reply and a reply below 1.5 are handled alike: no monitors are added.
    if (!version || version->major_version < kRandrMajor ||
        (version->major_version == kRandrMajor && version->minor_version < kRandrMonitorsMinor)) {
        return;
    }
    // The third argument asks for active monitors only, so disabled outputs are not reported.
    const ReplyPtr<xcb_randr_get_monitors_reply_t> monitors(xcb_randr_get_monitors_reply(
        connection, xcb_randr_get_monitors(connection, root, 1), nullptr));
    if (!monitors) {
        return;
    }
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem > 0;
         xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t& info = *it.data;
        // Monitors of zero width or height are left out, here and for Xinerama heads.
        if (info.width > 0 && info.height > 0) {
            reported.push_back({QRect(info.x, info.y, info.width, info.height), info.primary != 0});
        }
    }
}

void AddXineramaHeads(xcb_connection_t* connection, std::vector<MonitorRect>& reported) {
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, &xcb_xinerama_id);
    if (extension == nullptr || extension->present == 0) {
        return;
    }
    const ReplyPtr<xcb_xinerama_is_active_reply_t> active(
        xcb_xinerama_is_active_reply(connection, xcb_xinerama_is_active(connection), nullptr));
    if (!active || active->state == 0) {
        return;
    }
    const ReplyPtr<xcb_xinerama_query_screens_reply_t> heads(xcb_xinerama_query_screens_reply(
        connection, xcb_xinerama_query_screens(connection), nullptr));
    if (!heads) {
        return;
    }
    for (auto it = xcb_xinerama_query_screens_screen_info_iterator(heads.get()); it.rem > 0;
         xcb_xinerama_screen_info_next(&it)) {
        const xcb_xinerama_screen_info_t& head = *it.data;
        if (head.width > 0 && head.height > 0) {
            // Xinerama has no notion of a primary head, so every head is reported as not primary.
            reported.push_back({QRect(head.x_org, head.y_org, head.width, head.height), false});
        }
    }
}
} // namespace

std::vector<MonitorRect> DistinctMonitors(const std::vector<MonitorRect>& reported) {
    std::vector<MonitorRect> distinct;
    for (const MonitorRect& monitor : reported) {
        if (monitor.rect.isEmpty()) {
            continue;
        }
        auto same = std::find_if(distinct.begin(), distinct.end(),
                                 [&](const MonitorRect& m) { return m.rect == monitor.rect; });
        if (same == distinct.end()) {
            distinct.push_back(monitor);
        } else {
            // A rectangle reported twice keeps its first entry and is primary if any copy was.
            same->primary = same->primary || monitor.primary;
        }
    }
    // A rectangle its smaller ones tile completely is the whole of a screen
    // split into monitors, not a monitor of its own.
    const auto tiled = [&](const MonitorRect& whole) {
        QRegion parts;
        for (const MonitorRect& part : distinct) {
            if (part.rect != whole.rect && whole.rect.contains(part.rect)) {
                parts += part.rect;
            }
        }
        // A 3840x1080 screen reported beside two 1920x1080 halves is tiled and dropped; with only
        // one half reported the region differs, so the whole stays and the half is later dropped
        // as lying inside it.
        return !parts.isEmpty() && parts == QRegion(whole.rect);
    };
    std::vector<MonitorRect> monitors;
    for (const MonitorRect& monitor : distinct) {
        if (!tiled(monitor)) {
            monitors.push_back(monitor);
        }
    }
    // A mirror inside a larger monitor is covered with it.
    std::vector<MonitorRect> outermost;
    for (const MonitorRect& monitor : monitors) {
        const bool inside =
            std::any_of(monitors.begin(), monitors.end(), [&](const MonitorRect& other) {
                return other.rect != monitor.rect && other.rect.contains(monitor.rect);
            });
        if (!inside) {
            outermost.push_back(monitor);
        }
    }
    // Only rectangles that survived the tiling test pass their primary flag on, so a flag on a
    // dropped whole is lost here.
    for (MonitorRect& monitor : outermost) {
        for (const MonitorRect& inner : monitors) {
            if (inner.primary && monitor.rect.contains(inner.rect)) {
                monitor.primary = true;
            }
        }
    }
    // Only the first of several primaries stays one.
    bool seen = false;
    // The order of reporting decides which primary wins: toolkit screens first, then RandR, then
    // Xinerama.
    for (MonitorRect& monitor : outermost) {
        monitor.primary = monitor.primary && !seen;
        seen = seen || monitor.primary;
    }
    return outermost;
}

std::vector<SaverMonitor> SaverMonitors() {
    QScreen* primaryScreen = QGuiApplication::primaryScreen();
    if (primaryScreen == nullptr) {
        return {};
    }
    // The toolkit's screens of the primary one's desktop, refined by what
    // the server says about the same desktop.
    const QList<QScreen*> siblings = primaryScreen->virtualSiblings();
    std::vector<MonitorRect> reported;
    for (QScreen* screen : siblings) {
        // Toolkit screens carry no primary flag; the server's sources supply it.
        reported.push_back({screen->geometry(), false});
    }
    if (xcb_connection_t* connection = X11Connection()) {
        if (const xcb_window_t root = DefaultRoot(connection); root != XCB_NONE) {
            AddRandrMonitors(connection, root, reported);
        }
        AddXineramaHeads(connection, reported);
    }
    std::vector<SaverMonitor> monitors;
    for (const MonitorRect& monitor : DistinctMonitors(reported)) {
        // The last sibling whose geometry holds the monitor's centre owns it; a centre outside all
        // of them falls back to the primary screen.
        QScreen* owner = primaryScreen;
        for (QScreen* screen : siblings) {
            if (screen->geometry().contains(monitor.rect.center())) {
                owner = screen;
            }
        }
        monitors.push_back({monitor.rect, owner, monitor.primary});
    }
    const bool anyPrimary = std::any_of(monitors.begin(), monitors.end(),
                                        [](const SaverMonitor& m) { return m.primary; });
    // Without a server primary, the monitor holding the primary screen's top-left corner is
    // chosen, else the first monitor.
    if (!anyPrimary && !monitors.empty()) {
        const QPoint corner = primaryScreen->geometry().topLeft();
        auto chosen = std::find_if(monitors.begin(), monitors.end(),
                                   [&](const SaverMonitor& m) { return m.rect.contains(corner); });
        (chosen != monitors.end() ? *chosen : monitors.front()).primary = true;
    }
    // The screens of the display's other X screens, each a desktop of its own.
    for (QScreen* screen : QGuiApplication::screens()) {
        // Screens of other X screens are neither merged nor filtered, and are never primary.
        if (!siblings.contains(screen)) {
            monitors.push_back({screen->geometry(), screen, false});
        }
    }
    return monitors;
}
