// The tray program on the recording back-end: clicks, menus, note windows
// and the options, without a display.

#include "../wkit/WkitTestSupport.h"
#include "FakeTimers.h"
#include "FaultyFileSystem.h"
#include "RecordingPinnetApp.h"
#include "TestFolder.h"
#include "tray/AutosavePeriod.h"
#include "tray/OptionsDialog.h"
#include "tray/PinnetApp.h"
#include "tray/PinnetWindow.h"
#include "tray/StartRequests.h"
#include "tray/TrayResources.h"
#include "wkit/MsgDialog.h"

#include <chrono>
#include <functional>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using wkit::ScriptedAnswer;

class Tray : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Preferences::Get().SetBool("System.FirstRun", false); // no shipped note
        app = std::make_unique<RecordingPinnetApp>();
        ASSERT_TRUE(app->CreateImp());
        ASSERT_TRUE(app->Initialise());
        ASSERT_TRUE(app->OnStart());
    }
    void TearDown() override {
        app->RunEndSequence();
        app.reset();
    }
    wkit::Recording_ApplicationImp& Recorder() { return *app->recorder; }
    NoteStore& Store() { return app->Keeper().Store(); }
    Note& AddNote(const char* text) {
        app->OnCommand(CommandNewNote);
        Note* note = nullptr;
        Store().GetAt(Store().Count() - 1, note);
        PinnetWindow::Find(*note)->Edit().SetText(text);
        PinnetWindow::Find(*note)->OnEdited(ControlNoteEdit, wkit::EditChanged, 0);
        return *note;
    }
    const std::vector<std::string>& LastMenu() { return Recorder().shownMenus.back(); }

    TestFolder home;
    ScopedHome scopedHome{home.Path()};
    MemoryPreferences preferences;
    std::unique_ptr<RecordingPinnetApp> app;
};

TEST_F(Tray, TheLeftButtonArmsItsReleaseAndADoubleClickMakesANoteAndDisarms) {
    Recorder().InjectIconFlags(wkit::IconLeft | wkit::IconUp); // not armed yet
    EXPECT_TRUE(Recorder().shownMenus.empty());
    Recorder().InjectIconFlags(wkit::IconLeft | wkit::IconDown);
    Recorder().InjectIconFlags(wkit::IconLeft | wkit::IconUp);
    ASSERT_EQ(Recorder().shownMenus.size(), 1u);
    EXPECT_EQ(LastMenu(), std::vector<std::string>{"Create new note..."}); // the notes list

    Recorder().InjectIconFlags(wkit::IconLeft | wkit::IconDoubleClick);
    EXPECT_EQ(Store().Count(), 1u);
    EXPECT_EQ(PinnetWindow::Count(), 1u);
    Recorder().InjectIconFlags(wkit::IconLeft | wkit::IconUp);
    EXPECT_EQ(Recorder().shownMenus.size(), 1u); // disarmed: no list
}

TEST_F(Tray, AClickShowsTheNotesListAtOnceAndAPressOnTheIconThatClosesItMakesANote) {
    // The list comes with the click, not after the double-click interval.
    Recorder().InjectActivation(wkit::IconActivation::Trigger);
    ASSERT_EQ(Recorder().shownMenus.size(), 1u);
    EXPECT_EQ(LastMenu(), std::vector<std::string>{"Create new note..."});
    EXPECT_EQ(Store().Count(), 0u);
    Recorder().ElapseClickTimer();
    EXPECT_EQ(Recorder().shownMenus.size(), 1u);

    // Where the list takes the second press of a double click (it holds the
    // pointer), a press on the icon closing it is that second click.
    const wkit::Rect icon = Recorder().NotificationArea();
    const struct {
        const char* what;
        wkit::IconActivation click;
        wkit::Point press;
        std::size_t notes;
    } cases[] = {
        {"a press on the icon", wkit::IconActivation::Trigger, {icon.left + 2, icon.top + 2}, 1},
        {"a press elsewhere", wkit::IconActivation::Trigger, {icon.left - 50, icon.top - 50}, 1},
        {"the right click's menu", wkit::IconActivation::Context, {icon.left + 2, icon.top + 2}, 1},
        {"the icon again", wkit::IconActivation::Trigger, {icon.right - 2, icon.bottom - 2}, 2},
    };
    for (const auto& c : cases) {
        Recorder().closingPress = c.press;
        Recorder().InjectActivation(c.click);
        EXPECT_EQ(Store().Count(), c.notes) << c.what;
        Recorder().ElapseClickTimer();
    }
}

