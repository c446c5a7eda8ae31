// The autosave: armed by a change, never under a dialog, failures told once.

#include "KeeperTest.h"

using plat::String;

namespace {

class AutosaveTest : public NotesKeeperTest {};

} // namespace

TEST(Autosave, ArmsOneTimerForTheFirstChangeAndNoneWhileStopped) {
    FakeTimers timers;
    int saves = 0;
    Autosave autosave([&] { ++saves; });
    autosave.ChangeMade();
    EXPECT_FALSE(timers.Running()) << "not started: a change arms nothing";

    autosave.Start(1000);
    autosave.ChangeMade();
    autosave.ChangeMade();
    EXPECT_EQ(timers.Intervals(), std::vector<std::uint32_t>{1000u});
    EXPECT_TRUE(autosave.IsDue());
    timers.Elapse();
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(autosave.IsDue()) << "a single shot: nothing until the next change";
    EXPECT_FALSE(timers.Running());

    autosave.ChangeMade();
    autosave.Cancel(); // saved meanwhile
    timers.Elapse();
    EXPECT_EQ(saves, 1);

    autosave.ChangeMade();
    autosave.Stop();
    EXPECT_FALSE(timers.Running());
    autosave.ChangeMade();
    EXPECT_FALSE(timers.Running());
}

TEST_F(AutosaveTest, AutosaveWritesOnlyWhenSomethingChanged) {
    NotFirstRun();
    NotesKeeper keeper(user);
    ASSERT_TRUE(keeper.StartUp());
    FaultyFileSystem counting;
    keeper.RunAutosave();
    EXPECT_EQ(counting.commits, 0);
    EXPECT_EQ(user.edits, 1); // the windows were asked for their edits all the same
    Note* note = &keeper.CreateNote();
    keeper.RunAutosave();
    EXPECT_EQ(counting.commits, 1);
    keeper.RunAutosave();
    EXPECT_EQ(counting.commits, 1);
    keeper.Store().Delete(note);
    keeper.RunAutosave();
    EXPECT_EQ(counting.commits, 2);
}

// A program left alone with everything saved has no timer to wake it: the
// autosave is armed by a change, runs once a period later, and stays armed
// only while the save fails.
TEST_F(AutosaveTest, TheAutosaveIsArmedOnlyWhileSomethingIsUnsaved) {
    FakeTimers timers;
    NotFirstRun();
    TestFolder::WriteFile(NotesPath(), oneNote);
    NotesKeeper keeper(user);
    ASSERT_TRUE(keeper.StartUp());
    keeper.StartAutosave();
    EXPECT_FALSE(timers.Running()) << "nothing unsaved at the start";

    // A change the windows report (typing) arms it once; more changes
    // ride on the same timer; the tick saves and leaves nothing armed.
    Note* note = nullptr;
    ASSERT_TRUE(keeper.Store().GetAt(0, note));
    note->SetText(String("typed"));
    keeper.ChangeMade();
    keeper.ChangeMade();
    EXPECT_EQ(timers.Intervals(), std::vector<std::uint32_t>{60000u});
    timers.Elapse();
    EXPECT_FALSE(timers.Running());
    EXPECT_NE(TestFolder::ReadFile(NotesPath()).find("#typed"), std::string::npos);

    // A change that comes to nothing (a window moved back) costs one tick.
    keeper.ChangeMade();
    FaultyFileSystem counting;
    timers.Elapse();
    EXPECT_EQ(counting.commits, 0);
    EXPECT_FALSE(timers.Running());

    // A failing save is tried again each period until it works.
    keeper.CreateNote().SetText(String("new"));
    counting.fullDiskSaves = 2;
    timers.Elapse();
    EXPECT_TRUE(timers.Running());
    timers.Elapse();
    EXPECT_TRUE(timers.Running());
    timers.Elapse();
    EXPECT_FALSE(timers.Running());
    EXPECT_FALSE(keeper.Store().IsModified());
    EXPECT_EQ(user.alerts.size(), 1u); // told once

    // Saved by hand, nothing is left for the timer.
    keeper.CreateNote();
    EXPECT_TRUE(timers.Running());
    ASSERT_TRUE(keeper.SaveNow());
    EXPECT_FALSE(timers.Running());

    // Unsaved notes at the start (restored ones) are due at once; at quit
    // the timer goes.
    keeper.CreateNote();
    keeper.StopAutosave();
    EXPECT_FALSE(timers.Running());
    keeper.StartAutosave(5000);
    EXPECT_EQ(timers.Intervals(), std::vector<std::uint32_t>{5000u});
    keeper.Quit();
    EXPECT_FALSE(timers.Running());
}

