// Transitions that last a given time: the steps spread evenly over it, drawn
// frame by frame at the frame rate however many steps an effect has, the
// last frame on time, the picture complete at the end.

#include "TransitionRecording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// A clock that moves only when slept on, and remembers every wake-up.
class SleepLog : public FadeClock {
public:
    std::int64_t NowMs() override { return now; }
    void SleepUntilMs(std::int64_t due) override {
        if (onFrameEnd) {
            onFrameEnd();
        }
        wakes.push_back(due - START);
        now = std::max(now, due);
    }
    static constexpr std::int64_t START = 5000;
    std::int64_t now = START;
    std::vector<std::int64_t> wakes;  // after the start
    std::function<void()> onFrameEnd; // called as a frame's drawing ends
};

struct TimedRun {
    TimedRun(std::uint32_t effect, std::uint32_t durationMs, QSize size, bool keepFrames = false,
             std::function<void(const TransitionRecording&)> onFrameEnd = {})
        : recording(size), source(PatternPicture(size)), work(MakeBitmap(size, qRgb(0, 0, 0))) {
        if (onFrameEnd) {
            clock.onFrameEnd = [this, onFrameEnd] { onFrameEnd(recording); };
        }
        recording.target = QRect(QPoint(0, 0), size);
        recording.keepFrames = keepFrames;
        CTransition transition(effect, recording.target, qRgb(0, 0, 0), nullptr, source, work);
        transition.m_sourceBitmap = source;
        transition.m_observer = &recording;
        transition.m_clock = &clock;
        transition.m_durationMs = durationMs;
        CDC dc(recording.screen, size);
        CPoint point{0, 0};
        transition.Run(dc, stage.thread, point, 1000.0, QPoint(0, 0));
    }

    Stage stage;
    SleepLog clock;
    TransitionRecording recording;
    QImage source;
    QImage work;
};

constexpr double FRAME_MS = 1000.0 / FRAMES_PER_SECOND;

TEST(TimedTransition, StepsSpreadOverTheTimeFrameByFrame) {
    struct Case {
        std::uint32_t effect;
        QSize size;
    };
    // Few steps and many: a wipe of 48 rows, 4x4 dissolves of 3000 cells,
    // the fade's 256 levels, the morph's steps, a spiral.
    const Case cases[] = {{37, QSize(64, 48)}, {5, QSize(240, 200)}, {4, QSize(64, 48)},
                          {66, QSize(64, 48)}, {75, QSize(96, 64)},  {62, QSize(120, 90)}};
    constexpr std::uint32_t DURATION = 1500;
    for (const Case& c : cases) {
        TimedRun run(c.effect, DURATION, c.size);
        const std::vector<std::int64_t>& wakes = run.clock.wakes;
        ASSERT_FALSE(wakes.empty()) << c.effect;
        // On time: the last wake-up within a frame of the end, none after it.
        EXPECT_LE(wakes.back(), DURATION) << c.effect;
        EXPECT_GE(wakes.back(), DURATION - FRAME_MS - 1) << c.effect;
        // Spread: no wake-up twice, and never more than one a frame.
        for (std::size_t i = 1; i < wakes.size(); ++i) {
            EXPECT_GT(wakes[i], wakes[i - 1]) << c.effect;
        }
        EXPECT_LE(wakes.size(), DURATION / FRAME_MS + 1) << c.effect;
        // Evenly: half the wake-ups fall in the first half of the time, give or
        // take a tenth.
        const auto firstHalf = std::count_if(wakes.begin(), wakes.end(),
                                             [](std::int64_t at) { return at <= DURATION / 2; });
        EXPECT_NEAR(static_cast<double>(firstHalf) / static_cast<double>(wakes.size()), 0.5, 0.1)
            << c.effect;
        if (c.effect != 4) { // the fade from black ends on the picture as well
            EXPECT_EQ(run.recording.screen.copy(run.recording.target), run.source) << c.effect;
        }
    }
}

TEST(TimedTransition, EveryEffectEndsOnTime) {
    for (std::uint32_t effect = FIRST_EFFECT; effect <= LAST_EFFECT; ++effect) {
        TimedRun run(effect, 1000, QSize(48, 32));
        ASSERT_FALSE(run.clock.wakes.empty()) << effect << " drew at once";
        EXPECT_LE(run.clock.wakes.back(), 1000) << effect;
        EXPECT_GE(run.clock.wakes.back(), 1000 - FRAME_MS - 1) << effect;
    }
}