TEST_F(Tray, OnceIdleAfterTheStartTheIconsMenusAreReadiedWithoutShowingThem) {
    AddNote("milk");
    ASSERT_FALSE(Recorder().idleTimerStarts.empty()) << "nothing readies the menus after the start";
    EXPECT_TRUE(Recorder().preparedMenus.empty());
    Recorder().now += 5000;
    Recorder().FireIdleTimer();
    ASSERT_EQ(Recorder().preparedMenus.size(), 2u);
    EXPECT_EQ(Recorder().preparedMenus[0],
              (std::vector<std::string>{"Create new note...", "-", "milk"}));
    const std::vector<std::string>& menu = Recorder().preparedMenus[1];
    EXPECT_EQ(std::count(menu.begin(), menu.end(), "Show"), 1);
    // The exported menu too: a panel that shows it gets today's layout.
    ASSERT_FALSE(Recorder().refreshedMenus.empty());
    EXPECT_EQ(Recorder().refreshedMenus.back(), menu);
    EXPECT_TRUE(Recorder().shownMenus.empty());
    // The readied menus are the ones a click then shows.
    Recorder().InjectIconFlags(wkit::IconLeft | wkit::IconDown);
    Recorder().InjectIconFlags(wkit::IconLeft | wkit::IconUp);
    ASSERT_EQ(Recorder().shownMenus.size(), 1u);
    EXPECT_EQ(LastMenu(), Recorder().preparedMenus[0]);
}

// A StatusNotifierItem panel given a new layout while it shows the menu cuts
// it off: a note made from the icon is in the exported menu before the next
// right click, not only once the user is idle.
TEST_F(Tray, ANoteMadeFromTheIconIsInThePanelsMenuAtOnce) {
    Recorder().InjectIconFlags(wkit::IconMiddle | wkit::IconUp);
    ASSERT_EQ(Store().Count(), 1u);
    ASSERT_FALSE(Recorder().refreshedMenus.empty());
    const std::vector<std::string>& menu = Recorder().refreshedMenus.back();
    EXPECT_EQ(std::count(menu.begin(), menu.end(), "Show"), 1);
}

TEST_F(Tray, TheShowItemComesAndGoesWithTheNotesAtItsOwnPlace) {
    const auto rightClick = [this] { Recorder().InjectIconFlags(wkit::IconRight | wkit::IconUp); };
    rightClick();
    const std::vector<std::string> empty = LastMenu();
    EXPECT_EQ(std::count(empty.begin(), empty.end(), "Show"), 0);
    EXPECT_EQ(std::count(empty.begin(), empty.end(), "Save open notes"), 0);
    AddNote("Shopping: milk & bread");
    rightClick();
    rightClick();
    const std::vector<std::string> full = LastMenu();
    ASSERT_EQ(full.size(), empty.size() + 1);
    EXPECT_EQ(full[4], "Show");
    EXPECT_EQ(std::count(full.begin(), full.end(), "Show"), 1);
    // Its submenu lists the notes, ampersands shown as they are.
    const wkit::MenuItem* show = Recorder().menus.back()->FindItem(CommandShowPlaceholder);
    ASSERT_TRUE(show != nullptr && show->submenu);
    ASSERT_EQ(show->submenu->Count(), 1u);
    EXPECT_TRUE(show->submenu->At(0).literal);
    EXPECT_TRUE(show->submenu->At(0).checked);
    EXPECT_EQ(show->submenu->At(0).id, CommandNoteList);
}

