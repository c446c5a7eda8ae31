#include "wkit/qt/Qt_TrayIcon.h"

#include "wkit/Application.h"
#include "wkit/Desktop.h"
#include "wkit/Menu.h"
#include "wkit/qt/QtText.h"
#include "wkit/qt/Qt_MenuBuilder.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QTimer>

namespace wkit {

namespace {

// Where the icon's place is unknown: a strip at the work area's bottom right.
constexpr std::int32_t guessedAreaWidth = 150;
constexpr std::int32_t guessedAreaHeight = 30;

} // namespace

Qt_TrayIcon::~Qt_TrayIcon() {
    tray_.reset();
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
    if (source->drawings != nullptr) {
        // Each drawing for its own size: Qt picks the one that suits the
        // screen's scale instead of enlarging the small one.
        const QString name = QString::fromUtf8(source->drawings);
        const QDir resources(QStringLiteral(":/icons"));
        for (const QString& file : resources.entryList({name + QStringLiteral("-*.png")})) {
            out.addFile(resources.filePath(file));
        }
    }
    return true;
}

bool Qt_TrayIcon::SetIcon(std::uint16_t iconId, const plat::String& toolTip) {
    wanted_ = true;
    iconId_ = iconId;
    toolTip_ = toolTip;
    if (!areas_) {
        areas_ = std::make_unique<Qt_AreaWatcher>([this] {
            if (wanted_ && !tray_) {
                Show();
            }
        });
    }
    if (!tray_ && !areas_->Present()) {
        areas_->Watch();
        return false;
    }
    Show();
    return tray_->isVisible();
}

void Qt_TrayIcon::Show() {
    QIcon icon;
    if (!IconPixmap(iconId_, icon)) {
        icon = QApplication::windowIcon();
    }
    if (!tray_) {
        tray_ = std::make_unique<QSystemTrayIcon>();
        // A StatusNotifierItem host shows the menu itself (it gets no right
        // click of ours to answer): it is exported, built from the same
        // tables just before each showing. An XEmbed tray passes the clicks
        // on, and the program shows its menus as it always has.
        if (buildMenu_ && areas_->StatusNotifierHostPresent()) {
            exported_ = std::make_unique<QMenu>();
            QObject::connect(exported_.get(), &QMenu::aboutToShow, [this] { RefillMenu(); });
            QObject::connect(exported_.get(), &QMenu::triggered, [this](QAction* action) {
                const std::int32_t command = action->data().toInt();
                QTimer::singleShot(0, qApp, [this, command] {
                    if (menuChosen_) {
                        menuChosen_(command);
                    }
                });
            });
            RefillMenu();
            tray_->setContextMenu(exported_.get());
        }
        QObject::connect(tray_.get(), &QSystemTrayIcon::activated,
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             // Handled from the loop, not inside the icon's own
                             // mouse event: a command may show a menu or a modal
                             // dialog, or remove the icon.
                             QTimer::singleShot(0, qApp, [this, reason] { Activated(reason); });
                         });
    }
    tray_->setIcon(icon);
    tray_->setToolTip(ToQt(toolTip_));
    tray_->show();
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

void Qt_TrayIcon::SetMenu(MenuBuilder build, MenuChoice chosen) {
    buildMenu_ = std::move(build);
    menuChosen_ = std::move(chosen);
}

void Qt_TrayIcon::RefillMenu() {
    if (exported_ && buildMenu_) {
        if (const std::shared_ptr<Menu> menu = buildMenu_()) {
            Qt_MenuBuilder::Refill(*exported_, *menu);
        }
    }
}

void Qt_TrayIcon::RemoveIcon() {
    wanted_ = false;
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
