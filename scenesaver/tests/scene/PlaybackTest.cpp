// The scene thread's main loop and the actions that do not show pictures.

#include "media/SceneMedia.h"
#include "scene/DrawItems.h"
#include "scene/FlowItems.h"
#include "scene/MediaActions.h"
#include "scene/MediaItem.h"
#include "scene/NoteItems.h"

#include "PlaybackSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// Returns the whole milliseconds elapsed since start on the steady clock, truncated by
// duration_cast, so the timing bounds below are not thrown off by changes to the wall clock.
std::chrono::milliseconds Since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// An empty scene still clears the window once, to colour 0, and presents it at least once. Both
// the corner (0, 0) and the far corner (319, 239) are checked to be black.
TEST(Playback, EmptySceneIsPaintedBlackAndEnds) {
    Stage stage;
    stage.thread.PlayScene();
    // backgrounds records every background colour set, in order, and the start-up clear is its
    // only entry here.
    EXPECT_EQ(stage.window.backgrounds, std::vector<std::uint32_t>{0});
    EXPECT_EQ(stage.window.Pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(stage.window.Pixel(319, 239), qRgb(0, 0, 0));
    EXPECT_GE(stage.window.presentations.load(), 1);
}

TEST(Playback, BackgroundLineAndLinkAreDoneInOrder) {
    Stage stage;
    auto& background = stage.Add<CBackgroundItem>();
    background.m_color.m_color = RGB(0, 0, 200);
    auto& line = stage.Add<CLineItem>();
    line.m_placement.m_start = {10, 20};
    line.m_placement.m_end = {110, 20};
    line.m_color.m_color = RGB(255, 255, 0);
    auto& disabled = stage.Add<CBackgroundItem>();
    disabled.m_color.m_color = RGB(9, 9, 9);
    disabled.SetDisabled(TRUE);
    auto& link = stage.Add<CLinkItem>();
    link.m_link = "http://example.org/";
    link.m_triggerKey = 'L';

    stage.thread.PlayScene();
    // The list holds the start-up clear 0 and then only the enabled background, in scene order.
    EXPECT_EQ(stage.window.backgrounds, (std::vector<std::uint32_t>{0, RGB(0, 0, 200)}));
    // The line runs from x 10 to x 110. Pixels 10 and 109 take the line colour, while (60, 21),
    // one row below, keeps the background, so the line is a single pixel thick.
    EXPECT_EQ(stage.window.Pixel(10, 20), qRgb(255, 255, 0));
    EXPECT_EQ(stage.window.Pixel(109, 20), qRgb(255, 255, 0));
    EXPECT_EQ(stage.window.Pixel(110, 20), qRgb(0, 0, 200)) << "the end point is not drawn";
    EXPECT_EQ(stage.window.Pixel(60, 21), qRgb(0, 0, 200));
    EXPECT_EQ(stage.window.link, "http://example.org/");
    EXPECT_EQ(stage.window.triggerKey, 'L');
}

// m_clear resets whatever link the window held: the link becomes empty and the trigger key becomes
// -1.
TEST(Playback, LinkItemWithClearForgetsTheLink) {
    Stage stage;
    stage.window.SetLink("http://example.org/", 'L');
    stage.Add<CLinkItem>().m_clear = TRUE;
    stage.thread.PlayScene();
    EXPECT_EQ(stage.window.link, "");
    EXPECT_EQ(stage.window.triggerKey, -1);
}

TEST(Playback, LoopBlockRunsAsOftenAsItsRepeatCountSays) {
    // A repeat count of 0 still runs the block once. For example, repeat 3 gives 1 + max(1, 3) = 4
    // backgrounds: the start-up clear plus three passes, while 0 and 1 each give 2.
    for (const std::uint32_t repeat : {0U, 1U, 3U}) {
        Stage stage;
        stage.Add<CLoopStartItem>();
        auto& background = stage.Add<CBackgroundItem>();
        background.m_color.m_color = RGB(1, 1, 1);
        auto& end = stage.Add<CLoopEndItem>();
        end.m_repeat.m_repeatCount = repeat;
        ASSERT_TRUE(end.Prepare());
        stage.thread.PlayScene();
        EXPECT_EQ(stage.window.backgrounds.size(), 1 + std::max(1U, repeat)) << repeat;
    }
}

// An endless loop keeps the thread running, so FinishedEvent stays unset for 100 ms. After Stop,
// the link is still empty, which shows that the link item after the loop never ran.
TEST(Playback, ForeverLoopNeverReachesTheItemsAfterItAndEndsOnStop) {
    Stage stage;
    stage.Add<CLoopStartItem>();
    stage.Add<CPauseItem>().m_duration.m_milliseconds = 10;
    auto& end = stage.Add<CLoopEndItem>();
    end.m_repeat.m_forever = TRUE;
    ASSERT_TRUE(end.Prepare());
    stage.Add<CLinkItem>().m_link = "never";
    ASSERT_TRUE(stage.thread.Start());
    EXPECT_FALSE(stage.thread.FinishedEvent().waitFor(std::chrono::milliseconds(100)));
    stage.thread.Stop();
    EXPECT_EQ(stage.window.link, "");
}

// A player that cannot play anything, as without a sound device.
class UnplayableMedia : public CSceneMedia {
public:
    // Holds a reference to the caller's counter, so that atomic must outlive the player. Play
    // counts each call and then reports failure.
    explicit UnplayableMedia(std::atomic<int>& plays) : plays(plays) {}
    bool Play(const MediaClip&, const MediaPlay&) override {
        ++plays;
        return false;
    }
    void Stop(const MediaClip&) override {}
    void StopAll() override {}

private:
    std::atomic<int>& plays;
};

// A waiting, endless play whose medium fails must block until Stop, not call Play again. Exactly
// one call is expected, and the link after it must never run.
TEST(Playback, ForeverWaitingPlayOfAMediumThatCannotPlayWaitsForStopWithoutSpinning) {
    Stage stage;
    std::atomic<int> plays{0};
    stage.thread.SetMedia(std::make_unique<UnplayableMedia>(plays));
    auto& media = stage.Add<CMediaItem>();
    auto& play = stage.Add<CPlayMediaItem>();
    play.m_media = &media;
    play.m_play.m_wait = TRUE;
    play.m_play.m_forever = TRUE;
    stage.Add<CLinkItem>().m_link = "never";
    ASSERT_TRUE(stage.thread.Start());
    EXPECT_FALSE(stage.thread.FinishedEvent().waitFor(std::chrono::milliseconds(100)));
    stage.thread.Stop();
    EXPECT_EQ(plays.load(), 1) << "the play was retried in a busy loop";
    EXPECT_EQ(stage.window.link, "");
}

// A pause sleeps in chunks of at most 100 ms: 250 gives 100, 100, 50, and 0 gives no chunk at all.
// stopAtChunk counts from 0, so a 450 ms pause stopped during chunk 1 records only 100, 100.
TEST(Playback, PauseSleepsItsDurationInChunks) {
    struct Case {
        std::uint32_t milliseconds;
        int stopAtChunk; // the chunk during which the stop comes; -1: none
        std::vector<long> chunks;
    };
    const Case cases[] = {
        {250, -1, {100, 100, 50}}, {300, -1, {100, 100, 100}}, {40, -1, {40}}, {0, -1, {}},
        {450, 1, {100, 100}},
    };
    for (const Case& c : cases) {
        CPauseItem pause;
        pause.m_duration.m_milliseconds = c.milliseconds;
        TestPlayback playback;
        playback.stopAtChunk = c.stopAtChunk;
        CScreenBuffer screen;
        CDC dc(screen);
        int index = 0;
        // index is passed by reference as the item's place in the list. A lone pause is run with
        // index 0.
        pause.Run(dc, index, playback);
        EXPECT_EQ(playback.chunks, c.chunks) << c.milliseconds << " ms";
    }
}

TEST(Playback, StopEndsALongPauseAtOnce) {
    Stage stage;
    stage.Add<CPauseItem>().m_duration.m_milliseconds = 20000;
    ASSERT_TRUE(stage.thread.Start());
    // The 50 ms wait lets the thread get inside the 20 s pause, so that Stop interrupts a pause
    // that is under way.
    EXPECT_FALSE(stage.thread.FinishedEvent().waitFor(std::chrono::milliseconds(50)));
    const auto start = Clock::now();
    stage.thread.Stop();
    // The pause wakes on the stop event itself; the bound allows for a slow,
    // instrumented build on a busy machine.
    EXPECT_LT(Since(start).count(), 100);
}

// Setting the stop event first makes Run draw a random duration without sleeping. Each draw must
// be at most 3000 and differ from the one before by at least 150. The first previous value is 0,
// so the first draw must be at least 150.
TEST(Playback, RandomPauseDiffersFromThePreviousByAtLeast150) {
    Stage stage;
    auto& pause = stage.Add<CPauseItem>();
    pause.m_duration.m_random = TRUE;
    pause.m_duration.m_milliseconds = 0;
    stage.thread.StopEvent().set(); // draw only, no sleeping
    int dummy = 0;
    for (int run = 0; run < 20; ++run) {
        const std::uint32_t previous = pause.m_duration.m_milliseconds;
        pause.Run(stage.dc, dummy, stage.thread);
        const std::uint32_t drawn = pause.m_duration.m_milliseconds;
        EXPECT_LE(drawn, 3000U);
        EXPECT_GE(drawn > previous ? drawn - previous : previous - drawn, 150U);
    }
}

} // namespace
