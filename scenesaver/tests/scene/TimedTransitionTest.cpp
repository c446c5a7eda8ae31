// Transitions that last a given time: the steps spread evenly over it, drawn
// frame by frame at the frame rate however many steps an effect has, the
// last frame on time, the picture complete at the end.

#include "TransitionRecording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A clock that moves only when slept on, and remembers every wake-up.
class SleepLog : public FadeClock {
public:
    std::int64_t NowMs() override { return now; }
    void SleepUntilMs(std::int64_t due) override {
        wakes.push_back(due - START);
        now = std::max(now, due);
    }
    static constexpr std::int64_t START = 5000;
    std::int64_t now = START;
    std::vector<std::int64_t> wakes; // after the start
};

struct TimedRun {
    TimedRun(std::uint32_t effect, std::uint32_t durationMs, QSize size)
        : recording(size), source(PatternPicture(size)), work(MakeBitmap(size, qRgb(0, 0, 0))) {
        recording.target = QRect(QPoint(0, 0), size);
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

TEST(TimedTransition, AnEffectWithoutATimeStillWaitsByItsSteps) {
    TimedRun timed(37, 0, QSize(64, 48));
    EXPECT_TRUE(timed.clock.wakes.empty());
    EXPECT_GT(timed.recording.steps.size(), 1U);
    EXPECT_EQ(timed.recording.screen.copy(timed.recording.target), timed.source);
}

} // namespace
