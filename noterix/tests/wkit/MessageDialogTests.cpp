/*
 * Tests modal questions, alerts, non-modal notices, the error dialogs and preference-bound check
 * boxes over the recording back end. That back end plays queued scripted answers and records every
 * modal dialog shown. A question with a preference key offers a check box. Ticking it stores the
 * key as false and stores the chosen caption, so later asks are answered without a window. Notices
 * stay in an open list until OK or Cancel. The error fixture seeds a shared error stack with two
 * records. The last namespace registers its own dialog template, and its bound check box writes
 * the preference only when OK is clicked.
 */
#include "WkitTestSupport.h"

#include "plat/ErrorStack.h"
#include "wkit/ErrorReporter.h"
#include "wkit/MsgDialog.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using wkit::ScriptedAnswer;

// Set to false when the box is ticked; the key with _LastChoice appended holds the chosen caption
// in reduced form.
constexpr const char* deleteKey = "UI.AskUserAbout.DeleteNote";

class Questions : public RecordingFixture {
protected:
    // Returns the chosen button's index, 0 for Yes and 1 for No, or -1 for Escape.
    std::int32_t AskDelete() {
        wkit::Question question("Delete note", "Are you sure you want to delete this note?");
        question.SetPreferenceKey(deleteKey);
        return question.Ask(wkit::Question::YesNo);
    }
};

// The scripted answer picks No with the box ticked. So the key becomes false and the stored choice
// is "No", the caption reduced by dropping its ampersand.
TEST_F(Questions, TickingTheBoxRemembersTheAnswerAndLaterAsksAreAnsweredSilently) {
    Recorder().answers.push_back(ScriptedAnswer{"&No", 0, true});
    EXPECT_EQ(AskDelete(), 1);
    ASSERT_EQ(Recorder().dialogs.size(), 1u);
    const wkit::ShownDialog& shown = Recorder().dialogs[0];
    EXPECT_EQ(shown.templateId, 113);
    EXPECT_EQ(shown.title, "Delete note");
    EXPECT_EQ(shown.text, "Are you sure you want to delete this note?");
    EXPECT_EQ(shown.buttons, (std::vector<std::string>{"&Yes", "&No"}));
    EXPECT_TRUE(shown.checkBoxShown);

    auto& preferences = plat::Preferences::Get();
    EXPECT_FALSE(preferences.GetBool(deleteKey, true));
    plat::String remembered;
    ASSERT_TRUE(preferences.ReadString("UI.AskUserAbout.DeleteNote_LastChoice", remembered));
    EXPECT_STREQ(remembered.c_str(), "No");

    // Asked again: the remembered answer, and no window.
    EXPECT_EQ(AskDelete(), 1);
    EXPECT_EQ(Recorder().dialogs.size(), 1u);

    // A remembered choice matches a caption ignoring case and marks.
    preferences.SetString("UI.AskUserAbout.DeleteNote_LastChoice", "yes");
    EXPECT_EQ(AskDelete(), 0);
    EXPECT_EQ(Recorder().dialogs.size(), 1u);
}

// An untick Yes and an Escape each show a window and store nothing: the key keeps its default and
// no choice exists.
TEST_F(Questions, AnswersWithoutTheBoxTickedOrByEscapeStoreNothing) {
    Recorder().answers.push_back(ScriptedAnswer{"&Yes", 0, false});
    Recorder().answers.push_back(ScriptedAnswer{}); // Escape
    EXPECT_EQ(AskDelete(), 0);
    EXPECT_EQ(AskDelete(), -1);
    EXPECT_EQ(Recorder().dialogs.size(), 2u);
    EXPECT_TRUE(plat::Preferences::Get().GetBool(deleteKey, true));
    plat::String remembered;
    EXPECT_FALSE(
        plat::Preferences::Get().ReadString("UI.AskUserAbout.DeleteNote_LastChoice", remembered));
}

// Skipping the window needs both a false key and a remembered choice; the key alone still asks.
TEST_F(Questions, AFalseKeyWithoutARememberedChoiceStillAsks) {
    plat::Preferences::Get().SetBool(deleteKey, false);
    Recorder().answers.push_back(ScriptedAnswer{"&Yes", 0, false});
    EXPECT_EQ(AskDelete(), 0);
    EXPECT_EQ(Recorder().dialogs.size(), 1u);
}

