// Telling monitors from the rectangles several sources report.

#include "platform/Monitors.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// A rectangle list as text, "x,y wxh" with a star for the primary, for
// readable failures.
std::string Describe(const std::vector<MonitorRect>& monitors) {
    // Each entry ends in "; ", so an empty list reads as an empty string and two lists read the
    // same only when they hold the same rectangles, primary flags and order; M(0, 0, 640, 480,
    // true) reads "0,0 640x480*; ".
    std::string text;
    for (const MonitorRect& m : monitors) {
        text += std::to_string(m.rect.x()) + "," + std::to_string(m.rect.y()) + " " +
                std::to_string(m.rect.width()) + "x" + std::to_string(m.rect.height()) +
                (m.primary ? "*" : "") + "; ";
    }
    return text;
}

// The primary flag defaults to false, so only a rectangle meant as the primary passes a fifth
// argument.
MonitorRect M(int x, int y, int w, int h, bool primary = false) {
    return {QRect(x, y, w, h), primary};
}

TEST(Monitors, EachMonitorOnceNeitherSpansNorMirrors) {
    struct Case {
        const char* name;
        std::vector<MonitorRect> reported;
        std::vector<MonitorRect> expected;
    };
    // The expected lists show that the primary flag of a dropped rectangle moves to the one kept
    // in its place, as in the mirrored case.
    const Case cases[] = {
        {"a toolkit screen repeating one of two heads",
         {M(0, 0, 640, 480), M(0, 0, 640, 480), M(640, 0, 400, 300)},
         {M(0, 0, 640, 480), M(640, 0, 400, 300)}},
        {"one screen split into two monitors, beside the whole",
         {M(0, 0, 1280, 480), M(0, 0, 640, 480), M(640, 0, 640, 480)},
         {M(0, 0, 640, 480), M(640, 0, 640, 480)}},
        {"a smaller head mirrored inside a larger one",
         {M(0, 0, 640, 480), M(0, 0, 400, 300, true)},
         {M(0, 0, 640, 480, true)}},
        {"one part of a screen as a monitor leaves the rest uncovered: the whole stays",
         {M(0, 0, 1280, 480), M(0, 0, 640, 480)},
         {M(0, 0, 1280, 480)}},
        {"the primary flag of a repeat is kept, and only one primary",
         {M(0, 0, 100, 100), M(0, 0, 100, 100, true), M(100, 0, 100, 100, true)},
         {M(0, 0, 100, 100, true), M(100, 0, 100, 100)}},
        {"empty rectangles are no monitors", {M(0, 0, 0, 480), M(0, 0, 10, 10)}, {M(0, 0, 10, 10)}},
    };
    for (const Case& c : cases) {
        // The text forms are compared instead of the vectors so that a failure prints both lists
        // readably, tagged with the case's name.
        EXPECT_EQ(Describe(DistinctMonitors(c.reported)), Describe(c.expected)) << c.name;
    }
}
} // namespace