TEST_F(AutosaveTest, TheAutosaveNeverRunsInsideItsOwnDialogs) {
    FakeTimers timers;
    NotFirstRun();
    NotesKeeper keeper(user);
    ASSERT_TRUE(keeper.StartUp());
    keeper.StartAutosave();
    keeper.CreateNote().SetText(String("typed"));
    FaultyFileSystem faults;
    faults.fullDiskSaves = 10;
    int ticks = 0;
    user.whileDialogOpen = [&] {
        if (ticks++ < 3) {
            timers.Elapse();
        }
    };
    // The save fails: its notice holds nothing up, no loop runs inside it,
    // and the next try is a period later.
    timers.Elapse();
    ASSERT_EQ(user.notices.size(), 1u);
    EXPECT_EQ(user.notices[0].substr(user.notices[0].rfind('|')), "|save failed");
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(faults.fullDiskSaves, 9);
    EXPECT_FALSE(keeper.IsDialogOpen());
    EXPECT_TRUE(keeper.IsAutosaveDue());
    // The program's own dialogs hold the same guard.
    faults.fullDiskSaves = 0;
    user.whileDialogOpen = nullptr;
    {
        const NotesKeeper::DialogOpen deleteQuestion(keeper);
        timers.Elapse();
        EXPECT_TRUE(keeper.Store().IsModified());
    }
    timers.Elapse();
    EXPECT_FALSE(keeper.Store().IsModified());
    keeper.CreateNote().SetText(String("typed"));
    // At quit the timer stops before the first question is asked.
    bool runningDuringQuestion = false;
    user.whileDialogOpen = [&] {
        runningDuringQuestion = runningDuringQuestion || timers.Running();
        timers.Elapse();
    };
    faults.fullDiskSaves = 1;
    user.answers = {true};
    keeper.Quit();
    EXPECT_EQ(user.questions.size(), 1u);
    EXPECT_FALSE(runningDuringQuestion);
    EXPECT_EQ(user.alerts.size(), 1u);
    EXPECT_NE(TestFolder::ReadFile(NotesPath()).find("#typed"), std::string::npos);
}

TEST_F(AutosaveTest, AFailingAutosaveIsToldOnceForEachReason) {
    NotFirstRun();
    TestFolder::WriteFile(NotesPath(), oneNote);
    NotesKeeper keeper(user);
    ASSERT_TRUE(keeper.StartUp());
    FaultyFileSystem faults;
    faults.fullDiskSaves = 3;
    for (int minute = 0; minute < 3; ++minute) {
        keeper.CreateNote().SetText(String("typed"));
        keeper.RunAutosave();
    }
    ASSERT_EQ(user.alerts.size(), 1u); // not once a minute
    EXPECT_NE(user.alerts[0].find("insufficient space"), std::string::npos);
    // Another reason is told; after a save that worked, the same one again.
    faults.refusedTemporaries = 1;
    faults.refusedErrno = EACCES;
    keeper.RunAutosave();
    ASSERT_EQ(user.alerts.size(), 2u);
    EXPECT_NE(user.alerts[1].find("ermission"), std::string::npos) << user.alerts[1];
    keeper.RunAutosave();
    EXPECT_EQ(user.alerts.size(), 2u);
    EXPECT_FALSE(keeper.Store().IsModified());
    faults.fullDiskSaves = 1;
    keeper.CreateNote().SetText(String("more"));
    keeper.RunAutosave();
    EXPECT_EQ(user.alerts.size(), 3u);
}