// The caption list ends with nullptr, and the result is the chosen caption's index: "&Cancel" is
// 2. With no key there is no box, so the ticked answer stores nothing.
TEST_F(Questions, WithoutAKeyThereIsNoCheckBoxAndMoreCaptionsMakeMoreButtons) {
    const char* const captions[] = {"&Save", "&Discard", "&Cancel", nullptr};
    Recorder().answers.push_back(ScriptedAnswer{"&Cancel", 0, true});
    wkit::Question question(plat::String("Title"), plat::String("Text"));
    EXPECT_EQ(question.Ask(captions), 2);
    ASSERT_EQ(Recorder().dialogs.size(), 1u);
    EXPECT_FALSE(Recorder().dialogs[0].checkBoxShown);
    EXPECT_EQ(Recorder().dialogs[0].buttons.size(), 3u);
    // Reduced drops the ampersand, the apostrophe and the space: "&Don't save" gives "Dontsave".
    EXPECT_EQ(wkit::Question::Reduced("&Don't save"), plat::String("Dontsave"));
}

// Alerts use template 112. Unlike a question, an alert whose key is false is never shown at all.
TEST_F(Questions, AnAlertWithAFalseKeyIsNotShown) {
    Recorder().answers.push_back(ScriptedAnswer{"OK", 0, false});
    wkit::Alert(plat::String("Noterix problem..."), plat::String("Saving failed."));
    ASSERT_EQ(Recorder().dialogs.size(), 1u);
    EXPECT_EQ(Recorder().dialogs[0].templateId, 112);
    EXPECT_EQ(Recorder().dialogs[0].text, "Saving failed.");

    plat::Preferences::Get().SetBool("UI.AskUserAbout.Problems", false);
    wkit::Alert(plat::String("Noterix problem..."), plat::String("Saving failed."), nullptr,
                "UI.AskUserAbout.Problems");
    EXPECT_EQ(Recorder().dialogs.size(), 1u);
}

// The alert waits until TypingPause has passed since the last key, measured on the recorder's
// clock. A key 300 before now waits pause minus 300, and a key at or beyond the pause waits 0.
TEST_F(Questions, AnAlertWaitsForAPauseInTheTypingBeforeItTakesTheKeyboard) {
    constexpr std::uint64_t pause = wkit::Application::TypingPause;
    const struct {
        const char* what;
        std::optional<std::uint64_t> keyAgo;
        std::uint64_t waited;
    } cases[] = {
        {"nobody typed", std::nullopt, 0},
        {"typing just now", 300, pause - 300},
        {"the last key a moment short of the pause", pause - 1, 1},
        {"a pause already", pause, 0},
        {"long ago", 60000, 0},
    };
    for (const auto& c : cases) {
        // The fixture is rebuilt for each case so an earlier case's key and dialog do not carry
        // over.
        RecordingFixture::TearDown();
        RecordingFixture::SetUp();
        // The clock is moved back to type the key and then restored, so the key is keyAgo before
        // 100000.
        Recorder().now = 100000;
        if (c.keyAgo) {
            Recorder().now -= *c.keyAgo;
            app->KeyTyped();
            Recorder().now += *c.keyAgo;
        }
        std::uint64_t shownAt = 0;
        // Runs once the dialog is modal, so it captures the recorder's clock at that point, after
        // any wait.
        Recorder().whileModal = [&] { shownAt = Recorder().now; };
        Recorder().answers.push_back(ScriptedAnswer{"OK", 0, false});
        wkit::Alert(plat::String("Noterix problem..."), plat::String("Saving failed."));
        ASSERT_EQ(Recorder().dialogs.size(), 1u) << c.what;
        EXPECT_EQ(shownAt - 100000, c.waited) << c.what;
    }
}

class Notices : public RecordingFixture {
protected:
    // Casts the notice's window to the recording type to read topmost and activations and to click
    // its buttons.
    static wkit::Recording_WindowImp& Imp(wkit::NoticeDialog& notice) {
        return static_cast<wkit::Recording_WindowImp&>(*notice.OwnImp());
    }
    // The open notices' messages, in list order.
    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (wkit::NoticeDialog* notice : wkit::OpenNotices()) {
            texts.emplace_back(notice->Message().c_str());
        }
        return texts;
    }
    const plat::String title{"Noterix problem..."};
};

