#pragma once

#include "wkit/ApplicationBackend.h"

#include "wkit/qt/Qt_AreaWatcher.h"

#include <QMenu>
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

    bool SetIcon(std::uint16_t iconId, const plat::String& toolTip) override;
    void RemoveIcon() override;
    bool IconAdded() const override { return tray_ != nullptr && tray_->isVisible(); }
    Rect NotificationArea() const override;
    void SetMenu(MenuBuilder build, MenuChoice chosen) override;

    // Lets the icon go at once (before the toolkit goes).
    void Destroy() {
        tray_.reset();
        exported_.reset();
        areas_.reset();
    }
    void RefreshMenu() override { RefillMenu(); }
    // The icon pictures of the program's icon templates.
    static bool IconPixmap(std::uint16_t iconId, QIcon& out);

private:
    void Activated(QSystemTrayIcon::ActivationReason reason);
    // Makes the toolkit's icon once a notification area is there. Not
    // before: the toolkit decides between StatusNotifierItem and XEmbed
    // when it first looks, and never again.
    void Show();
    void RefillMenu();

    Application* application_ = nullptr;
    std::unique_ptr<QSystemTrayIcon> tray_;
    std::unique_ptr<Qt_AreaWatcher> areas_;
    // The menu a StatusNotifierItem host shows (exported through DBusMenu).
    std::unique_ptr<QMenu> exported_;
    MenuBuilder buildMenu_;
    MenuChoice menuChosen_;
    bool wanted_ = false;
    std::uint16_t iconId_ = 0;
    plat::String toolTip_;
};

} // namespace wkit