TEST_F(Tray, TheNotesListChecksOpenNotesAndOpensTheChosenOne) {
    Note& first = AddNote("first");
    AddNote("second");
    PinnetWindow::Find(first)->Close(false);
    EXPECT_FALSE(first.IsVisible());
    Recorder().menuChoices.push_back(CommandNoteList);
    Recorder().InjectIconFlags(wkit::IconLeft | wkit::IconDown);
    Recorder().InjectIconFlags(wkit::IconLeft | wkit::IconUp);
    const wkit::Menu& list = *Recorder().menus.back();
    ASSERT_EQ(list.Count(), 4u); // create, separator, two notes
    EXPECT_FALSE(list.At(2).checked);
    EXPECT_TRUE(list.At(3).checked);
    EXPECT_TRUE(first.IsVisible());
    EXPECT_NE(PinnetWindow::Find(first), nullptr);
    // An id past the store's end is nobody's.
    EXPECT_FALSE(app->OnCommand(CommandNoteList + 2));
}

TEST_F(Tray, ShiftClickShowsEveryNoteWhenNoneIsOpenAndHidesAllOtherwise) {
    AddNote("one");
    AddNote("two");
    PinnetWindow::HideAll();
    EXPECT_EQ(PinnetWindow::Count(), 0u);
    Recorder().InjectIconFlags(wkit::IconLeft | wkit::IconDown | wkit::IconShift);
    EXPECT_EQ(PinnetWindow::Count(), 2u);
    PinnetWindow::Find(*PinnetWindow::NoteAt(0))->Close(false);
    Recorder().InjectIconFlags(wkit::IconLeft | wkit::IconDown | wkit::IconShift);
    EXPECT_EQ(PinnetWindow::Count(), 0u);
}

