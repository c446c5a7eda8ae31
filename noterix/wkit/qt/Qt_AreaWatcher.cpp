/*
 * Detects a notification area in two ways and reports when one appears. On X11 it opens a second
 * xcb connection, finds the root window of the display's screen, and interns the
 * _NET_SYSTEM_TRAY_Sn and MANAGER atoms. There, presence means the selection has an owner, and
 * appearance is a MANAGER client message on the root window. On the session bus, presence is the
 * StatusNotifierWatcher's IsStatusNotifierHostRegistered property, and each registration of the
 * watcher service starts a run of timed looks for the host. The Present queries work at any time,
 * but callbacks only come after Watch.
 */
#include "wkit/qt/Qt_AreaWatcher.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <string>
#include <xcb/xcb.h>

namespace wkit {

namespace {

// After a watcher appears, its host is looked for this often, this many times.
constexpr int hostLookMilliseconds = 100;
// There are fifty looks, 100 ms apart, and the first comes at once, so the last one comes about
// 4.9 seconds after the watcher registered.
constexpr int hostLooksAfterWatcher = 50;

const char* const watcherService = "org.kde.StatusNotifierWatcher";
const char* const watcherPath = "/StatusNotifierWatcher";

// Returns the atom for name, or 0 when the request fails. only_if_exists is 0, so the atom is
// created if it is absent. xcb allocates the reply with malloc, hence std::free.
std::uint32_t Atom(xcb_connection_t* connection, const std::string& name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr);
    const std::uint32_t atom = reply != nullptr ? reply->atom : 0;
    std::free(reply);
    return atom;
}

} // namespace

Qt_AreaWatcher::Qt_AreaWatcher(std::function<void()> appeared) : appeared_(std::move(appeared)) {
    // On any platform other than xcb no connection is opened, so connection_ stays null and
    // XEmbedTrayPresent reports false.
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return;
    }
    int screenNumber = 0;
    // With no display name, xcb_connect uses DISPLAY and sets screenNumber from it.
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_) != 0) {
        // On failure xcb_connect returns a connection in an error state rather than null, and that
        // connection still has to be disconnected.
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // Steps to the display's screen. The rem check stops a screen number beyond the list from
    // walking off its end.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    root_ = screens.data != nullptr ? screens.data->root : 0;
    // The tray selection is per screen: screen 0 uses _NET_SYSTEM_TRAY_S0.
    selection_ = Atom(connection_, "_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber));
    manager_ = Atom(connection_, "MANAGER");
}

// The notifier goes first, while the descriptor it watches is still open.
Qt_AreaWatcher::~Qt_AreaWatcher() {
    xEvents_.reset();
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

bool Qt_AreaWatcher::XEmbedTrayPresent() const {
    if (connection_ == nullptr || selection_ == 0) {
        return false;
    }
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, selection_), nullptr);
    const bool owned = reply != nullptr && reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    return owned;
}

bool Qt_AreaWatcher::StatusNotifierHostPresent() const {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // No bus, or no registered watcher, counts as no host, and the watcher is only asked for its
    // property once it is known to exist.
    if (!bus.isConnected() || bus.interface() == nullptr ||
        !bus.interface()->isServiceRegistered(QString::fromLatin1(watcherService))) {
        return false;
    }
    QDBusInterface watcher(QString::fromLatin1(watcherService), QString::fromLatin1(watcherPath),
                           QStringLiteral("org.kde.StatusNotifierWatcher"), bus);
    // A missing or non-bool property reads as false.
    return watcher.property("IsStatusNotifierHostRegistered").toBool();
}

void Qt_AreaWatcher::Watch() {
    // A second call would add a second notifier and a second bus watcher, so it is ignored.
    if (watching_) {
        return;
    }
    watching_ = true;
    if (connection_ != nullptr && root_ != 0) {
        // Trays announce themselves to the root window's structure listeners.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // X event masks are kept per client, so this changes only this connection's interest in
        // the root window, not the toolkit's.
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
        xEvents_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_),
                                                     QSocketNotifier::Read);
        connect(xEvents_.get(), &QSocketNotifier::activated, this, [this] { XEventsArrived(); });
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        busWatcher_ = std::make_unique<QDBusServiceWatcher>(
            QString::fromLatin1(watcherService), bus, QDBusServiceWatcher::WatchForRegistration);
        connect(busWatcher_.get(), &QDBusServiceWatcher::serviceRegistered, this, [this] {
            hostLooks_ = 0;
            HostChanged();
        });
    }
}

void Qt_AreaWatcher::XEventsArrived() {
    bool appeared = false;
    // Drains every queued event, because one readable signal can cover several. Each event is
    // freed, whether it matched or not.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The high bit marks an event sent by another client, which is how tray MANAGER messages
        // arrive, so it is masked off.
        if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            appeared =
                appeared || (message->type == manager_ && message->data.data32[1] == selection_);
        }
        std::free(event);
    }
    if (appeared) {
        appeared_();
    }
}

// Calls back at once if the host is there. Otherwise it retries until hostLooks_ reaches
// hostLooksAfterWatcher. The timer's context is this object, so pending looks stop when it is
// destroyed.
void Qt_AreaWatcher::HostChanged() {
    if (StatusNotifierHostPresent()) {
        appeared_();
    } else if (++hostLooks_ < hostLooksAfterWatcher) {
        // The panel registers its host a moment after its watcher.
        QTimer::singleShot(hostLookMilliseconds, this, [this] { HostChanged(); });
    }
}

} // namespace wkit
