/*
 * Black cover windows for the monitors that are not primary. Each cover hands every event first to
 * the saver window's input rules, so input on a covered monitor is judged like input on the
 * scene's monitor. Each cover paints only black.
 */
#include "host/BlankScreens.h"

#include "host/SaverWnd.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

CBlankScreenWnd::CBlankScreenWnd(QScreen& screen, const QRect& area, CSaverWnd& saver)
    : saver(saver) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    setCursor(Qt::BlankCursor);
    setScreen(&screen);
    setGeometry(area);
}

bool CBlankScreenWnd::event(QEvent* event) {
    // Input is offered to the saver window before anything else, so keys, clicks and moves over a
    // cover go through the saver's exit rules and link keys. The saver returns false for other
    // events, such as Close.
    if (saver.TakeInputFrom(event)) {
        return true;
    }
    switch (event->type()) {
    case QEvent::Close:
        event->ignore(); // like the saver window, never closed from outside
        return true;
    default:
        return QWidget::event(event);
    }
}

void CBlankScreenWnd::paintEvent(QPaintEvent* event) {
    // Both opaque-paint attributes are set, so the whole exposed rectangle must be filled on every
    // paint.
    QPainter(this).fillRect(event->rect(), Qt::black);
}

std::vector<std::unique_ptr<CBlankScreenWnd>>
CoverOtherMonitors(const std::vector<SaverMonitor>& monitors, CSaverWnd& saver) {
    std::vector<std::unique_ptr<CBlankScreenWnd>> covers;
    for (const SaverMonitor& monitor : monitors) {
        // The primary monitor is left alone because the scene plays there. A monitor with no
        // QScreen gets no cover, since the constructor needs one.
        if (!monitor.primary && monitor.screen != nullptr) {
            covers.push_back(
                std::make_unique<CBlankScreenWnd>(*monitor.screen, monitor.rect, saver));
            covers.back()->show();
        }
    }
    return covers;
}