TEST_F(Tray, ColourCommandsStoreTheTint) {
    Note& note = AddNote("colourful");
    PinnetWindow& window = *PinnetWindow::Find(note);
    struct Case {
        std::int32_t command;
        plat::Colour stored;
    };
    const Case cases[] = {
        {CommandBlue, {204, 204, 255}},
        {CommandOrange, {255, 229, 204}},
        {CommandWhite, {255, 255, 255}},
        {CommandPink, {255, 204, 255}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(window.OnCommand(c.command));
        EXPECT_EQ(note.GetColour(), c.stored) << c.command;
    }
    auto& edit = static_cast<wkit::Recording_ControlImp&>(*window.Edit().Imp());
    ASSERT_TRUE(edit.backColour.has_value());
    EXPECT_EQ(*edit.backColour, (plat::Colour{255, 204, 255}));
    // The whole window takes the colour, frame and caption too; without
    // colours it is the theme's again.
    const wkit::CaptionFrame& frame = *window.OwnImp()->Frame();
    EXPECT_EQ(frame.FaceColour(), (plat::Colour{255, 204, 255}));
    PinnetWindow::ApplyOptions(true, false);
    EXPECT_FALSE(frame.FaceColour().has_value());
    EXPECT_FALSE(edit.backColour.has_value());
}

TEST_F(Tray, TheCloseBoxAsksBeforeDeletingAndNoAsksAgainNextTime) {
    Note& note = AddNote("keep me?");
    bool autosaveHeld = false;
    Recorder().whileModal = [&] { autosaveHeld = app->Keeper().IsDialogOpen(); };
    Recorder().answers.push_back(ScriptedAnswer{"&No", 0, true});
    PinnetWindow::Find(note)->OnCancel();
    Recorder().whileModal = nullptr;
    EXPECT_TRUE(autosaveHeld) << "an autosave tick could land under the question";
    EXPECT_FALSE(app->Keeper().IsDialogOpen());
    EXPECT_EQ(Store().Count(), 1u);
    EXPECT_NE(PinnetWindow::Find(note), nullptr);
    EXPECT_TRUE(plat::Preferences::Get().GetBool("UI.AskUserAbout.DeleteNote", false));
    ASSERT_EQ(Recorder().dialogs.size(), 1u);
    EXPECT_EQ(Recorder().dialogs[0].text, "Are you sure you want to delete this note?");

    Recorder().answers.push_back(ScriptedAnswer{"&Yes", 0, false});
    PinnetWindow::Find(note)->OnCancel();
    EXPECT_EQ(Store().Count(), 0u);
    EXPECT_EQ(PinnetWindow::Count(), 0u);

    Note& empty = AddNote("");
    PinnetWindow::Find(empty)->OnCancel(); // nothing to lose: no question
    EXPECT_EQ(Store().Count(), 0u);
    EXPECT_EQ(Recorder().dialogs.size(), 2u);
}

// The autosave waits for something to save: what the user does to a note
// arms it; what the program does to show the notes does not.
TEST_F(Tray, TheUsersChangesArmTheAutosaveAndTheProgramsShowingDoesNot) {
    FakeTimers timers;
    Note& note = AddNote("first");
    PinnetWindow* window = PinnetWindow::Find(note);
    EXPECT_TRUE(timers.Running()) << "a new note is unsaved";
    const auto saved = [&] {
        timers.Elapse();
        ASSERT_FALSE(Store().IsModified());
        ASSERT_FALSE(timers.Running());
    };
    saved();

    // Opened again, placed again after a merge, framed where it already is.
    window->Close(false);
    app->OnCommand(CommandShowAll);
    window = PinnetWindow::Find(note);
    ASSERT_NE(window, nullptr);
    window->ShowNoteAgain();
    window->SetWindowRect(window->GetWindowRect());
    EXPECT_FALSE(timers.Running());

    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"typing",
         [&] {
             window->Edit().SetText("first, then more");
             window->OnEdited(ControlNoteEdit, wkit::EditChanged, 0);
         }},
        {"a move",
         [&] {
             window->OnPlacedByUser();
             window->Move(note.X() + 40, note.Y() + 30);
         }},
        {"a new size",
         [&] {
             window->OnPlacedByUser();
             window->SetClientSize(note.Width() + 50, note.Height() + 20);
         }},
        {"a colour", [&] { window->OnCommand(CommandBlue); }},
        {"a fold", [&] { window->ToggleFold(); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_TRUE(timers.Running()) << c.what;
        saved();
    }
    window->ToggleFold();
    saved();
    // Deleted: the store no longer has it, and that is saved too.
    Recorder().answers.push_back(ScriptedAnswer{"&Yes", 0, false});
    window->OnCancel();
    EXPECT_EQ(Store().Count(), 0u);
    EXPECT_TRUE(timers.Running());
    saved();
}

// A save that fails while a note is being typed into: told at once, above
// the notes, but the keyboard stays with the note; told once for each
// reason, the later reason in the earlier one's place; nothing waits.
TEST_F(Tray, AFailingSaveWhileANoteIsTypedIntoIsToldOnceWithoutTakingTheKeyboard) {
    FakeTimers timers;
    Note& note = AddNote("typing");
    NoteEditBox& edit = PinnetWindow::Find(note)->Edit();
    const auto type = [&](const char* text) {
        edit.SetText(text);
        PinnetWindow::Find(note)->OnEdited(ControlNoteEdit, wkit::EditChanged, 0);
    };
    Recorder().windowTypedInto = PinnetWindow::Find(note)->GetWindowRect();
    FaultyFileSystem faults;
    faults.fullDiskSaves = 2;
    timers.Elapse();
    ASSERT_EQ(wkit::OpenNotices().size(), 1u);
    wkit::NoticeDialog& notice = *wkit::OpenNotices()[0];
    const auto& shown = static_cast<wkit::Recording_WindowImp&>(*notice.OwnImp());
    EXPECT_TRUE(notice.IsVisible());
    EXPECT_TRUE(shown.topmost);
    EXPECT_EQ(shown.activations, 0);
    EXPECT_NE(std::string(notice.Message().c_str()).find("Nothing is lost"), std::string::npos);
    EXPECT_TRUE(Recorder().dialogs.empty()) << "nothing modal";
    EXPECT_TRUE(timers.Running()) << "tried again later";

    type("typing on");
    timers.Elapse();
    EXPECT_EQ(wkit::OpenNotices().size(), 1u) << "the same reason again";
    faults.refusedTemporaries = 1;
    faults.refusedErrno = EACCES;
    type("typing on and on");
    timers.Elapse();
    ASSERT_EQ(wkit::OpenNotices().size(), 1u);
    EXPECT_NE(std::string(wkit::OpenNotices()[0]->Message().c_str()).find("ermission"),
              std::string::npos);
    timers.Elapse();
    EXPECT_FALSE(Store().IsModified());
    EXPECT_STREQ(note.PeekText().c_str(), "typing on and on");
}

TEST_F(Tray, TheErrorDialogHoldsTheAutosaveWhileItIsOpen) {
    bool autosaveHeld = false;
    Recorder().whileModal = [&] { autosaveHeld = app->Keeper().IsDialogOpen(); };
    Recorder().answers.push_back(ScriptedAnswer{"", 1001, false});
    auto& errors = plat::ErrorStateStack::Get();
    errors.Push(plat::ErrAccessDenied, plat::SeverityError, "the disk went away");
    errors.Report();
    errors.Clear();
    Recorder().whileModal = nullptr;
    ASSERT_EQ(Recorder().dialogs.size(), 1u);
    EXPECT_TRUE(autosaveHeld) << "an autosave tick could save inside the error dialog";
    EXPECT_FALSE(app->Keeper().IsDialogOpen());
}

// What a later start sends, carried out by this copy: each word, and what
// the notes then are.
TEST_F(Tray, TheRequestsOfLaterStartsAreAnsweredThenCarriedOut) {
    AddNote("one");
    AddNote("two");
    const plat::FileSpec channel = app->Keeper().ChannelPath();
    const auto send = [&](const char* word) -> std::string {
        plat::String answer;
        bool answered = false;
        std::thread later([&] {
            answered = plat::CommandChannel::Send(channel, plat::String(word), answer, 5000);
        });
        // The loop's part: the channel is readable, its watcher runs.
        if (Recorder().watched.size() == 1) {
            pollfd ready{Recorder().watched.begin()->first, POLLIN, 0};
            if (::poll(&ready, 1, 5000) == 1) {
                Recorder().watched.begin()->second();
            }
        }
        later.join();
        if (!answered) {
            return "(no answer)";
        }
        return answer.c_str();
    };
    const struct {
        const char* word;
        const char* answer;
        std::size_t notes, shown;
    } cases[] = {
        {"hide-all", "ok", 2, 0}, {"show", "ok", 2, 2}, // a plain start
        {"toggle", "ok", 2, 0},   {"new-note", "ok", 3, 1},
        {"show-all", "ok", 3, 3}, {"frobnicate", "unknown request", 3, 3},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(send(test.word), test.answer) << test.word;
        EXPECT_EQ(Store().Count(), test.notes) << test.word;
        EXPECT_EQ(PinnetWindow::Count(), test.shown) << test.word;
    }
    EXPECT_EQ(send("quit"), "ok");
    EXPECT_EQ(Recorder().quitCode, 0);
    EXPECT_TRUE(Recorder().dialogs.empty());
}

// A later start in the moment between the running copy's taking of the lock
// and the opening of its channel (it is still loading and showing the notes)
// waits for the channel instead of saying that a copy is running.
TEST_F(Tray, ALaterStartWaitsForTheChannelOfACopyStillStarting) {
    const std::string path = "/tmp/noterix-later-start-" + std::to_string(::getpid());
    const plat::FileSpec socket{plat::String(path.c_str())};
    app->SetStartRequest(StartRequests()[1], true);
    std::string heard;
    std::thread running([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        plat::CommandChannel channel;
        ASSERT_TRUE(channel.Listen(socket));
        pollfd ready{channel.Descriptor(), POLLIN, 0};
        ASSERT_EQ(::poll(&ready, 1, 10000), 1);
        channel.Serve([&](const plat::String& request) {
            heard = request.c_str();
            return plat::String("ok");
        });
    });
    EXPECT_TRUE(app->HandToRunningCopy(socket));
    running.join();
    EXPECT_EQ(heard, StartRequests()[1].word);
    ::unlink(path.c_str());
}

TEST_F(Tray, ASecondCopyThatCannotReachTheFirstTellsTheUserAndEndsWithoutItsLoopOrASave) {
    app->StopServing(); // a copy that does not answer
    AddNote("the first copy's note");
    ASSERT_TRUE(app->Keeper().SaveNow());
    plat::FileSpec notesFile;
    ASSERT_TRUE(app->Keeper().GetNotesPath(notesFile));
    const std::string before = TestFolder::ReadFile(notesFile.Path().c_str());
    ASSERT_FALSE(before.empty());

    bool looped = false;
    {
        RecordingPinnetApp second;
        ASSERT_TRUE(second.CreateImp());
        second.recorder->session = [&] { looped = true; };
        second.RunProgram();
        EXPECT_FALSE(looped) << "the second copy ran its message loop";
        EXPECT_EQ(second.recorder->dialogs.size(), 1u) << "the user is told once";
        // Not even for a moment: an icon that comes and goes looks like a crash.
        EXPECT_TRUE(second.recorder->iconLog.empty())
            << "the second copy showed an icon: " << second.recorder->iconLog.front();
        EXPECT_EQ(second.Keeper().Store().Count(), 0u);
    }
    EXPECT_EQ(TestFolder::ReadFile(notesFile.Path().c_str()), before);
}

TEST(AutosavePeriodSetting, OnlyAPositiveWholeNumberOfMillisecondsShortensTheMinute) {
    constexpr std::uint32_t minute = NotesKeeper::AutosaveMilliseconds;
    const struct {
        const char* setting;
        std::uint32_t period;
    } cases[] = {
        {nullptr, minute},
        {"", minute},
        {"500", 500},
        {"1", 1},
        {"0", minute},
        {"-5", minute},
        {"+5", minute},
        {"12ms", minute},
        {" 5", minute},
        {"abc", minute},
        {"99999999999", minute},
        {"4294967295", 4294967295u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AutosavePeriod(c.setting), c.period) << (c.setting ? c.setting : "(unset)");
    }
}

TEST_F(Tray, EscapeHidesTheNoteWithoutAQuestion) {
    Note& note = AddNote("hide me");
    PinnetWindow& window = *PinnetWindow::Find(note);
    EXPECT_TRUE(window.Edit().WantsKey(wkit::KeyEscape));
    EXPECT_TRUE(window.Edit().OnKeyDown(wkit::KeyEscape, 0));
    EXPECT_EQ(PinnetWindow::Find(note), nullptr);
    EXPECT_FALSE(note.IsVisible());
    EXPECT_EQ(Store().Count(), 1u);
    EXPECT_TRUE(Recorder().dialogs.empty());
}

TEST_F(Tray, FoldingKeepsTheUnfoldedSizeAndShowsTheTitle) {
    Note& note = AddNote("A title line\r\nand more");
    PinnetWindow& window = *PinnetWindow::Find(note);
    const wkit::Rect before = window.GetWindowRect();
    const std::int32_t textHeight = window.Edit().GetClientRect().Height();
    window.ToggleFold();
    EXPECT_TRUE(note.IsFolded());
    EXPECT_STREQ(window.GetText().c_str(), note.MenuTitle().c_str());
    EXPECT_LT(window.GetWindowRect().Height(), before.Height());
    // Folded, the borders above and below are caption: only the width can change.
    EXPECT_EQ(window.OnNonClientHitTest(wkit::Point{50, 0}, wkit::HitTop), wkit::HitCaption);
    EXPECT_EQ(window.OnNonClientHitTest(wkit::Point{0, 0}, wkit::HitTopLeft), wkit::HitLeft);
    app->CopyEditsIntoNotes();
    EXPECT_EQ(note.Height(), textHeight); // the stored size is the unfolded one
    window.ToggleFold();
    EXPECT_FALSE(note.IsFolded());
    EXPECT_EQ(window.GetWindowRect().Height(), before.Height());
}

TEST_F(Tray, OptionsApplyToOpenNotesAtOKAndEscapeLeavesThemOpen) {
    Note& note = AddNote("options");
    PinnetWindow& window = *PinnetWindow::Find(note);
    EXPECT_TRUE(window.Edit().HasScrollBars(2));
    app->OnCommand(CommandOptions);
    wkit::Dialog& options = *app->MainDialog();
    EXPECT_TRUE(options.IsVisible());
    auto& imp = static_cast<wkit::Recording_WindowImp&>(*options.OwnImp());
    imp.Click(wkit::IdCancel);
    EXPECT_TRUE(options.IsVisible());
    imp.Click(ControlScrollBars); // untick
    imp.Click(wkit::IdOK);
    EXPECT_FALSE(options.IsVisible());
    EXPECT_FALSE(window.Edit().HasScrollBars(2));
    EXPECT_FALSE(plat::Preferences::Get().GetBool("UI.ShowScrollBars", true));
}

TEST_F(Tray, TheOptionsCloseBoxPutsThemAwayUnchangedAndTheProgramRuns) {
    Note& note = AddNote("options");
    PinnetWindow& window = *PinnetWindow::Find(note);
    app->OnCommand(CommandOptions);
    wkit::Dialog& options = *app->MainDialog();
    auto& imp = static_cast<wkit::Recording_WindowImp&>(*options.OwnImp());
    imp.Click(ControlScrollBars); // untick, then close rather than OK
    options.CloseByUser();        // the close box, or Alt+F4
    EXPECT_FALSE(options.IsVisible());
    EXPECT_TRUE(options.Exists());
    EXPECT_EQ(Recorder().quitCode, -1); // the program goes on
    EXPECT_TRUE(window.Edit().HasScrollBars(2));
    EXPECT_TRUE(plat::Preferences::Get().GetBool("UI.ShowScrollBars", true));
    // Opened again, the box shows the option as it is.
    app->OnCommand(CommandOptions);
    EXPECT_TRUE(options.IsVisible());
    imp.Click(wkit::IdOK);
    EXPECT_TRUE(plat::Preferences::Get().GetBool("UI.ShowScrollBars", true));
}

TEST_F(Tray, ARightClickOnTheCaptionOpensItsMenuDownFromThePointerAndADoubleClickFolds) {
    Note& note = AddNote("caption");
    PinnetWindow& window = *PinnetWindow::Find(note);
    auto& imp = static_cast<wkit::Recording_WindowImp&>(*window.OwnImp());
    const wkit::Point onCaption{30, 10};
    const plat::Colour before = note.GetColour();
    // A colour the note has not got already (the colour cycle gave it one).
    Note green;
    green.SetColour(PinnetWindow::BaseColour(CommandGreen));
    Recorder().menuChoices.push_back(green.GetColour() == before ? CommandBlue : CommandGreen);
    imp.FrameMouse(wkit::NonClientEvent::RightDown, onCaption, wkit::MouseRight);
    imp.FrameMouse(wkit::NonClientEvent::RightUp, onCaption, wkit::MouseRight);
    ASSERT_EQ(Recorder().menuCorners.size(), 1u);
    EXPECT_EQ(Recorder().menuCorners[0], wkit::MenuCorner::TopLeft);
    EXPECT_EQ(Recorder().menuPlaces[0], Recorder().CursorPosition());
    EXPECT_NE(note.GetColour(), before); // the colour chosen from it applies
    // Press, release, double click: the frame starts no move, the note folds.
    imp.FrameMouse(wkit::NonClientEvent::LeftDown, onCaption, wkit::MouseLeft);
    imp.FrameMouse(wkit::NonClientEvent::LeftUp, onCaption, wkit::MouseLeft);
    imp.FrameMouse(wkit::NonClientEvent::LeftDoubleClick, onCaption, wkit::MouseLeft);
    EXPECT_TRUE(window.IsFolded());
    EXPECT_FALSE(imp.captured);
}

TEST_F(Tray, OnlyOneAboutBox) {
    app->OnCommand(CommandAbout);
    app->OnCommand(CommandAbout);
    EXPECT_TRUE(AboutDialog::IsOpen());
    std::size_t shown = 0;
    for (wkit::Window* window : app->TopLevelWindows()) {
        shown += dynamic_cast<AboutDialog*>(window) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(shown, 1u);
}

} // namespace