// Nobody waits on a notice: it is up at once, above the other windows, and
// it takes the keyboard only from no text box of the program; where one has
// it, the notice keeps clear of its window.
TEST_F(Notices, ANoticeShowsAtOnceAboveTheWindowsAndLeavesATextBoxItsKeyboard) {
    // Only with no typed-into window does the notice take the keyboard, once. Otherwise it is
    // placed clear of that window, even one as tall as the screen; edges that only touch do not
    // count as overlap.
    const struct {
        const char* what;
        std::optional<wkit::Rect> typedInto;
        int activations;
    } cases[] = {
        {"no text box has the keyboard", std::nullopt, 1},
        {"a note in the middle is typed into", wkit::Rect{500, 300, 700, 450}, 0},
        {"a note low on the screen", wkit::Rect{500, 850, 700, 1000}, 0},
        {"a note as tall as the screen", wkit::Rect{0, 0, 640, 1000}, 0},
    };
    for (const auto& c : cases) {
        Recorder().windowTypedInto = c.typedInto;
        wkit::Notice(title, plat::String("Saving failed."));
        EXPECT_TRUE(Recorder().dialogs.empty()) << c.what << ": nothing modal";
        ASSERT_EQ(Texts(), std::vector<std::string>{"Saving failed."}) << c.what;
        wkit::NoticeDialog& notice = *wkit::OpenNotices()[0];
        EXPECT_TRUE(notice.IsVisible()) << c.what;
        EXPECT_TRUE(Imp(notice).topmost) << c.what;
        EXPECT_EQ(Imp(notice).activations, c.activations) << c.what;
        if (c.typedInto) {
            wkit::Rect overlap;
            EXPECT_FALSE(wkit::Rect::Intersect(notice.GetWindowRect(), *c.typedInto, overlap))
                << c.what;
        }
        // OK closes the notice and removes it from the list, so each case starts with none open.
        ASSERT_TRUE(Imp(notice).Click(wkit::IdOK));
        EXPECT_TRUE(wkit::OpenNotices().empty()) << c.what;
    }
}

// The same message and topic are shown only once. A new message with the same topic removes the
// older notice and is added at the end of the list.
TEST_F(Notices, TheSameNoticeIsShownOnceAndOneOfTheSameTopicGivesItsPlace) {
    wkit::Notice(title, plat::String("The disk is full."), "save failed");
    wkit::Notice(title, plat::String("The disk is full."), "save failed");
    EXPECT_EQ(Texts(), std::vector<std::string>{"The disk is full."});
    wkit::Notice(title, plat::String("The notes changed elsewhere."));
    wkit::Notice(title, plat::String("Permission denied."), "save failed");
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"The notes changed elsewhere.", "Permission denied."}));
    // Escape, or the close box, puts one away like its OK.
    wkit::OpenNotices()[0]->ControlClicked(wkit::IdCancel);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Permission denied."});
    EXPECT_TRUE(Recorder().dialogs.empty());
}

// The error stack is shared across tests, so it is cleared and seeded here with "newest" on top,
// then cleared again after each test.
class ErrorReporting : public RecordingFixture {
protected:
    void SetUp() override {
        RecordingFixture::SetUp();
        plat::ErrorStateStack::Get().Clear();
        plat::ErrorStateStack::Get().Push(plat::ErrCannotOpen, plat::SeverityError, "older");
        plat::ErrorStateStack::Get().Push(plat::ErrDiskFull, plat::SeverityError, "newest");
    }
    void TearDown() override {
        plat::ErrorStateStack::Get().Clear();
        RecordingFixture::TearDown();
    }
};

// The reporter is removed after Report so later tests do not report through it. Template 111 shows
// the top record's message.
TEST_F(ErrorReporting, TheReporterShowsTheNewestRecordInTheErrorDialog) {
    plat::ErrorStateStack::Get().SetReporter(new wkit::wKitErrorReporter());
    Recorder().answers.push_back(ScriptedAnswer{"OK", 0, false});
    plat::ErrorStateStack::Get().Report();
    plat::ErrorStateStack::Get().SetReporter(nullptr);
    ASSERT_EQ(Recorder().dialogs.size(), 1u);
    EXPECT_EQ(Recorder().dialogs[0].templateId, 111);
    EXPECT_EQ(Recorder().dialogs[0].title, "Error");
    EXPECT_EQ(Recorder().dialogs[0].text, "newest");
}

