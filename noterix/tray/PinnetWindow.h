#pragma once

#include "notes/Note.h"
#include "wkit/CaptionFrame.h"
#include "wkit/Controls.h"

#include <memory>
#include <vector>

class NotesKeeper;
class PinnetWindow;

// The note's text: Escape hides the note instead of cancelling the window,
// and the note's keys (see PinnetWindow::OnNoteKey) reach the note.
class NoteEditBox : public wkit::EditBox {
public:
    explicit NoteEditBox(PinnetWindow& window) : window_(window) {}
    bool OnKeyDown(std::int32_t key, std::uint32_t flags) override; // slot 21
    bool WantsKey(std::int32_t key) override;                       // slot 24

private:
    PinnetWindow& window_;
};

// One open note: a small tool window with its own caption strip, the note's
// colour and its text.
class PinnetWindow : public wkit::Dialog {
public:
    ~PinnetWindow() override;

    bool OnDestroy() override;                                     // slot 10
    bool OnMove(std::int32_t x, std::int32_t y) override;          // slot 12
    bool OnSize(std::int32_t width, std::int32_t height) override; // slot 14
    bool OnCancel() override;                                      // slot 31: the close box
    bool OnInitDialog() override;                                  // slot 32

    std::int32_t OnNonClientHitTest(wkit::Point point, std::int32_t hit) override;
    bool OnNonClientMouse(wkit::NonClientEvent event, std::uint32_t flags, wkit::Point point,
                          std::int32_t hit) override;
    bool OnNonClientPaint() override;
    bool OnActivate(bool active) override;
    void OnPlacedByUser() override;
    // Keys while the note is folded (its text box is hidden then).
    bool OnKeyDown(std::int32_t key, std::uint32_t flags) override; // slot 21

    // The note's keys: Escape hides it; Shift+F10 and the menu key open its
    // menu; Ctrl+N makes a new note, Ctrl+F finds one, Ctrl+W deletes this
    // one after the question. False for any other key.
    bool OnNoteKey(std::int32_t key, std::uint32_t flags);

    // The window of the note, made and shown when there is none yet; one
    // nobody asked for (a merge's) leaves the keyboard where it is.
    // The keeper (none in tests of the window alone) is the one whose store
    // a deleted note leaves and whose autosave waits while the note asks
    // its question.
    static PinnetWindow* Open(Note& note, NotesKeeper* keeper, bool animate,
                              bool takeKeyboard = true);
    static PinnetWindow* Find(const Note& note);
    static bool Find(const PinnetWindow& window);
    static std::size_t Count();
    static Note* NoteAt(std::size_t index);
    static void CopyAllEdits();
    static void HideAll();
    // Every open note above other windows, the last one given the keyboard.
    static void RaiseAll();
    static void ApplyOptions(bool scrollBars, bool colours);
    static void SetAllTopmost(bool topmost);
    // Windows that are gone are freed here.
    static void FreeClosed();

    void Sync();
    // Shows the note's text, place and colour again after they changed
    // elsewhere (a merge of the notes file).
    void ShowNoteAgain();
    // Hides the note (false) or deletes it after asking (true).
    void Close(bool deleteNote);
    void ToggleFold();
    void ApplyColour(bool show);
    bool SetColour(std::int32_t command);
    bool OnEdited(std::int32_t control, std::int32_t code, std::intptr_t extra);
    bool OnHideNote();
    bool OnDeleteNote();
    bool OnFoldNote();
    // "Remind me...": the note's reminder set, changed or taken away.
    bool OnRemindMe();
    // "Custom colour...": the note in a colour the person picks, as picked.
    bool OnPickColour();
    // The menu's line for it, naming the reminder set.
    static plat::String RemindMeLabel(const Reminder& reminder);
    // Every note's caption between its title (the creation date as its tip)
    // and the creation date, as captions were.
    bool OnShowDate();
    // This note above other windows or not, whatever the options say for
    // the others.
    bool OnKeepAbove();
    bool IsKeptAbove() const;
    static constexpr const char* ShowDateKey = "UI.CaptionShowsDate";
    static constexpr const char* WindowRole = "note";
    // How long typing pauses before the caption takes the new first line.
    static constexpr std::uint32_t CaptionFollowsMilliseconds = 400;

    Note* GetNote() const { return note_; }
    bool IsFolded() const { return folded_; }
    bool HasChanges() const { return changed_; }
    NoteEditBox& Edit() { return edit_; }
    wkit::Rect MinimiseButton() const;

    const wkit::CommandMap* GetCommandMap() const override { return &commandMap; }
    static const wkit::CommandMap commandMap;

    // The base colour of a colour command (white for any other id).
    static plat::Colour BaseColour(std::int32_t command);
    static constexpr std::int32_t NarrowestWidth = 100;

private:
    PinnetWindow(Note& note, NotesKeeper* keeper, bool animate);
    void Place();
    void ShowText();
    // The title (or, with "Show date", the creation date) in the caption.
    void ShowCaption();
    static plat::String DateText(const Note& note);
    static void CaptionFollows(std::uint32_t, void* data);
    // At the pointer; from the keyboard, at the note's text.
    void ShowCaptionMenu(bool fromKeyboard = false);
    void Unlist();
    // A change of the user's: due in the next save.
    void Changed();
    void PlaceMayHaveChanged();
    // This copy could not lock the notes: nothing it changes is saved.
    bool IsReadOnlyCopy() const;
    // Runs one of the note's modal dialogs. No save and no merge while it
    // asks: the note it asks about stays in the store, and a failing save
    // stacks no alert on top of the dialog.
    template <class Ask>
    auto WhileAsking(Ask ask);
    // The window's place and its text's size, as the note keeps them.
    struct Placement {
        std::int32_t x, y, width, height;
    };
    Placement ShownPlacement();

    NoteEditBox edit_;
    Note* note_;
    NotesKeeper* keeper_;
    std::uint64_t shownHash_ = 0; // of the note's text as last shown or taken
    bool textEdited_ = false;     // by the user since
    bool changed_ = false;
    // The person has moved or sized the window since the program last
    // placed it: only then does its place or size go into the note.
    bool placedByUser_ = false;
    // Set while the program itself shows the note (opening it, placing it
    // again, giving it a new text): what the window reports meanwhile is
    // no change of the user's.
    bool byProgram_ = true;
    bool active_ = false;
    wkit::CaptionButtonTracker minimise_;
    bool animate_;
    std::uint32_t captionTimer_ = 0;
    bool folded_ = false;
    std::int32_t unfoldedWindowHeight_ = 0;
    std::int32_t unfoldedTextHeight_ = 0;
};
