// Effects marked as drawing absolute steps: the screen after step k must not
// depend on whether steps 1 to k-1 were drawn, since a timed run leaves out
// every step but the last one due in a frame. The last step of all is drawn
// after the one before it in every run, so it may build on it.

#include "TransitionRecording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The screen at the start with only the copies of one step made on it, as
// the transition makes them: cut to the target, from the picture or from the
// old content the screen held under the target at the start.
QImage OnlyStep(const EffectRun& run, const std::vector<TransitionCopy>& step) {
    QImage screen = run.recording.before.copy();
    const QRect target = run.recording.target;
    const QImage old = run.recording.before.copy(target);
    CDC dc(screen, screen.size());
    for (const TransitionCopy& copy : step) {
        const QRect inside = copy.dest.intersected(QRect(QPoint(0, 0), target.size()));
        if (inside.isEmpty()) {
            continue;
        }
        const QImage& from = copy.source == CopySource::Picture ? run.work : old;
        const QPoint shift = inside.topLeft() - copy.dest.topLeft();
        dc.BitBlt(target.topLeft() + inside.topLeft(), from,
                  QRect(copy.from + shift, inside.size()));
    }
    return screen;
}

TEST(StepDrawing, AnAbsoluteStepDrawnAloneShowsWhatAllStepsUpToItShow) {
    std::vector<std::uint32_t> absolute;
    for (std::uint32_t id = FIRST_EFFECT; id <= LAST_EFFECT; ++id) {
        if (StepDrawingOf(id) == StepDrawing::Absolute) {
            absolute.push_back(id);
        }
    }
    ASSERT_FALSE(absolute.empty());
    // Odd and even sizes, wider and taller: halves, corners and diagonals
    // take other paths on each.
    const std::vector<QSize> sizes{{17, 13}, {40, 24}, {12, 31}};
    for (const std::uint32_t id : absolute) {
        for (const QSize size : sizes) {
            EffectRun run(id, size, QPoint(0, 0), QPoint(0, 0), size, true);
            const auto& steps = run.recording.steps;
            ASSERT_EQ(steps.size(), run.recording.frames.size());
            ASSERT_GT(steps.size(), 1U) << id;
            for (std::size_t k = 0; k + 1 < steps.size(); ++k) {
                if (OnlyStep(run, steps[k]) != run.recording.frames[k]) {
                    ADD_FAILURE() << "effect " << id << " on " << size.width() << "x"
                                  << size.height() << ", step " << k + 1 << " of " << steps.size();
                    break;
                }
            }
        }
    }
}

} // namespace
