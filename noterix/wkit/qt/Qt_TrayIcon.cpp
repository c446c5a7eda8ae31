#include "wkit/qt/Qt_TrayIcon.h"

#include "wkit/Application.h"
#include "wkit/Desktop.h"
#include "wkit/qt/QtText.h"

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QPixmap>
#include <QTimer>

namespace wkit {

namespace {

// The toolkit announces no tray's arrival: look this often while waiting.
constexpr int lookForTrayMilliseconds = 500;
// Where the icon's place is unknown: a strip at the work area's bottom right.
constexpr std::int32_t guessedAreaWidth = 150;
constexpr std::int32_t guessedAreaHeight = 30;

} // namespace

Qt_TrayIcon::~Qt_TrayIcon() {
    tray_.reset();
}

bool Qt_TrayIcon::WaitForNotificationArea(std::uint32_t milliseconds) {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        return true;
    }
    // Desktops often start the tray after their autostart programs.
    QEventLoop loop;
    QTimer look;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, &loop, [&loop] {
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            loop.quit();
        }
    });
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    look.start(lookForTrayMilliseconds);
    deadline.start(static_cast<int>(milliseconds));
    loop.exec();
    return !stopWaiting_ && QSystemTrayIcon::isSystemTrayAvailable();
}

bool Qt_TrayIcon::IconPixmap(std::uint16_t iconId, QIcon& out) {
    const IconTemplate* source = TemplateRegistry::Icon(iconId);
    if (source == nullptr) {
        return false;
    }
    const QPixmap pixmap(source->xpm);
    if (pixmap.isNull()) {
        return false;
    }
    out = QIcon(pixmap);
    return true;
}

bool Qt_TrayIcon::SetIcon(std::uint16_t iconId, const plat::String& toolTip) {
    QIcon icon;
    if (!IconPixmap(iconId, icon)) {
        icon = QApplication::windowIcon();
    }
    if (!tray_) {
        tray_ = std::make_unique<QSystemTrayIcon>();
        QObject::connect(tray_.get(), &QSystemTrayIcon::activated,
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             // Handled from the loop, not inside the icon's own
                             // mouse event: a command may show a menu or a modal
                             // dialog, or remove the icon.
                             QTimer::singleShot(0, qApp, [this, reason] { Activated(reason); });
                         });
    }
    tray_->setIcon(icon);
    tray_->setToolTip(ToQt(toolTip));
    tray_->show();
    return tray_->isVisible();
}

void Qt_TrayIcon::Activated(QSystemTrayIcon::ActivationReason reason) {
    if (application_ == nullptr) {
        return;
    }
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        application_->IconActivated(IconActivation::Trigger);
        break;
    case QSystemTrayIcon::DoubleClick:
        application_->IconActivated(IconActivation::DoubleClick);
        break;
    case QSystemTrayIcon::Context:
        application_->IconActivated(IconActivation::Context);
        break;
    case QSystemTrayIcon::MiddleClick:
        application_->IconActivated(IconActivation::Middle);
        break;
    default:
        break;
    }
}

void Qt_TrayIcon::RemoveIcon() {
    if (tray_) {
        tray_->hide();
        // The removal may come from a command of the icon's own menu, while
        // the icon's event is still being handled.
        QSystemTrayIcon* icon = tray_.release();
        icon->setParent(qApp); // freed with the application if the loop has ended
        icon->deleteLater();
    }
}

Rect Qt_TrayIcon::NotificationArea() const {
    if (tray_) {
        const QRect geometry = tray_->geometry();
        if (geometry.isValid() && !geometry.isEmpty()) {
            return FromQt(geometry);
        }
    }
    const Rect area = Desktop::WorkArea();
    return Rect{area.right - guessedAreaWidth, area.bottom - guessedAreaHeight, area.right,
                area.bottom};
}

} // namespace wkit
