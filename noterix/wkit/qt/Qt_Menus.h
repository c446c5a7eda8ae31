#pragma once

#include "wkit/ApplicationBackend.h"
#include "wkit/qt/Qt_MenuBuilder.h"

#include <QPointer>

namespace wkit {

// Popup menus of the Qt back-end, from the kept menus of the builder.
class Qt_Menus : public MenuImp {
public:
    std::int32_t TrackMenuAt(const Menu& menu, Point at, MenuCorner corner) override;
    void PrepareMenu(const Menu& menu) override;
    void DismissMenu() override;
    std::optional<Point> ClosingPress() const override { return closingPress_; }
    // Lets the kept menus go (before the application object goes).
    void Clear() { builder_.Clear(); }

private:
    Qt_MenuBuilder builder_;
    QPointer<QMenu> shown_; // while TrackMenuAt runs
    std::optional<Point> closingPress_;
};

} // namespace wkit
