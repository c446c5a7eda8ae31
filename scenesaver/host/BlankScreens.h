#pragma once

#include "platform/Monitors.h"

#include <QWidget>

#include <memory>
#include <vector>

class CSaverWnd;
class QScreen;

// A black window over a monitor the scene does not play on. Nothing of the
// desktop may show on any screen while the saver runs, and input there must
// end the saver as it would on the scene's screen, so every event is handed
// to the saver window.
class CBlankScreenWnd : public QWidget {
public:
    CBlankScreenWnd(QScreen& screen, const QRect& area, CSaverWnd& saver);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CSaverWnd& saver;
};

// Covers every monitor but the primary one, where the scene plays, and
// shows the covers.
std::vector<std::unique_ptr<CBlankScreenWnd>>
CoverOtherMonitors(const std::vector<SaverMonitor>& monitors, CSaverWnd& saver);
