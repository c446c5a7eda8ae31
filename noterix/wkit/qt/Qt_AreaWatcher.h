#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QDBusServiceWatcher;
class QSocketNotifier;
struct xcb_connection_t;

namespace wkit {

// Tells whether a notification area is there, and calls back when one
// appears: an XEmbed tray taking its selection (the MANAGER message on the
// root window, on a connection of our own so that the toolkit's root-window
// events stay as they are) or a StatusNotifierItem host registering with the
// watcher on the session bus. Nothing polls: both are events.
class Qt_AreaWatcher : public QObject {
public:
    explicit Qt_AreaWatcher(std::function<void()> appeared);
    ~Qt_AreaWatcher() override;

    // A tray owns the XEmbed selection, or a StatusNotifierItem host is
    // registered.
    bool XEmbedTrayPresent() const;
    bool StatusNotifierHostPresent() const;
    bool Present() const { return XEmbedTrayPresent() || StatusNotifierHostPresent(); }

    // Starts listening (once); the callback runs whenever an area appears.
    void Watch();

private:
    void XEventsArrived();
    void HostChanged();

    std::function<void()> appeared_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t selection_ = 0; // the _NET_SYSTEM_TRAY_Sn atom
    std::uint32_t manager_ = 0;   // the MANAGER atom
    std::unique_ptr<QSocketNotifier> xEvents_;
    std::unique_ptr<QDBusServiceWatcher> busWatcher_;
    bool watching_ = false;
    int hostLooks_ = 0;
};

} // namespace wkit
