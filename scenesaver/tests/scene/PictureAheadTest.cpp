// The worker that makes the next picture ready while one stands: what the
// playing thread gets when it takes a picture ready, not ready yet, failed
// or asked for by another, and how a stop ends both sides. The work here is
// a fake picture source, held at a gate the test opens.

#include "scene/PictureAhead.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Outcome = CPictureAhead::Outcome;

// Long enough for any worker to have got there on a loaded machine; only
// ever waited in full when something is wrong.
constexpr auto PATIENCE = 20s;

// A picture source whose work waits at a gate, then decodes in small steps
// that each look at the stop; what it did is counted.
struct FakeSource {
    Event gate{true}; // open unless a test closes it
    Event started;    // the work has begun
    bool decodes = true;
    std::atomic<int> steps = 0;
    std::atomic<int> undone = 0;
    std::atomic<bool> onOtherThread = false;
    std::atomic<int> workerNice = 0;

    static constexpr int STEPS = 50;

    CPictureAhead::Work Work() {
        const auto caller = std::this_thread::get_id();
        return [this, caller](Event& stop) {
            onOtherThread = std::this_thread::get_id() != caller;
            workerNice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
            started.set();
            if (Event::waitAny({&stop, &gate}) == 0) {
                return false;
            }
            for (int step = 0; step < STEPS; ++step) {
                if (stop.isSet()) {
                    return false;
                }
                std::this_thread::sleep_for(1ms);
                ++steps;
            }
            return decodes;
        };
    }
    CPictureAhead::Undo Undo() {
        return [this] { ++undone; };
    }
};

struct PictureAheadTest : ::testing::Test {
    CPictureAhead ahead;
    Event stop;
    int pictureA = 0; // what the work is for: only the address counts
    int pictureB = 0;
};

TEST_F(PictureAheadTest, AReadyPictureIsMadeOnALowerPriorityWorkerAndHandedOverOnce) {
    FakeSource source;
    ASSERT_TRUE(ahead.Begin(&pictureA, source.Work(), source.Undo(), stop));
    EXPECT_EQ(ahead.Take(&pictureA, stop), Outcome::ready);
    EXPECT_EQ(source.steps, FakeSource::STEPS);
    EXPECT_TRUE(source.onOtherThread);
    EXPECT_GT(source.workerNice, getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())));
    EXPECT_EQ(source.undone, 0); // the taker has it
    // Taken once: the next show of it makes it itself.
    EXPECT_EQ(ahead.Take(&pictureA, stop), Outcome::notBegun);
    ahead.Stop();
    EXPECT_EQ(source.undone, 0);
}

TEST_F(PictureAheadTest, APictureNotReadyYetIsWaitedForUntilItIs) {
    FakeSource source;
    source.gate.reset();
    ASSERT_TRUE(ahead.Begin(&pictureA, source.Work(), source.Undo(), stop));
    auto taken = std::async(std::launch::async, [&] { return ahead.Take(&pictureA, stop); });
    ASSERT_TRUE(source.started.waitFor(PATIENCE));
    // The work is held at its gate: the taker cannot have its picture.
    EXPECT_EQ(taken.wait_for(100ms), std::future_status::timeout);
    source.gate.set();
    ASSERT_EQ(taken.wait_for(PATIENCE), std::future_status::ready);
    EXPECT_EQ(taken.get(), Outcome::ready);
    EXPECT_EQ(source.steps, FakeSource::STEPS);
}

TEST_F(PictureAheadTest, TheStopEndsTheWaitAtOnceAndTheWorkAtItsNextStep) {
    FakeSource source;
    source.gate.reset();
    ASSERT_TRUE(ahead.Begin(&pictureA, source.Work(), source.Undo(), stop));
    ASSERT_TRUE(source.started.waitFor(PATIENCE));
    auto taken = std::async(std::launch::async, [&] { return ahead.Take(&pictureA, stop); });
    stop.set();
    ASSERT_EQ(taken.wait_for(PATIENCE), std::future_status::ready);
    EXPECT_EQ(taken.get(), Outcome::stopped);

    // Stopping the worker while it decodes: the work sees its own stop
    // between steps, and what it left is undone.
    source.gate.set();
    while (source.steps == 0) {
        std::this_thread::sleep_for(1ms);
    }
    ahead.Stop();
    EXPECT_LT(source.steps, FakeSource::STEPS);
    EXPECT_EQ(source.undone, 1);

    // A worker stopped starts again for the next work.
    FakeSource next;
    stop.reset();
    ASSERT_TRUE(ahead.Begin(&pictureB, next.Work(), next.Undo(), stop));
    EXPECT_EQ(ahead.Take(&pictureB, stop), Outcome::ready);
}

TEST_F(PictureAheadTest, APictureThatFailsToDecodeIsUndoneForTheTakerToMakeItself) {
    FakeSource source;
    source.decodes = false;
    ASSERT_TRUE(ahead.Begin(&pictureA, source.Work(), source.Undo(), stop));
    EXPECT_EQ(ahead.Take(&pictureA, stop), Outcome::failed);
    EXPECT_EQ(source.undone, 1);
    EXPECT_EQ(ahead.Take(&pictureA, stop), Outcome::notBegun);
    ahead.Stop();
    EXPECT_EQ(source.undone, 1);
}

// The show may go another way than the one made ready (another show, a
// picture gone): what was made for it is given back, never left held.
TEST_F(PictureAheadTest, WorkForAnotherPictureIsUndoneNotHandedOver) {
    FakeSource forA;
    ASSERT_TRUE(ahead.Begin(&pictureA, forA.Work(), forA.Undo(), stop));
    EXPECT_EQ(ahead.Take(&pictureB, stop), Outcome::notBegun);
    EXPECT_EQ(forA.undone, 1);
    EXPECT_EQ(ahead.Take(&pictureA, stop), Outcome::notBegun);

    // Begun again for another before it was taken: the first is finished
    // and undone before the second starts.
    FakeSource again;
    FakeSource forB;
    ASSERT_TRUE(ahead.Begin(&pictureA, again.Work(), again.Undo(), stop));
    ASSERT_TRUE(ahead.Begin(&pictureB, forB.Work(), forB.Undo(), stop));
    EXPECT_EQ(again.undone, 1);
    EXPECT_EQ(again.steps, FakeSource::STEPS);
    EXPECT_EQ(ahead.Take(&pictureB, stop), Outcome::ready);
    EXPECT_EQ(forB.undone, 0);
}

} // namespace
