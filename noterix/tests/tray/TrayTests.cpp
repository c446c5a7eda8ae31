// The tray program on the recording back-end: clicks, menus, note windows
// and the options, without a display.

#include "../wkit/WkitTestSupport.h"
#include "FakeTimers.h"
#include "FaultyFileSystem.h"
#include "RecordingPinnetApp.h"
#include "TestFolder.h"
#include "TrayTest.h"
#include "tray/AutosavePeriod.h"
#include "tray/FindDialog.h"
#include "tray/HandOver.h"
#include "tray/OptionsDialog.h"
#include "tray/PinnetApp.h"
#include "tray/PinnetWindow.h"
#include "tray/StartRequests.h"
#include "tray/TrayResources.h"
#include "wkit/MsgDialog.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using wkit::ScriptedAnswer;

TEST_F(Tray, TheLeftButtonArmsItsReleaseAndADoubleClickMakesANoteAndDisarms) {
    Recorder().InjectIconFlags(wkit::IconLeft | wkit::IconUp); // not armed yet
    EXPECT_TRUE(Recorder().shownMenus.empty());
    Recorder().InjectIconFlags(wkit::IconLeft | wkit::IconDown);
    Recorder().InjectIconFlags(wkit::IconLeft | wkit::IconUp);
    ASSERT_EQ(Recorder().shownMenus.size(), 1u);
    EXPECT_EQ(LastMenu(),
              (std::vector<std::string>{"Create new note...", "Find a note..."})); // the notes list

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
    EXPECT_EQ(LastMenu(), (std::vector<std::string>{"Create new note...", "Find a note..."}));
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
              (std::vector<std::string>{"Create new note...", "Find a note...", "-", "milk"}));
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
    EXPECT_EQ(full[5], "Show"); // after Create, Find, a separator, Show all and Hide all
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
    ASSERT_EQ(list.Count(), 5u); // create, find, separator, two notes
    EXPECT_FALSE(list.At(3).checked);
    EXPECT_TRUE(list.At(4).checked);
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

