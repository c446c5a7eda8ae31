#pragma once

#include <QRect>

#include <vector>

class QScreen;

// A rectangle of the virtual desktop that one monitor shows.
struct MonitorRect {
    QRect rect;
    bool primary = false;
};

// The monitors among rectangles reported by several sources (RandR 1.5
// monitors, Xinerama heads, the toolkit's screens), which repeat each other
// and may include the whole screen beside its parts: one of each rectangle;
// no rectangle that its smaller ones tile completely (a screen split into
// monitors); none that lies inside another (a mirror). A primary flag passes
// to the rectangle that holds the flagged one.
std::vector<MonitorRect> DistinctMonitors(const std::vector<MonitorRect>& reported);

// A monitor the saver covers, and the toolkit screen its window belongs on.
struct SaverMonitor {
    QRect rect;
    QScreen* screen = nullptr;
    bool primary = false;
};

// Every monitor of the display: those the X server reports for the default
// screen (RandR 1.5 monitors and Xinerama heads, which a toolkit screen may
// span) and every screen the toolkit knows, the others of a multi-screen
// display included. Exactly one is primary: the server's primary monitor, or
// else the one at the top left of the toolkit's primary screen. Empty
// without any screen.
std::vector<SaverMonitor> SaverMonitors();