// Template 110 opens on the top record. More Info (1006) moves to the older record and Back (1008)
// to the newer. Each button is enabled only while a record lies that way, and Continue (1001)
// closes the dialog.
TEST_F(ErrorReporting, TheDebugDialogWalksTheStackWithMoreInfoAndBack) {
    const plat::ErrorInfo& top = plat::ErrorStateStack::Get().Top();
    wkit::ErrorDialog dialog(110, wkit::ErrorDialogIds{}, top, nullptr);
    ASSERT_TRUE(dialog.Create(true));
    auto& imp = static_cast<wkit::Recording_WindowImp&>(*dialog.OwnImp());
    EXPECT_STREQ(dialog.Control(1004)->GetText().c_str(), "An error has occurred.");
    EXPECT_TRUE(dialog.Control(1006)->IsEnabled());  // More Info: an older record exists
    EXPECT_FALSE(dialog.Control(1008)->IsEnabled()); // Back: nothing newer
    ASSERT_TRUE(imp.Click(1006));
    EXPECT_STREQ(dialog.Record().message.c_str(), "older");
    EXPECT_FALSE(dialog.Control(1006)->IsEnabled());
    EXPECT_TRUE(dialog.Control(1008)->IsEnabled());
    ASSERT_TRUE(imp.Click(1008));
    EXPECT_STREQ(dialog.Record().message.c_str(), "newest");
    ASSERT_TRUE(imp.Click(1001)); // Continue ends it
    EXPECT_FALSE(dialog.Exists());

    EXPECT_STREQ(wkit::ErrorDialog::SeverityText(plat::SeverityTerminal),
                 "A terminal error has occured.  The program must now exit.");
    EXPECT_STREQ(wkit::ErrorDialog::SeverityText(plat::SeverityCritical),
                 "A critical error has occurred.");
    // A severity with no text of its own, 7 here, gives an empty string.
    EXPECT_STREQ(wkit::ErrorDialog::SeverityText(7), "");
}

} // namespace

namespace {

// Check box 1035 is bound at 615, and 1 and 2 are the OK and Cancel ids clicked below.
constexpr wkit::ControlTemplate optionControls[] = {
    {wkit::ControlKind::CheckBox, 1035, "Show &scroll bars on notes", 7, 7, 160, 10},
    {wkit::ControlKind::DefaultButton, 1, "OK", 62, 76, 50, 14},
    {wkit::ControlKind::Button, 2, "Cancel", 116, 76, 50, 14},
};
// Id 920 is the one BoundDialog asks for, so it must be registered before any BoundDialog is
// created.
constexpr wkit::DialogTemplate optionTemplate =
    wkit::MakeDialogTemplate(920, "Options", "MS Sans Serif", 8, 175, 97, 0, optionControls);

class BoundDialog : public wkit::Dialog {
public:
    BoundDialog() : Dialog(920, nullptr) {}
    // Binding happens on each init with default true, so with nothing stored the box opens ticked.
    bool OnInitDialog() override { return box.Bind(*this, 1035, "UI.ShowScrollBars", true); }
    wkit::AutoPrefCheckBox box;
};

using AutoPrefs = RecordingFixture;

// The modal run ticks the box and cancels, and nothing is written. The created dialog is unticked
// and cancelled, and still nothing is written. Only the untick followed by OK writes false.
TEST_F(AutoPrefs, OKCommitsBoundCheckBoxesAndCancelCommitsNothing) {
    wkit::TemplateRegistry::Add(&optionTemplate);
    auto& preferences = plat::Preferences::Get();
    bool value = true;
    Recorder().answers.push_back(ScriptedAnswer{"Cancel", 0, true}); // ticks, then cancels
    {
        BoundDialog dialog;
        EXPECT_EQ(dialog.DoModal(), wkit::IdCancel);
    }
    EXPECT_FALSE(preferences.ReadBool("UI.ShowScrollBars", value)); // nothing written

    // Untick (the box starts ticked from the default), then OK.
    BoundDialog dialog;
    ASSERT_TRUE(dialog.Create(true));
    auto& imp = static_cast<wkit::Recording_WindowImp&>(*dialog.OwnImp());
    EXPECT_TRUE(dialog.box.GetCheck());
    ASSERT_TRUE(imp.Click(1035));
    ASSERT_TRUE(imp.Click(2));
    EXPECT_FALSE(preferences.ReadBool("UI.ShowScrollBars", value));
    // Re-creating runs OnInitDialog again. With nothing stored, the box is ticked again and the
    // click unticks it.
    ASSERT_TRUE(dialog.Create(true));
    ASSERT_TRUE(imp.Click(1035));
    ASSERT_TRUE(imp.Click(1));
    ASSERT_TRUE(preferences.ReadBool("UI.ShowScrollBars", value));
    EXPECT_FALSE(value);
}

} // namespace
