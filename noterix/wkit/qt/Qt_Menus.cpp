#include "wkit/qt/Qt_Menus.h"

#include "wkit/Menu.h"

#include <QGuiApplication>
#include <QScreen>

namespace wkit {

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
    QAction* chosen = shown.exec(topLeft);
    return chosen != nullptr ? chosen->data().toInt() : 0;
}

} // namespace wkit
