#include "scene/PanZoom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {
struct Direction {
    double x;
    double y;
};
// The middle's way out: the four sides and the four corners.
constexpr std::array<Direction, 8> DIRECTIONS{
    {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7, 0.7}, {-0.7, 0.7}, {0.7, -0.7}, {-0.7, -0.7}}};

double Between(double from, double to, double progress) {
    return from + (to - from) * progress;
}
} // namespace

PanZoomPath ChoosePanZoom(std::uint32_t draw) {
    const double width = 1.0;
    const double height = 1.0;
    const SourceArea whole{0, 0, width, height};
    const double closeWidth = width / PAN_ZOOM_FACTOR;
    const double closeHeight = height / PAN_ZOOM_FACTOR;
    // The closer area may move from the middle by at most what keeps it
    // inside the picture.
    const Direction direction = DIRECTIONS[draw % DIRECTIONS.size()];
    const double middleX = (width - closeWidth) / 2.0;
    const double middleY = (height - closeHeight) / 2.0;
    const SourceArea close{middleX + direction.x * middleX, middleY + direction.y * middleY,
                           closeWidth, closeHeight};
    const bool zoomIn = (draw / DIRECTIONS.size()) % 2 == 0;
    return zoomIn ? PanZoomPath{whole, close} : PanZoomPath{close, whole};
}

namespace {
// The share of its mean speed the motion keeps at its ends. A motion that
// stood still there would leave the screen unchanged for the first and last
// tenths of a second, a pause between the transition and the motion; this
// little is still far too slow to be seen as a start.
constexpr double DRIFT = 0.08;
} // namespace

SourceArea PanZoomAt(const PanZoomPath& path, double progress) {
    const double t = std::clamp(progress, 0.0, 1.0);
    // Smoothstep, with a drift under it: no jolt where the motion starts and
    // ends, and no standstill either.
    const double eased = (1.0 - DRIFT) * t * t * (3.0 - 2.0 * t) + DRIFT * t;
    return SourceArea{Between(path.from.x, path.to.x, eased),
                      Between(path.from.y, path.to.y, eased),
                      Between(path.from.width, path.to.width, eased),
                      Between(path.from.height, path.to.height, eased)};
}
