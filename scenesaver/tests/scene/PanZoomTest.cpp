// The pan and zoom across a photo: every view of every path lies inside the
// picture, has its shape, keeps the middle in view, and moves smoothly from
// the whole picture to the closer part or back.

#include "scene/PanZoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {
constexpr double TOLERANCE = 1e-9;
constexpr int STEPS = 200;
constexpr std::uint32_t DRAWS = 16; // eight directions, in and out

bool IsWhole(const SourceArea& area) {
    return std::abs(area.x) < TOLERANCE && std::abs(area.y) < TOLERANCE &&
           std::abs(area.width - 1) < TOLERANCE && std::abs(area.height - 1) < TOLERANCE;
}
} // namespace

TEST(PanZoom, EveryViewLiesInsideKeepsTheShapeAndTheMiddle) {
    for (std::uint32_t draw = 0; draw < DRAWS; ++draw) {
        const PanZoomPath path = ChoosePanZoom(draw);
        for (int step = 0; step <= STEPS; ++step) {
            const SourceArea view = PanZoomAt(path, static_cast<double>(step) / STEPS);
            SCOPED_TRACE(testing::Message() << "draw " << draw << " step " << step);
            EXPECT_GE(view.x, -TOLERANCE);
            EXPECT_GE(view.y, -TOLERANCE);
            EXPECT_LE(view.x + view.width, 1 + TOLERANCE);
            EXPECT_LE(view.y + view.height, 1 + TOLERANCE);
            EXPECT_NEAR(view.width, view.height, TOLERANCE);
            EXPECT_GE(view.width, 1 / PAN_ZOOM_FACTOR - TOLERANCE);
            EXPECT_LE(view.x, 0.5);
            EXPECT_GE(view.x + view.width, 0.5);
            EXPECT_LE(view.y, 0.5);
            EXPECT_GE(view.y + view.height, 0.5);
        }
    }
}

TEST(PanZoom, PathsGoBetweenTheWholeAndACloserPartInEveryDirection) {
    std::set<std::pair<long, long>> closeCorners;
    int zoomingIn = 0;
    for (std::uint32_t draw = 0; draw < DRAWS; ++draw) {
        const PanZoomPath path = ChoosePanZoom(draw);
        const SourceArea first = PanZoomAt(path, 0.0);
        const SourceArea last = PanZoomAt(path, 1.0);
        // Progress outside the motion holds the ends.
        EXPECT_DOUBLE_EQ(PanZoomAt(path, -1.0).x, first.x);
        EXPECT_DOUBLE_EQ(PanZoomAt(path, 2.0).width, last.width);
        ASSERT_NE(IsWhole(first), IsWhole(last)) << "draw " << draw;
        zoomingIn += IsWhole(first) ? 1 : 0;
        const SourceArea close = IsWhole(first) ? last : first;
        EXPECT_NEAR(close.width, 1 / PAN_ZOOM_FACTOR, TOLERANCE);
        closeCorners.insert({std::lround(close.x * 1000), std::lround(close.y * 1000)});
    }
    EXPECT_EQ(zoomingIn, static_cast<int>(DRAWS) / 2);
    EXPECT_EQ(closeCorners.size(), 8U) << "eight directions";
}

TEST(PanZoom, TheMotionStartsAndEndsSlowlyButNeverStandsStillNorJumps) {
    const PanZoomPath path = ChoosePanZoom(4); // a corner: both coordinates move
    const double span = std::abs(path.to.x - path.from.x);
    ASSERT_GT(span, 0.01);
    const double dt = 1.0 / STEPS;
    double largest = 0;
    for (int step = 0; step < STEPS; ++step) {
        const double moved =
            std::abs(PanZoomAt(path, (step + 1) * dt).x - PanZoomAt(path, step * dt).x);
        largest = std::max(largest, moved);
        if (step == 0 || step == STEPS - 1) {
            EXPECT_LT(moved, span * dt * 0.1) << "eased at step " << step;
        }
        // Each frame shows a little more, also at the ends.
        EXPECT_GT(moved, span * dt * 0.05) << "moving at step " << step;
    }
    // Smoothstep's fastest is 1.5 times the mean speed: no jump anywhere.
    EXPECT_LT(largest, span * dt * 1.5 + TOLERANCE);
}
