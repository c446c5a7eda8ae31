#include "platform/DeviceContext.h"
#include "platform/RowBands.h"
#include "platform/VectorClones.h"
#include "scene/Transition.h"
#include "scene/TransitionFamilies.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace {

// The byte RGB32 pixels keep at 0xFF.
constexpr QRgb OPAQUE = 0xFF000000U;

// Moves every value one step toward its goal; false once all are there.
// The goal held between the value's neighbours is the value one step on:
// two saturating steps, a maximum and a minimum, which the compiler does
// for many values at once (a frame of a full-screen morph steps millions).
VECTOR_CLONES bool StepToward(std::uint8_t* values, const std::uint8_t* goal, std::size_t count) {
    std::uint8_t moved = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t value = values[i];
        const auto below = static_cast<std::uint8_t>(value - (value != 0 ? 1 : 0));
        const auto above = static_cast<std::uint8_t>(value + (value != 0xFF ? 1 : 0));
        const std::uint8_t stepped = std::min(std::max(goal[i], below), above);
        values[i] = stepped;
        moved |= static_cast<std::uint8_t>(stepped ^ value);
    }
    return moved != 0;
}

// The largest difference of any value from its goal: the morph's steps.
VECTOR_CLONES std::uint8_t LargestDifference(const std::uint8_t* values, const std::uint8_t* goal,
                                             std::size_t count) {
    std::uint8_t largest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto difference = static_cast<std::uint8_t>(
            values[i] > goal[i] ? values[i] - goal[i] : goal[i] - values[i]);
        largest = std::max(largest, difference);
    }
    return largest;
}

// The largest colour value of the picture's pixels that fall outside the
// visible part when the picture's top left is at the origin: how many steps
// black takes to reach them.
std::uint8_t LargestValueOutside(const QImage& picture, QPoint origin, const QRect& visible) {
    std::uint8_t largest = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (!visible.contains(origin + QPoint(x, y))) {
                largest = std::max({largest, static_cast<std::uint8_t>(qRed(row[x])),
                                    static_cast<std::uint8_t>(qGreen(row[x])),
                                    static_cast<std::uint8_t>(qBlue(row[x]))});
            }
        }
    }
    return largest;
}

} // namespace

// The morph steps the screen's own pixels toward the picture in place: a
// frame is one pass over them, with no buffer of its own to convert and copy.
// A part of the target off the screen holds no pixels; it would start black,
// and the morph lasts as long as its brightest value takes, as if it were
// there.
void ColourMorph(CTransition& t) {
    const QRect target(t.X, t.Y, t.w, t.h);
    // The picture with every pixel's unused byte set, as the screen's are, so
    // that only colours move.
    QImage goal = t.m_work.copy(0, 0, t.w, t.h).convertToFormat(QImage::Format_RGB32);
    if (goal.isNull()) {
        t.FullCopy();
        return;
    }
    for (int y = 0; y < goal.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(goal.scanLine(y));
        for (int x = 0; x < goal.width(); ++x) {
            row[x] |= OPAQUE;
        }
    }
    const auto goalRow = [&](int y, int left) {
        return goal.constScanLine(y - t.Y) + static_cast<std::size_t>(left - t.X) * sizeof(QRgb);
    };
    QRect visible;
    std::uint8_t largest = 0;
    t.m_screen->DrawWith(target, [&](QImage& screen) {
        visible = target.intersected(screen.rect());
        for (int y = visible.top(); y <= visible.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(screen.scanLine(y)) + visible.left();
            for (int x = 0; x < visible.width(); ++x) {
                row[x] |= OPAQUE;
            }
            largest = std::max(
                largest, LargestDifference(
                             reinterpret_cast<const std::uint8_t*>(row), goalRow(y, visible.left()),
                             static_cast<std::size_t>(visible.width()) * sizeof(QRgb)));
        }
    });
    const std::uint8_t offScreenSteps =
        visible == target ? 0 : LargestValueOutside(goal, target.topLeft(), visible);
    if (t.IsTimed()) {
        t.ExpectSteps(std::max(largest, offScreenSteps));
    }
    const std::size_t rowBytes = static_cast<std::size_t>(visible.width()) * sizeof(QRgb);
    for (int frame = 0; !t.IsStopping(); ++frame) {
        std::atomic<bool> moved = false;
        t.m_screen->DrawWith(visible, [&](QImage& screen) {
            // Taken here, once: the bands must not each ask the image for
            // writable rows at the same time.
            std::uint8_t* const pixels = screen.bits();
            const auto stride = static_cast<std::size_t>(screen.bytesPerLine());
            const std::size_t left = static_cast<std::size_t>(visible.left()) * sizeof(QRgb);
            ForRowBands(visible.height(), visible.width(), [&](int first, int end) {
                bool bandMoved = false;
                for (int y = visible.top() + first; y < visible.top() + end; ++y) {
                    bandMoved |= StepToward(pixels + static_cast<std::size_t>(y) * stride + left,
                                            goalRow(y, visible.left()), rowBytes);
                }
                if (bandMoved) {
                    moved = true;
                }
            });
        });
        if (!moved && frame >= offScreenSteps) {
            return;
        }
        t.StepWait();
    }
}
