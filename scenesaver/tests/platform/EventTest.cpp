#include "platform/Event.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {
// Ends the test program with a failure when the waits of a test have not
// ended in time: an event that misses its wake-up would otherwise hang the
// run instead of failing it. The watchdog waits on a standard condition
// variable, not on the Event under test.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : watcher([this, limit] {
              std::unique_lock lock(mutex);
              if (!ended.wait_for(lock, limit, [this] { return done; })) {
                  std::fprintf(stderr, "a wait did not end within %lld s\n",
                               static_cast<long long>(limit.count()));
                  std::abort();
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        ended.notify_one();
        watcher.join();
    }

private:
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread watcher; // last: it starts once the rest is made
};

constexpr std::chrono::seconds WAIT_LIMIT{10};
} // namespace

TEST(Event, ManualResetStaysSetUntilReset) {
    const Watchdog watchdog(WAIT_LIMIT);
    Event event;
    EXPECT_FALSE(event.isSet());
    EXPECT_FALSE(event.waitFor(0ms));
    event.set();
    EXPECT_TRUE(event.waitFor(0ms));
    EXPECT_TRUE(event.waitFor(0ms)); // waiting does not consume it
    event.wait();
    event.reset();
    EXPECT_FALSE(event.isSet());
    EXPECT_TRUE(Event(true).isSet());
}

TEST(Event, WaitForTimesOutWhenNobodySetsIt) {
    Event event;
    EXPECT_FALSE(event.waitFor(5ms));
    EXPECT_EQ(Event::waitAny({&event}, 5ms), -1);
}

TEST(Event, WaitWakesWhenAnotherThreadSets) {
    const Watchdog watchdog(WAIT_LIMIT);
    Event event;
    std::thread setter([&] { event.set(); });
    event.wait();
    setter.join();
    EXPECT_TRUE(event.isSet());
}

TEST(Event, WaitAnyReportsTheFirstSetEventInListOrder) {
    const Watchdog watchdog(WAIT_LIMIT);
    Event stop;
    Event started;
    Event finished;
    finished.set();
    EXPECT_EQ(Event::waitAny({&stop, &started, &finished}), 2);
    started.set();
    EXPECT_EQ(Event::waitAny({&stop, &started, &finished}), 1);
}

TEST(Event, WaitAnyWakesForWhicheverEventIsSetLater) {
    const Watchdog watchdog(WAIT_LIMIT);
    for (int round = 0; round < 50; ++round) {
        Event first;
        Event second;
        std::thread setter([&] { second.set(); });
        EXPECT_EQ(Event::waitAny({&first, &second}), 1);
        setter.join();
    }
}