// "Custom colour..." in the note's menu: the picker starts at the note's
// colour; the colour picked is the note's, shown untinted over the whole
// window and ticked in the menu; put away, nothing changes.
TEST_F(Tray, ACustomColourIsPickedFromTheMenuAndShownAsPicked) {
    Note& note = AddNote("colourful");
    PinnetWindow& window = *PinnetWindow::Find(note);
    const auto customItem = [&]() -> const wkit::MenuItem* {
        window.Edit().OnKeyDown(wkit::KeyF10, wkit::MouseShift);
        return Recorder().menus.back()->FindItem(CommandPickColour);
    };
    ASSERT_NE(customItem(), nullptr);
    EXPECT_FALSE(customItem()->checked);
    EXPECT_TRUE(window.OnCommand(CommandBlue));
    note.ClearDirty();

    Recorder().pickedColours.push_back(std::nullopt); // Escape
    EXPECT_TRUE(window.OnCommand(CommandPickColour));
    ASSERT_EQ(Recorder().colourPickers.size(), 1u);
    EXPECT_EQ(Recorder().colourPickers[0].first, "Colour of the note");
    EXPECT_EQ(Recorder().colourPickers[0].second, (plat::Colour{204, 204, 255}));
    EXPECT_EQ(note.GetColour(), (plat::Colour{204, 204, 255}));
    EXPECT_FALSE(note.IsDirty());

    const plat::Colour deep{20, 60, 110};
    Recorder().pickedColours.push_back(deep);
    EXPECT_TRUE(window.OnCommand(CommandPickColour));
    EXPECT_EQ(note.GetColour(), deep);
    EXPECT_TRUE(note.IsDirty());
    EXPECT_TRUE(window.HasChanges());
    EXPECT_EQ(*static_cast<wkit::Recording_ControlImp&>(*window.Edit().Imp()).backColour, deep);
    EXPECT_EQ(window.OwnImp()->Frame()->FaceColour(), deep);
    EXPECT_TRUE(customItem()->checked);
    // The picker starts at the picked colour next time.
    Recorder().pickedColours.push_back(std::nullopt);
    window.OnCommand(CommandPickColour);
    EXPECT_EQ(Recorder().colourPickers.back().second, deep);

    EXPECT_TRUE(window.OnCommand(CommandGreen));
    EXPECT_FALSE(customItem()->checked);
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
    const auto send = [&](const char* word, const char* argument = "") -> std::string {
        plat::String answer;
        bool answered = false;
        std::thread later([&] {
            answered = plat::CommandChannel::Send(channel, plat::CommandRequest{word, argument},
                                                  answer, 5000);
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
        const char* argument;
        const char* answer;
        std::size_t notes, shown;
    } cases[] = {
        {"hide-all", "", "ok", 2, 0},
        {"show", "", "ok", 2, 2}, // a plain start
        {"toggle", "", "ok", 2, 0},
        {"list", "", "ok\none\ntwo", 2, 0},
        {"find", "TWO", "ok\ntwo", 2, 1},
        {"find", "three", "no note holds \"three\"", 2, 1},
        {"new-note", "", "ok", 3, 2},
        {"show-all", "", "ok", 3, 3},
        {"frobnicate", "", "unknown request", 3, 3},
        {"Show", "", "unknown request", 3, 3},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(send(test.word, test.argument), test.answer) << test.word;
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
        channel.Serve([&](const plat::CommandRequest& request) {
            heard = request.word.c_str();
            return plat::String("ok");
        });
    });
    EXPECT_TRUE(app->HandToRunningCopy(socket));
    running.join();
    EXPECT_EQ(heard, StartRequests()[1].word);
    ::unlink(path.c_str());
}

// A copy that holds the notes but no longer answers (it is ending, or
// stuck): a start that would start nothing without a running copy must end
// and say so, never start a copy of its own, which would wait on a message
// where a script sees none.
TEST_F(Tray, ARequestTheHolderDoesNotAnswerEndsWithoutStartingACopyUnlessItStartsOne) {
    AddNote("kept on disk");
    ASSERT_TRUE(app->Keeper().SaveNow());
    app->StopServing();
    const auto read = [](std::FILE* file) {
        std::string text(4096, '\0');
        std::rewind(file);
        text.resize(std::fread(text.data(), 1, text.size(), file));
        return text;
    };
    const struct {
        const char* option; // null: the plain start
        int status;
        const char* said; // in what the start prints, out and err together
    } cases[] = {
        {"--save", 1, "did not answer --save"},
        {"--hide-all", 1, "did not answer --hide-all"},
        {"--quit", 1, "did not answer --quit"},
        {"--list", 0, "kept on disk"},
        {nullptr, -1, ""},
        {"--new-note", -1, ""},
    };
    constexpr int briefly = 200;
    for (const auto& test : cases) {
        const auto request =
            std::find_if(StartRequests().begin(), StartRequests().end(), [&](const auto& r) {
                return test.option == nullptr
                           ? r.option == nullptr
                           : r.option != nullptr && std::string(r.option) == test.option;
            });
        ASSERT_NE(request, StartRequests().end());
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> err(std::tmpfile(), &std::fclose);
        ASSERT_TRUE(out && err);
        const char* name = test.option != nullptr ? test.option : "a plain start";
        EXPECT_EQ(HandOverBeforeStart(*request, nullptr, out.get(), err.get(), briefly),
                  test.status)
            << name;
        const std::string said = read(out.get()) + read(err.get());
        EXPECT_NE(said.find(test.said), std::string::npos) << name << " said: " << said;
    }
    EXPECT_EQ(Store().Count(), 1u);
}

// --find: by title or text, whatever the case and the accents; the notes
// found shown and brought forward, the others left as they were.
TEST_F(Tray, FindShowsTheNotesHoldingTheTextWithoutRegardToCaseOrAccents) {
    Note& cafe = AddNote("Café au lait");
    Note& tea = AddNote("Tea\nwith crème brûlée");
    Note& other = AddNote("Shopping");
    const struct {
        const char* text;
        std::vector<Note*> found;
    } cases[] = {
        {"CAFE", {&cafe}},    {"creme brulee", {&tea}},
        {"É", {&cafe, &tea}}, // é in café and crème, e in Tea
        {"au lait", {&cafe}}, {"nothing", {}},
    };
    for (const auto& test : cases) {
        PinnetWindow::HideAll();
        std::int32_t command = 0;
        const plat::String answer =
            app->AnswerRequest(plat::CommandRequest{"find", test.text}, command);
        EXPECT_EQ(answer.StartsWithNoCase("ok"), !test.found.empty()) << test.text;
        if (command != 0) {
            app->OnCommand(command);
        }
        for (Note* note : {&cafe, &tea, &other}) {
            const bool wanted =
                std::find(test.found.begin(), test.found.end(), note) != test.found.end();
            EXPECT_EQ(PinnetWindow::Find(*note) != nullptr, wanted)
                << test.text << ": " << note->MenuTitle().c_str();
        }
    }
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

TEST_F(Tray, TheOptionsCloseBoxPutsThemAwayUnchangedAndTheProgramRuns) {
    Note& note = AddNote("options");
    PinnetWindow& window = *PinnetWindow::Find(note);
    app->OnCommand(CommandOptions);
    wkit::Dialog& options = *app->MainDialog();
    auto& imp = static_cast<wkit::Recording_WindowImp&>(*options.OwnImp());
    ASSERT_TRUE(imp.Click(ControlScrollBars)); // untick, then close rather than OK
    options.CloseByUser();                     // the close box, or Alt+F4
    EXPECT_FALSE(options.IsVisible());
    EXPECT_TRUE(options.Exists());
    EXPECT_EQ(Recorder().quitCode, -1); // the program goes on
    EXPECT_TRUE(window.Edit().HasScrollBars(2));
    EXPECT_TRUE(plat::Preferences::Get().GetBool("UI.ShowScrollBars", true));
    // Opened again, the box shows the option as it is.
    app->OnCommand(CommandOptions);
    EXPECT_TRUE(options.IsVisible());
    ASSERT_TRUE(imp.Click(wkit::IdOK));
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

namespace {

class FindNote : public Tray {
protected:
    void SetUp() override {
        Tray::SetUp();
        for (const char* text : {"Milk and eggs",
                                 "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                                 "e recipe",
                                 "call Bob\r\nabout the CREAM"}) {
            Note& note = AddNote(text);
            PinnetWindow::Find(note)->Close(false); // hidden: the search shows it
        }
        app->OnCommand(CommandFindNote);
        ASSERT_NE(FindDialog::Current(), nullptr);
    }
    FindDialog& Dialog() { return *FindDialog::Current(); }
    wkit::Recording_WindowImp& Imp() {
        return static_cast<wkit::Recording_WindowImp&>(*Dialog().OwnImp());
    }
    wkit::Recording_ControlImp& Control(std::int32_t id) {
        return static_cast<wkit::Recording_ControlImp&>(*Imp().Control(id));
    }
    // Typed into the search field: its text, and the change it tells.
    void Type(const char* text) {
        Control(ControlFindText).SetText(text);
        Dialog().OnNotification(ControlFindText, wkit::EditChanged);
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const plat::String& line : Control(ControlFindList).lines) {
            lines.emplace_back(line.c_str());
        }
        return lines;
    }
    bool Shown(const char* title) {
        for (std::size_t i = 0; i < PinnetWindow::Count(); ++i) {
            if (PinnetWindow::NoteAt(i)->MenuTitle() == plat::String(title)) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(FindNote, TypingFiltersByTitleAndTextWhateverTheCaseAndAccents) {
    EXPECT_TRUE(Dialog().IsVisible());
    const std::string milk = "Milk and eggs";
    const std::string creme = "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                              "e recipe";
    const std::string bob = "call Bob";
    const struct {
        const char* typed;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {milk, creme, bob}}, {"e", {milk, creme, bob}},
        {"CREME", {creme}},       {"cr\xC3\xA9me br", {creme}},
        {"brulee", {creme}},      {"crea", {bob}}, // in the text, below the title
        {"cre", {creme, bob}},    {"EGGS", {milk}},
        {"eggs and", {}},         {"", {milk, creme, bob}},
    };
    for (const auto& c : cases) {
        Type(c.typed);
        EXPECT_EQ(Lines(), c.lines) << '"' << c.typed << '"';
        EXPECT_EQ(Control(wkit::IdOK).IsEnabled(), !c.lines.empty()) << '"' << c.typed << '"';
    }
}

TEST_F(FindNote, TheArrowKeysChooseWithinTheListAndEnterShowsTheChosenNote) {
    Type("e");
    SearchField& field = Dialog().Field();
    const struct {
        std::int32_t key;
        std::int32_t line;
    } keys[] = {
        {wkit::KeyUp, 0},     {wkit::KeyDown, 1},     {wkit::KeyDown, 2}, {wkit::KeyDown, 2},
        {wkit::KeyPageUp, 0}, {wkit::KeyPageDown, 2}, {wkit::KeyUp, 1},
    };
    for (const auto& k : keys) {
        EXPECT_TRUE(field.WantsKey(k.key));
        EXPECT_TRUE(field.OnKeyDown(k.key, 0));
        EXPECT_EQ(Control(ControlFindList).SelectedLine(), k.line) << k.key;
    }
    EXPECT_FALSE(field.WantsKey('A')); // letters are the search's
    EXPECT_FALSE(Shown("Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                       "e recipe"));
    EXPECT_TRUE(field.OnKeyDown(wkit::KeyReturn, 0));
    EXPECT_EQ(FindDialog::Current(), nullptr) << "the list stayed open";
    EXPECT_TRUE(Shown("Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                      "e recipe"));
    EXPECT_EQ(PinnetWindow::Count(), 1u);
}

TEST_F(FindNote, ADoubleClickShowsTheNoteAndEscapeOrCloseShowNothing) {
    Type("bob");
    Dialog().OnNotification(ControlFindList, wkit::ListLineChosen);
    EXPECT_EQ(FindDialog::Current(), nullptr);
    EXPECT_TRUE(Shown("call Bob"));
    for (const bool escape : {true, false}) {
        app->OnCommand(CommandFindNote);
        ASSERT_NE(FindDialog::Current(), nullptr);
        if (escape) {
            Dialog().CloseByUser();
        } else {
            ASSERT_TRUE(Imp().Click(wkit::IdCancel));
        }
        EXPECT_EQ(FindDialog::Current(), nullptr) << escape;
        EXPECT_EQ(PinnetWindow::Count(), 1u) << escape;
    }
}

// A merge may take a note away while the list shows it.
TEST_F(FindNote, ANoteDeletedMeanwhileIsNotShown) {
    Type("milk");
    Note* milk = nullptr;
    Store().GetAt(0, milk);
    Store().Delete(milk);
    ASSERT_TRUE(Imp().Click(wkit::IdOK));
    EXPECT_EQ(FindDialog::Current(), nullptr);
    EXPECT_EQ(PinnetWindow::Count(), 0u);
}

} // namespace

namespace {

using KeyboardOnly = Tray;

// Shift+F10 and the menu key open the note's menu where the note is, not at
// the pointer, with folding in it and the icon's menu as a submenu: Options,
// About and Exit are a few keys away.
TEST_F(KeyboardOnly, TheMenuKeysOpenTheNotesMenuOverItsTextWithFoldingAndTheIconsMenu) {
    Note& note = AddNote("keys");
    PinnetWindow& window = *PinnetWindow::Find(note);
    const wkit::Rect place = window.GetWindowRect();
    const struct {
        const char* what;
        std::int32_t key;
        std::uint32_t flags;
    } keys[] = {
        {"Shift+F10", wkit::KeyF10, wkit::MouseShift},
        {"the menu key", wkit::KeyMenu, 0},
    };
    for (const auto& k : keys) {
        const std::size_t before = Recorder().shownMenus.size();
        EXPECT_TRUE(window.Edit().OnKeyDown(k.key, k.flags)) << k.what;
        ASSERT_EQ(Recorder().shownMenus.size(), before + 1) << k.what;
        const std::vector<std::string>& items = LastMenu();
        EXPECT_EQ(std::count(items.begin(), items.end(), "&Fold note"), 1) << k.what;
        EXPECT_EQ(std::count(items.begin(), items.end(), "Yellow"), 1) << k.what;
        const wkit::Point at = Recorder().menuPlaces.back();
        EXPECT_TRUE(place.Contains(at)) << k.what << " opened the menu away from the note";
        EXPECT_NE(at, Recorder().CursorPosition()) << k.what;
        std::vector<std::string> inside;
        for (std::size_t i = 0; i < Recorder().menus.back()->Count(); ++i) {
            const wkit::MenuItem& item = Recorder().menus.back()->At(i);
            if (item.submenu) {
                for (std::size_t j = 0; j < item.submenu->Count(); ++j) {
                    inside.emplace_back(item.submenu->At(j).text.c_str());
                }
            }
        }
        for (const char* command : {"&Options...", "&About", "E&xit"}) {
            EXPECT_EQ(std::count(inside.begin(), inside.end(), command), 1)
                << k.what << ": " << command;
        }
    }
    EXPECT_FALSE(window.Edit().OnKeyDown(wkit::KeyF10, 0)); // F10 alone is the text's

    // Folded, the note itself takes the keys: the menu unfolds it again.
    Recorder().menuChoices.push_back(CommandFoldNote);
    EXPECT_TRUE(window.Edit().OnKeyDown(wkit::KeyMenu, 0));
    EXPECT_TRUE(window.IsFolded());
    Recorder().menuChoices.push_back(CommandFoldNote);
    EXPECT_TRUE(window.OnKeyDown(wkit::KeyF10, wkit::MouseShift));
    EXPECT_EQ(std::count(LastMenu().begin(), LastMenu().end(), "Un&fold note"), 1);
    EXPECT_FALSE(window.IsFolded());
    // Escape hides it, folded or not, without the close box's question.
    window.ToggleFold();
    EXPECT_TRUE(window.OnKeyDown(wkit::KeyEscape, 0));
    EXPECT_EQ(PinnetWindow::Find(note), nullptr);
    EXPECT_EQ(Store().Count(), 1u);
    EXPECT_TRUE(Recorder().dialogs.empty());
}

TEST_F(KeyboardOnly, ControlKeysMakeFindAndDeleteNotes) {
    Note& first = AddNote("first");
    PinnetWindow& window = *PinnetWindow::Find(first);
    EXPECT_FALSE(window.Edit().OnKeyDown('N', 0)); // typing
    EXPECT_FALSE(window.Edit().OnKeyDown('N', wkit::MouseControl | wkit::MouseShift));
    EXPECT_TRUE(window.Edit().OnKeyDown('N', wkit::MouseControl));
    EXPECT_EQ(Store().Count(), 2u);
    EXPECT_EQ(PinnetWindow::Count(), 2u);

    EXPECT_TRUE(window.Edit().OnKeyDown('F', wkit::MouseControl));
    ASSERT_NE(FindDialog::Current(), nullptr);
    FindDialog::Current()->CloseByUser();

    // Ctrl+W deletes after the same question as the close box: No keeps it.
    Recorder().answers.push_back(ScriptedAnswer{"&No", 0, false});
    EXPECT_TRUE(window.Edit().OnKeyDown('W', wkit::MouseControl));
    ASSERT_EQ(Recorder().dialogs.size(), 1u);
    EXPECT_EQ(Store().Count(), 2u);
    Recorder().answers.push_back(ScriptedAnswer{"&Yes", 0, false});
    EXPECT_TRUE(window.Edit().OnKeyDown('W', wkit::MouseControl));
    EXPECT_EQ(Recorder().dialogs.size(), 2u);
    EXPECT_EQ(Store().Count(), 1u);
    EXPECT_EQ(PinnetWindow::Find(first), nullptr);
}

} // namespace