// Steps left out leave the screen as it was at their step wait; drawn ones
// change it.
std::size_t StepsThatChangedTheScreen(const TransitionRecording& recording) {
    std::size_t changed = 0;
    const QImage* last = &recording.before;
    for (const QImage& frame : recording.frames) {
        changed += static_cast<std::size_t>(frame != *last);
        last = &frame;
    }
    return changed;
}

// Steps that drew more than the given number of pixels.
std::size_t StepsThatDrewMoreThan(const TransitionRecording& recording, int pixels) {
    std::size_t drew = 0;
    const QImage* last = &recording.before;
    for (const QImage& frame : recording.frames) {
        int changed = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                changed += frame.pixel(x, y) != last->pixel(x, y) ? 1 : 0;
            }
        }
        drew += static_cast<std::size_t>(changed > pixels);
        last = &frame;
    }
    return drew;
}

// With many more steps than frames, an effect whose steps are absolute draws
// about one step a frame and still ends on the exact picture; one whose steps
// add to each other draws every step.
TEST(TimedTransition, AbsoluteStepsAreLeftOutUpToTheLastOfEachFrame) {
    struct Case {
        std::uint32_t effect;
        bool leavesOut;
    };
    // A push, a diagonal slide that ends with a full copy, the triangles,
    // a wipe and an uncover, whose lines add up.
    const Case cases[] = {{41, true}, {25, true}, {61, true}, {37, false}, {29, false}};
    constexpr std::uint32_t DURATION = 500; // 30 frames for over 100 steps
    const QSize size(160, 100);
    for (const Case& c : cases) {
        ASSERT_EQ(StepDrawingOf(c.effect) == StepDrawing::Absolute, c.leavesOut) << c.effect;
        TimedRun run(c.effect, DURATION, size, true);
        const std::size_t steps = run.recording.frames.size();
        const std::size_t drawn = StepsThatChangedTheScreen(run.recording);
        ASSERT_GT(steps, 3 * (run.clock.wakes.size() + 1)) << c.effect;
        if (c.leavesOut) {
            EXPECT_LE(drawn, run.clock.wakes.size() + 1) << c.effect;
        } else {
            EXPECT_EQ(drawn, steps) << c.effect;
        }
        EXPECT_EQ(run.recording.screen, run.source) << c.effect;
        EXPECT_LE(run.clock.wakes.back(), DURATION) << c.effect;
        EXPECT_GE(run.clock.wakes.back(), DURATION - FRAME_MS - 1) << c.effect;
    }
}

// The pushes redraw a strip whole at every step, the staircase every strip
// still growing, the uncovers all the old content: a timed run leaves out the
// steps the next one covers (but for their final copies), yet
// each frame shows exactly what the untimed run shows after the same step.
TEST(TimedTransition, CoveredStepsAreLeftOutYetEveryFrameIsExact) {
    constexpr std::uint32_t DURATION = 500;
    const QSize size(160, 100);
    struct Case {
        std::uint32_t effect;
        int finalPixels; // what a step left out still draws: an uncover's line
    };
    const Case cases[] = {
        {31, size.height()}, {30, size.width()}, {57, 0}, {60, 0}, {71, 0}, {74, 0}};
    for (const auto& [effect, finalPixels] : cases) {
        SCOPED_TRACE("effect " + std::to_string(effect));
        const TimedRun untimed(effect, 0, size, true);
        std::size_t framesChecked = 0;
        const TimedRun timed(effect, DURATION, size, true,
                             [&](const TransitionRecording& recording) {
                                 ASSERT_FALSE(recording.frames.empty());
                                 const std::size_t step = recording.frames.size() - 1;
                                 ASSERT_LT(step, untimed.recording.frames.size());
                                 EXPECT_EQ(recording.screen, untimed.recording.frames[step])
                                     << "the frame ending at step " << step;
                                 ++framesChecked;
                             });
        EXPECT_GT(framesChecked, 10U);
        const std::size_t steps = timed.recording.frames.size();
        EXPECT_EQ(steps, untimed.recording.frames.size());
        EXPECT_LT(StepsThatDrewMoreThan(timed.recording, finalPixels), steps / 2);
        EXPECT_EQ(timed.recording.screen, timed.source);
        EXPECT_GE(timed.clock.wakes.back(), DURATION - FRAME_MS - 1);
    }
}

TEST(TimedTransition, AnEffectWithoutATimeStillWaitsByItsSteps) {
    TimedRun timed(37, 0, QSize(64, 48));
    EXPECT_TRUE(timed.clock.wakes.empty());
    EXPECT_GT(timed.recording.steps.size(), 1U);
    EXPECT_EQ(timed.recording.screen.copy(timed.recording.target), timed.source);
}

} // namespace
