// How a note looks to its user: its first line as the title of its caption
// (the creation date as its tip, "Show date" for the caption of old), and
// whether it keeps above other windows.

#include "FakeTimers.h"
#include "TrayTest.h"
#include "tray/PinnetWindow.h"

#include <algorithm>
#include <string>

namespace {

class NoteLook : public Tray {
protected:
    std::string Caption(PinnetWindow& window) { return window.GetText().c_str(); }
    std::string Tip(PinnetWindow& window) {
        return static_cast<wkit::Recording_WindowImp&>(*window.OwnImp()).captionTip;
    }
    static std::string Date(const Note& note) {
        return note.Created().Format("%d/%m/%Y %H:%M").c_str();
    }
    // Typing that ends with this text; the caption follows once it pauses.
    void Type(PinnetWindow& window, const char* text) {
        window.Edit().SetText(plat::String(text));
        window.OnEdited(ControlNoteEdit, wkit::EditChanged, 0);
    }

    // The line of the note's menu, as Shift+F10 opens it, for this command.
    wkit::MenuItem MenuLine(PinnetWindow& window, std::int32_t command) {
        window.Edit().OnKeyDown(wkit::KeyF10, wkit::MouseShift);
        const auto& menu = *Recorder().menus.back();
        for (std::size_t i = 0; i < menu.Count(); ++i) {
            if (menu.At(i).id == command) {
                return menu.At(i);
            }
        }
        ADD_FAILURE() << "no command " << command << " in the note's menu";
        return wkit::MenuItem{};
    }

    ScopedTimeZone zone{"UTC0"};
    FakeTimers timers;
};

} // namespace

TEST_F(NoteLook, TheFirstLineFollowsTypingOnceItPausesWithTheDateAsTheTip) {
    // A note without words yet shows its date, as the menus name it.
    Note& note = AddNote("");
    PinnetWindow& window = *PinnetWindow::Find(note);
    timers.Elapse();
    EXPECT_EQ(Caption(window), Date(note));

    Type(window, "Groceries\r\nmilk, eggs");
    timers.Elapse();
    EXPECT_EQ(Caption(window), "Groceries");
    EXPECT_EQ(Tip(window), Date(note));

    Type(window, "Dentist at nine\r\nbring the card");
    EXPECT_EQ(Caption(window), "Groceries") << "not at every key";
    timers.Elapse();
    EXPECT_EQ(Caption(window), "Dentist at nine");

    // An older program's 8-bit text is shown as the person wrote it.
    note.SetText(plat::String("Cr\xE8me br\xFBl\xE9"
                              "e"));
    window.ShowNoteAgain();
    EXPECT_EQ(Caption(window), "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                               "e");
}

TEST_F(NoteLook, ShowDateKeepsTheDateInTheCaptionOfEveryOpenNoteButAFoldedOne) {
    Note& first = AddNote("First");
    Note& second = AddNote("Second");
    timers.Elapse();
    PinnetWindow& window = *PinnetWindow::Find(first);
    const auto showDateItem = [&] { return MenuLine(window, CommandShowDate); };
    EXPECT_EQ(std::string(showDateItem().text.c_str()), "Show da&te");
    EXPECT_FALSE(showDateItem().checked);

    EXPECT_TRUE(window.OnCommand(CommandShowDate));
    EXPECT_TRUE(showDateItem().checked);
    EXPECT_EQ(Caption(window), Date(first));
    EXPECT_EQ(Caption(*PinnetWindow::Find(second)), Date(second));
    EXPECT_EQ(Tip(window), "");
    window.ToggleFold();
    EXPECT_EQ(Caption(window), "First") << "a folded note shows what it is about";
    window.ToggleFold();
    EXPECT_EQ(Caption(window), Date(first));

    EXPECT_TRUE(window.OnCommand(CommandShowDate));
    EXPECT_EQ(Caption(window), "First");
    EXPECT_EQ(Caption(*PinnetWindow::Find(second)), "Second");
    EXPECT_EQ(Tip(window), Date(first));
}

TEST_F(NoteLook, KeepAboveOthersIsTheNotesOwnChoiceBesideTheOptions) {
    Note& chosen = AddNote("chosen");
    Note& other = AddNote("other");
    PinnetWindow& window = *PinnetWindow::Find(chosen);
    const auto topmost = [](const Note& note) {
        return static_cast<wkit::Recording_WindowImp&>(*PinnetWindow::Find(note)->OwnImp()).topmost;
    };
    const auto keepAboveTicked = [&] { return MenuLine(window, CommandKeepAbove).checked; };
    // The options' "always on top" holds for every note until one is set apart.
    EXPECT_TRUE(topmost(chosen));
    EXPECT_TRUE(keepAboveTicked());
    EXPECT_TRUE(window.OnCommand(CommandKeepAbove));
    EXPECT_FALSE(topmost(chosen));
    EXPECT_FALSE(keepAboveTicked());
    EXPECT_EQ(chosen.KeepAbove(), std::optional<bool>(false));
    EXPECT_TRUE(chosen.IsDirty());
    EXPECT_TRUE(topmost(other));

    // The options change the others; the chosen one keeps its choice, also
    // when it opens again.
    PinnetWindow::SetAllTopmost(false);
    EXPECT_FALSE(topmost(other));
    window.OnCommand(CommandKeepAbove);
    EXPECT_TRUE(topmost(chosen));
    PinnetWindow::Find(chosen)->Close(false);
    app->OnCommand(CommandShowAll);
    EXPECT_TRUE(topmost(chosen));
    EXPECT_FALSE(topmost(other));
}
