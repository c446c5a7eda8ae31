#include "wkit/qt/Qt_Menus.h"

#include "wkit/Menu.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

namespace wkit {

namespace {

// Notes a left press outside the menu: the press that closes it, which the
// pointer grab kept from the window under it.
class PressWatch : public QObject {
public:
    explicit PressWatch(std::optional<Point>& press) : press_(press) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The second press of a double click comes as a double click.
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const auto* menu = static_cast<QWidget*>(watched);
            const QPoint at = mouse->globalPosition().toPoint();
            if (mouse->button() == Qt::LeftButton && !menu->geometry().contains(at)) {
                press_ = Point{at.x(), at.y()};
            }
        }
        return false;
    }

private:
    std::optional<Point>& press_;
};

} // namespace

void Qt_Menus::PrepareMenu(const Menu& menu) {
    QMenu& prepared = builder_.Prepare(menu);
    // Styled, laid out and with its window made: what the first showing
    // would otherwise do while the user waits.
    prepared.ensurePolished();
    prepared.sizeHint();
    prepared.winId();
}

std::int32_t Qt_Menus::TrackMenuAt(const Menu& menu, Point at, MenuCorner corner) {
    QMenu& shown = builder_.Prepare(menu);
    if (shown.isEmpty()) {
        return 0;
    }
    const QSize size = shown.sizeHint();
    QPoint topLeft = corner == MenuCorner::TopLeft
                         ? QPoint(at.x, at.y)
                         : QPoint(at.x - size.width(), at.y - size.height());
    if (QScreen* screen = QGuiApplication::screenAt(QPoint(at.x, at.y))) {
        const QRect area = screen->availableGeometry();
        topLeft.setX(std::max(area.left(), std::min(topLeft.x(), area.right() - size.width())));
        topLeft.setY(std::max(area.top(), std::min(topLeft.y(), area.bottom() - size.height())));
    }
    const QPointer<QMenu> outer = shown_;
    shown_ = &shown;
    closingPress_.reset();
    PressWatch watch(closingPress_);
    shown.installEventFilter(&watch);
    QAction* chosen = shown.exec(topLeft);
    shown.removeEventFilter(&watch);
    shown_ = outer;
    return chosen != nullptr ? chosen->data().toInt() : 0;
}

void Qt_Menus::DismissMenu() {
    if (shown_) {
        shown_->close();
    }
}

} // namespace wkit
