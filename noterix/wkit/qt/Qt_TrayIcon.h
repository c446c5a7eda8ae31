#pragma once

#include "wkit/ApplicationBackend.h"

#include <QSystemTrayIcon>
#include <memory>

class QIcon;

namespace wkit {

// The notification-area icon on QSystemTrayIcon; its activations reach the
// application from the loop.
class Qt_TrayIcon : public TrayIconImp {
public:
    ~Qt_TrayIcon() override;
    // The application its activations go to.
    void Attach(Application& application) { application_ = &application; }

    bool WaitForNotificationArea(std::uint32_t milliseconds) override;
    bool SetIcon(std::uint16_t iconId, const plat::String& toolTip) override;
    void RemoveIcon() override;
    bool IconAdded() const override { return tray_ != nullptr; }
    Rect NotificationArea() const override;

    // Lets the icon go at once (before the toolkit goes).
    void Destroy() { tray_.reset(); }
    // Ends a wait for the notification area (the program is asked to end).
    void StopWaiting() { stopWaiting_ = true; }
    // The icon pictures of the program's icon templates.
    static bool IconPixmap(std::uint16_t iconId, QIcon& out);

private:
    void Activated(QSystemTrayIcon::ActivationReason reason);

    Application* application_ = nullptr;
    std::unique_ptr<QSystemTrayIcon> tray_;
    bool stopWaiting_ = false;
};

} // namespace wkit
