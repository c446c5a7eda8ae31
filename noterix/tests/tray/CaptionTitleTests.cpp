// A note's caption: its first line as its title with the creation date as
// the caption's tip, and "Show date" for the caption of old.

#include "FakeTimers.h"
#include "TrayTest.h"
#include "tray/PinnetWindow.h"

#include <algorithm>
#include <string>

namespace {

class CaptionTitle : public Tray {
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

    ScopedTimeZone zone{"UTC0"};
    FakeTimers timers;
};

} // namespace

TEST_F(CaptionTitle, TheFirstLineFollowsTypingOnceItPausesWithTheDateAsTheTip) {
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

TEST_F(CaptionTitle, ShowDateKeepsTheDateInTheCaptionOfEveryOpenNoteButAFoldedOne) {
    Note& first = AddNote("First");
    Note& second = AddNote("Second");
    timers.Elapse();
    PinnetWindow& window = *PinnetWindow::Find(first);
    const auto showDateItem = [&] {
        window.Edit().OnKeyDown(wkit::KeyF10, wkit::MouseShift);
        const auto& menu = *Recorder().menus.back();
        for (std::size_t i = 0; i < menu.Count(); ++i) {
            if (menu.At(i).id == CommandShowDate) {
                return menu.At(i);
            }
        }
        ADD_FAILURE() << "no Show date in the note's menu";
        return wkit::MenuItem{};
    };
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
