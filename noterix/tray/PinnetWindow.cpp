#include "tray/PinnetWindow.h"

#include "notes/NotesKeeper.h"
#include "notes/Resources.h"
#include "notes/Utf8.h"
#include "plat/Preferences.h"
#include "tray/ReminderDialog.h"
#include "tray/TrayResources.h"
#include "tray/Windows1252.h"
#include "wkit/Application.h"
#include "wkit/ColourDialog.h"
#include "wkit/Desktop.h"
#include "wkit/GC.h"
#include "wkit/MsgDialog.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

// The menu the keyboard opens comes this far inside the note's corner:
// below its caption strip, over its text.
constexpr std::int32_t keyboardMenuInset = 24;

std::vector<PinnetWindow*>& OpenWindows() {
    static std::vector<PinnetWindow*> windows;
    return windows;
}

// Windows closed from their own handlers are freed later, from the loop.
std::vector<std::unique_ptr<PinnetWindow>>& ClosedWindows() {
    static std::vector<std::unique_ptr<PinnetWindow>> windows;
    return windows;
}

const wkit::CommandEntry entries[] = {
    wkit::OnNotificationEntry<&PinnetWindow::OnEdited>(wkit::EditChanged, ControlNoteEdit,
                                                       ControlNoteEdit),
    wkit::OnCommandEntry<&PinnetWindow::OnHideNote>(CommandHideNote),
    wkit::OnCommandEntry<&PinnetWindow::OnDeleteNote>(CommandDeleteNote),
    wkit::OnCommandEntry<&PinnetWindow::OnFoldNote>(CommandFoldNote),
    wkit::OnCommandEntry<&PinnetWindow::OnRemindMe>(CommandRemindMe),
    wkit::OnCommandEntry<&PinnetWindow::OnPickColour>(CommandPickColour),
    wkit::OnCommandEntry<&PinnetWindow::OnShowDate>(CommandShowDate),
    wkit::OnCommandEntry<&PinnetWindow::OnKeepAbove>(CommandKeepAbove),
    wkit::OnCommandRange<&PinnetWindow::SetColour>(CommandYellow, CommandCyan),
    wkit::EndOfCommands(),
};

} // namespace

const wkit::CommandMap PinnetWindow::commandMap = {&wkit::Dialog::commandMap, entries};

bool NoteEditBox::WantsKey(std::int32_t key) {
    return key == wkit::KeyEscape;
}

bool NoteEditBox::OnKeyDown(std::int32_t key, std::uint32_t flags) {
    return window_.OnNoteKey(key, flags);
}

PinnetWindow::PinnetWindow(Note& note, NotesKeeper* keeper, bool animate)
    : Dialog(DialogNote, nullptr), edit_(*this), note_(&note), keeper_(keeper),
      minimise_([this](bool capture) { CaptureMouse(capture); }, [this] { Invalidate(); }),
      animate_(animate) {
    OpenWindows().push_back(this);
}

PinnetWindow::~PinnetWindow() {
    Unlist();
}

void PinnetWindow::Unlist() {
    auto& windows = OpenWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

void PinnetWindow::FreeClosed() {
    ClosedWindows().clear();
}

PinnetWindow* PinnetWindow::Open(Note& note, NotesKeeper* keeper, bool animate, bool takeKeyboard) {
    if (PinnetWindow* open = Find(note)) {
        return open;
    }
    auto window = std::unique_ptr<PinnetWindow>(new PinnetWindow(note, keeper, animate));
    if (!window->Create(takeKeyboard)) {
        return nullptr;
    }
    if (!takeKeyboard) {
        window->ShowInactive();
    }
    note.SetVisible(true);
    window->SetMinimumClientSize(std::max(NarrowestWidth, window->MinimumWidth()),
                                 window->MinimumHeight());
    window->byProgram_ = false;
    // The window lives until it is closed; the list and the closed list own it.
    return window.release();
}

bool PinnetWindow::Find(const PinnetWindow& window) {
    const auto& windows = OpenWindows();
    return std::find(windows.begin(), windows.end(), &window) != windows.end();
}

PinnetWindow* PinnetWindow::Find(const Note& note) {
    for (PinnetWindow* window : OpenWindows()) {
        if (window->note_ == &note) {
            return window;
        }
    }
    return nullptr;
}

std::size_t PinnetWindow::Count() {
    return OpenWindows().size();
}

Note* PinnetWindow::NoteAt(std::size_t index) {
    return index < OpenWindows().size() ? OpenWindows()[index]->note_ : nullptr;
}

void PinnetWindow::CopyAllEdits() {
    for (PinnetWindow* window : OpenWindows()) {
        window->Sync();
    }
}

void PinnetWindow::HideAll() {
    while (!OpenWindows().empty()) {
        OpenWindows().front()->Close(false);
    }
}

void PinnetWindow::RaiseAll() {
    for (PinnetWindow* window : OpenWindows()) {
        window->Activate();
    }
}

void PinnetWindow::ApplyOptions(bool scrollBars, bool colours) {
    for (PinnetWindow* window : OpenWindows()) {
        window->edit_.ShowScrollBars(2, scrollBars);
        window->ApplyColour(colours);
    }
}

void PinnetWindow::SetAllTopmost(bool topmost) {
    // A note its user set apart keeps its own choice.
    for (PinnetWindow* window : OpenWindows()) {
        const Note* note = window->note_;
        window->SetTopmost(note != nullptr ? note->KeepAbove().value_or(topmost) : topmost);
    }
}

bool PinnetWindow::IsKeptAbove() const {
    const bool everyNote = plat::Preferences::Get().GetBool("UI.NotesAlwaysOnTop", true);
    return note_ != nullptr ? note_->KeepAbove().value_or(everyNote) : everyNote;
}

bool PinnetWindow::OnKeepAbove() {
    if (note_ == nullptr) {
        return true;
    }
    note_->SetKeepAbove(!IsKeptAbove());
    SetTopmost(IsKeptAbove());
    Changed();
    return true;
}

plat::Colour PinnetWindow::BaseColour(std::int32_t command) {
    switch (command) {
    case CommandYellow:
        return plat::Colour{255, 255, 0};
    case CommandGreen:
        return plat::Colour{0, 255, 0};
    case CommandBlue:
        return plat::Colour{0, 0, 255};
    case CommandPink:
        return plat::Colour{255, 0, 255};
    case CommandOrange:
        return plat::Colour{255, 128, 0};
    case CommandCyan:
        return plat::Colour{0, 255, 255};
    default:
        return plat::Colour{255, 255, 255};
    }
}

void PinnetWindow::Place() {
    const wkit::Rect work = wkit::Desktop::WorkArea();
    std::int32_t width = std::max(note_->Width(), NarrowestWidth);
    std::int32_t height = std::max(note_->Height(), 40);
    width = std::min(width, work.Width());
    height = std::min(height, work.Height());
    // The note's size is its text's (what Sync stores): the client area
    // takes whatever lies around the edit box as well, so that a note placed
    // again keeps its size rather than losing the grip's strip each time.
    const wkit::Rect client = GetClientRect();
    const wkit::Rect text = edit_.GetClientRect();
    if (!client.IsEmpty() && !text.IsEmpty()) {
        width += std::max(0, client.Width() - text.Width());
        height += std::max(0, client.Height() - text.Height());
    }
    // Whatever the window system reports from here on is its own doing,
    // until the person moves or sizes the note.
    placedByUser_ = false;
    if (!note_->IsPlaced()) {
        const std::int32_t x = (work.left + work.right) / 2 - width / 2 + std::rand() % 300 - 150;
        const std::int32_t y = (work.top + work.bottom) / 2 - height / 2 + std::rand() % 300 - 150;
        note_->SetPosition(x, y);
    }
    SetClientSize(width, height);
    // A note saved on a screen that is gone still opens where it can be seen.
    const wkit::Rect window = GetWindowRect();
    const std::int32_t x =
        std::clamp(note_->X(), work.left, std::max(work.left, work.right - window.Width()));
    const std::int32_t y =
        std::clamp(note_->Y(), work.top, std::max(work.top, work.bottom - window.Height()));
    Move(x, y);
}

bool PinnetWindow::OnInitDialog() {
    // Told from the program's other windows by its role, whatever its
    // caption says.
    SetRole(WindowRole);
    edit_.Attach(*this, ControlNoteEdit);
    SetAnchor(ControlNoteEdit, wkit::AnchorStretch, wkit::AnchorStretch);
    edit_.RemoveTextLimit();
    if (IsReadOnlyCopy()) {
        edit_.SetReadOnly(true);
    }
    auto& preferences = plat::Preferences::Get();
    Place();
    if (IsKeptAbove()) {
        SetTopmost(true);
    }
    edit_.SelectNothing();
    ApplyColour(preferences.GetBool("UI.ShowNoteColours", true));
    if (preferences.GetBool("UI.ShowScrollBars", true)) {
        edit_.ShowScrollBars(2, true);
    }
    ShowText();
    ShowCaption();
    if (animate_) {
        Activate();
    }
    if (note_->IsFolded()) {
        ToggleFold();
    }
    changed_ = false;
    return true;
}

void PinnetWindow::ShowText() {
    // The edit box holds the only other copy of a text that may be many
    // megabytes: none is made on the way, and none kept to compare with.
    note_->SetAccessed(plat::Time::Now());
    const plat::String& stored = note_->PeekText();
    if (IsValidUtf8(stored)) {
        edit_.SetText(stored);
    } else {
        edit_.SetText(Windows1252ToUtf8(stored));
    }
    shownHash_ = TextHash(stored);
    textEdited_ = false;
}

void PinnetWindow::Changed() {
    changed_ = true;
    if (keeper_ != nullptr && !byProgram_) {
        keeper_->ChangeMade();
    }
}

bool PinnetWindow::OnEdited(std::int32_t, std::int32_t, std::intptr_t) {
    textEdited_ = true;
    Changed();
    // The caption follows the first line once the typing pauses, not at
    // every key: a large note's text is copied to find it.
    if (captionTimer_ == 0) {
        captionTimer_ = StartTimer(false, CaptionFollowsMilliseconds, CaptionFollows, this);
    }
    return true;
}

void PinnetWindow::CaptionFollows(std::uint32_t, void* data) {
    auto* window = static_cast<PinnetWindow*>(data);
    window->captionTimer_ = 0;
    window->Sync();
    window->ShowCaption();
}

plat::String PinnetWindow::DateText(const Note& note) {
    return note.Created().Format("%d/%m/%Y %H:%M");
}

void PinnetWindow::ShowCaption() {
    if (note_ == nullptr) {
        return;
    }
    // "Show date" keeps the caption of old, the creation date, while the
    // note is open; a folded note always shows what it is about.
    if (!folded_ && plat::Preferences::Get().GetBool(ShowDateKey, false)) {
        SetText(DateText(*note_));
        SetCaptionTip(plat::String(""));
        return;
    }
    const plat::String title = note_->MenuTitle();
    SetText(IsValidUtf8(title) ? title : Windows1252ToUtf8(title));
    SetCaptionTip(DateText(*note_));
}

bool PinnetWindow::OnShowDate() {
    auto& preferences = plat::Preferences::Get();
    preferences.SetBool(ShowDateKey, !preferences.GetBool(ShowDateKey, false));
    for (PinnetWindow* window : OpenWindows()) {
        window->ShowCaption();
        window->Invalidate();
    }
    return true;
}

void PinnetWindow::OnPlacedByUser() {
    placedByUser_ = true;
}

void PinnetWindow::PlaceMayHaveChanged() {
    changed_ = true;
    // The window manager frames and places a window after the program has
    // shown it, and some report a place inside their frame or none at all:
    // only the person's own move or resize is a change to save, and only
    // where it differs from the note's. While the autosave is due anyway, a
    // drag's every step need not be asked about.
    if (keeper_ != nullptr && note_ != nullptr && !byProgram_ && placedByUser_ &&
        !keeper_->IsAutosaveDue()) {
        const Placement shown = ShownPlacement();
        if (shown.x != note_->X() || shown.y != note_->Y() || shown.width != note_->Width() ||
            shown.height != note_->Height()) {
            keeper_->ChangeMade();
        }
    }
}

bool PinnetWindow::OnMove(std::int32_t, std::int32_t) {
    PlaceMayHaveChanged();
    return false;
}

bool PinnetWindow::OnSize(std::int32_t width, std::int32_t height) {
    if (!folded_) {
        Dialog::OnSize(width, height);
    }
    PlaceMayHaveChanged();
    return true;
}

PinnetWindow::Placement PinnetWindow::ShownPlacement() {
    // A place that differs from the note's is asked of the window system:
    // after a window manager framed the window, the toolkit's copy can stay
    // at the frame's corner of that moment (0,0 under openbox) while the
    // note is where it was put.
    wkit::Rect window = GetWindowRect();
    if (note_->IsPlaced() && (window.left != note_->X() || window.top != note_->Y())) {
        window = ConfirmedWindowRect();
    }
    // The edit box's size includes its scroll bar here, so the stored width
    // never grows by one each time a note with a scroll bar opens.
    const wkit::Rect text = edit_.GetClientRect();
    return {window.left, window.top, text.Width(), folded_ ? unfoldedTextHeight_ : text.Height()};
}

void PinnetWindow::Sync() {
    if (note_ == nullptr || !changed_) {
        return;
    }
    // The stored bytes stay as they are until the text itself is edited, so a
    // note in an 8-bit code page survives being moved or resized.
    if (textEdited_) {
        note_->SetText(edit_.GetText());
        shownHash_ = TextHash(note_->PeekText());
        textEdited_ = false;
    }
    // Only the person's moves and resizes are news: a window the program
    // placed (at the start, after a merge) reports a place and size back,
    // which under some window managers is not where the note is at all
    // (a place inside their frame, or 0,0 on Wayland), and that must not
    // read as a move to save and send to other copies. Where windows cannot
    // learn their place, only the size is the person's.
    if (placedByUser_) {
        const Placement shown = ShownPlacement();
        if (wkit::Desktop::WindowsKnowTheirPlaces() &&
            (!note_->IsPlaced() || shown.x != note_->X() || shown.y != note_->Y())) {
            note_->SetPosition(shown.x, shown.y);
        }
        if (shown.width != note_->Width() || shown.height != note_->Height()) {
            note_->SetSize(shown.width, shown.height);
        }
    }
    changed_ = false;
}

void PinnetWindow::ShowNoteAgain() {
    if (note_ == nullptr) {
        return;
    }
    const bool outerByProgram = std::exchange(byProgram_, true);
    if (!folded_) {
        Place();
    }
    ApplyColour(plat::Preferences::Get().GetBool("UI.ShowNoteColours", true));
    // Only a new text replaces the edit box's: a note merely moved elsewhere
    // keeps its caret and selection, as someone may be typing into it.
    if (TextHash(note_->PeekText()) != shownHash_) {
        ShowText();
        ShowCaption();
    }
    changed_ = false;
    byProgram_ = outerByProgram;
}

template <class Ask>
auto PinnetWindow::WhileAsking(Ask ask) {
    std::optional<NotesKeeper::DialogOpen> asking;
    if (keeper_ != nullptr) {
        asking.emplace(*keeper_);
    }
    return ask();
}

void PinnetWindow::Close(bool deleteNote) {
    Sync();
    if (note_ == nullptr) {
        return;
    }
    if (deleteNote && !note_->PeekText().IsEmpty()) {
        wkit::Question question(StringDeleteNoteTitle, StringDeleteNoteQuestion, this);
        question.SetPreferenceKey("UI.AskUserAbout.DeleteNote");
        if (!WhileAsking([&] { return question.AskYesNo(); })) {
            // "No" always asks again next time, even with the box ticked.
            plat::Preferences::Get().SetBool("UI.AskUserAbout.DeleteNote", true);
            return;
        }
    }
    Note* note = note_;
    Unlist();
    note_ = nullptr;
    if (deleteNote) {
        if (keeper_ != nullptr) {
            keeper_->Store().Delete(note);
            keeper_->ChangeMade();
        }
    } else {
        note->SetVisible(false);
    }
    Hide();
    End(0);
    ClosedWindows().emplace_back(this);
}

bool PinnetWindow::OnDestroy() {
    // Destroyed by other means than Close (the program's end): the object is
    // freed with the closed ones.
    const bool listed = Find(*this);
    Sync();
    if (note_ != nullptr) {
        note_->SetVisible(false);
    }
    Unlist();
    if (listed) {
        ClosedWindows().emplace_back(this);
    }
    return true;
}

bool PinnetWindow::OnCancel() {
    Close(true);
    return true;
}

bool PinnetWindow::OnHideNote() {
    Close(false);
    return true;
}

bool PinnetWindow::OnDeleteNote() {
    Close(true);
    return true;
}

bool PinnetWindow::OnPickColour() {
    Sync();
    if (note_ == nullptr) {
        return true;
    }
    plat::String title;
    plat::ResourceID{plat::ResourceID::StringKind, StringPickColourTitle}.LoadString(title);
    plat::Colour colour = note_->GetColour();
    if (!WhileAsking([&] { return wkit::ChooseColour(this, title, colour); }) || note_ == nullptr) {
        return true;
    }
    note_->SetPickedColour(colour);
    ApplyColour(true);
    Changed();
    Invalidate();
    return true;
}

bool PinnetWindow::IsReadOnlyCopy() const {
    return keeper_ != nullptr && keeper_->IsReadOnly();
}

bool PinnetWindow::OnFoldNote() {
    ToggleFold();
    return true;
}

bool PinnetWindow::OnRemindMe() {
    Sync();
    if (note_ == nullptr || IsReadOnlyCopy()) {
        return true;
    }
    ReminderDialog dialog(note_->GetReminder(), plat::Time::Now());
    const std::int32_t answer = WhileAsking([&] { return dialog.DoModal(); });
    if (answer != wkit::IdOK || note_ == nullptr || dialog.Chosen() == note_->GetReminder()) {
        return true;
    }
    note_->SetReminder(dialog.Chosen());
    Changed();
    if (wkit::Application* application = wkit::Application::Get()) {
        application->OnCommand(CommandRemindersChanged);
    }
    return true;
}

plat::String PinnetWindow::RemindMeLabel(const Reminder& reminder) {
    plat::String label;
    if (!reminder.IsSet()) {
        plat::ResourceID{plat::ResourceID::StringKind, StringRemindMe}.LoadString(label);
        return label;
    }
    plat::String when = reminder.Due().Format("%a %d %b %H:%M");
    if (reminder.Repeat() != ReminderRepeat::Once) {
        plat::String repeat;
        plat::ResourceID{plat::ResourceID::StringKind, reminder.Repeat() == ReminderRepeat::Daily
                                                           ? StringRepeatDaily
                                                           : StringRepeatWeekly}
            .LoadString(repeat);
        when = when + ", " + repeat;
    }
    plat::ResourceID{plat::ResourceID::StringKind, StringRemindMeAt}.FormatString(label,
                                                                                  when.c_str());
    return label;
}

bool PinnetWindow::OnKeyDown(std::int32_t key, std::uint32_t flags) {
    return OnNoteKey(key, flags);
}

bool PinnetWindow::OnNoteKey(std::int32_t key, std::uint32_t flags) {
    constexpr std::uint32_t modifiers = wkit::MouseShift | wkit::MouseControl | wkit::MouseAlt;
    const std::uint32_t held = flags & modifiers;
    if (key == wkit::KeyEscape) {
        Close(false);
        return true;
    }
    if ((key == wkit::KeyMenu && held == 0) || (key == wkit::KeyF10 && held == wkit::MouseShift)) {
        ShowCaptionMenu(true);
        return true;
    }
    if (held != wkit::MouseControl) {
        return false;
    }
    wkit::Application* application = wkit::Application::Get();
    switch (key) {
    case 'N':
        return application != nullptr && application->OnCommand(CommandNewNote);
    case 'F':
        return application != nullptr && application->OnCommand(CommandFindNote);
    case 'W':
        Close(true); // this window may be gone now
        return true;
    default:
        return false;
    }
}

void PinnetWindow::ToggleFold() {
    wkit::Rect window = GetWindowRect();
    if (!folded_) {
        unfoldedWindowHeight_ = window.Height();
        unfoldedTextHeight_ = edit_.GetClientRect().Height();
        folded_ = true;
        changed_ = true;
        Sync();
        edit_.Enable(false);
        edit_.Hide();
        ShowControl(wkit::SizeGripId, false);
        SetMinimumClientSize(NarrowestWidth, 0);
        SetClientSize(GetClientRect().Width(), 0);
        if (note_ != nullptr) {
            note_->SetFolded(true);
        }
        ShowCaption();
    } else {
        folded_ = false;
        SetMinimumClientSize(std::max(NarrowestWidth, Dialog::MinimumWidth()),
                             Dialog::MinimumHeight());
        window.bottom = window.top + unfoldedWindowHeight_;
        SetWindowRect(window);
        edit_.Enable(true);
        edit_.Show();
        ShowControl(wkit::SizeGripId, true);
        edit_.SetFocus();
        edit_.SelectNothing();
        Layout();
        if (note_ != nullptr) {
            note_->SetFolded(false);
        }
        ShowCaption();
    }
    Changed();
    Invalidate();
}

void PinnetWindow::ApplyColour(bool show) {
    // The whole note in its colour, as a paper note is, not just its text.
    if (show && note_ != nullptr) {
        edit_.SetBackColour(note_->GetColour());
        SetFaceColour(note_->GetColour());
    } else {
        edit_.ResetColours();
        SetFaceColour(std::nullopt);
    }
}

bool PinnetWindow::SetColour(std::int32_t command) {
    if (note_ == nullptr) {
        return true;
    }
    note_->SetColour(BaseColour(command));
    ApplyColour(true);
    Changed();
    Invalidate();
    return true;
}

wkit::Rect PinnetWindow::MinimiseButton() const {
    return CaptionButtonRect(1);
}

std::int32_t PinnetWindow::OnNonClientHitTest(wkit::Point point, std::int32_t hit) {
    if (MinimiseButton().Contains(point)) {
        return wkit::HitMinimiseButton;
    }
    if (folded_) {
        // Folded, a note is only sized sideways.
        switch (hit) {
        case wkit::HitTop:
        case wkit::HitBottom:
            return wkit::HitCaption;
        case wkit::HitTopLeft:
        case wkit::HitBottomLeft:
            return wkit::HitLeft;
        case wkit::HitTopRight:
        case wkit::HitBottomRight:
            return wkit::HitRight;
        default:
            break;
        }
    }
    return hit;
}

bool PinnetWindow::OnNonClientMouse(wkit::NonClientEvent event, std::uint32_t, wkit::Point,
                                    std::int32_t hit) {
    using Result = wkit::CaptionButtonTracker::Result;
    const bool onButton = hit == wkit::HitMinimiseButton;
    switch (event) {
    case wkit::NonClientEvent::LeftDown:
        return minimise_.Press(onButton) != Result::Ignored;
    case wkit::NonClientEvent::Move:
        return minimise_.Move(onButton) != Result::Ignored;
    case wkit::NonClientEvent::LeftUp:
        switch (minimise_.Release(onButton)) {
        case Result::Clicked:
            Close(false);
            return true;
        case Result::Used:
            return true;
        case Result::Ignored:
            return false;
        }
        return false;
    case wkit::NonClientEvent::Leave:
        minimise_.Leave();
        return false;
    case wkit::NonClientEvent::LeftDoubleClick:
        if (hit == wkit::HitCaption) {
            ToggleFold();
            return true;
        }
        return false;
    case wkit::NonClientEvent::RightDown:
        return hit == wkit::HitCaption || onButton;
    case wkit::NonClientEvent::RightUp:
        if (hit == wkit::HitCaption) {
            ShowCaptionMenu();
            return true;
        }
        return onButton;
    }
    return false;
}

void PinnetWindow::ShowCaptionMenu(bool fromKeyboard) {
    const bool colours = plat::Preferences::Get().GetBool("UI.ShowNoteColours", true);
    static std::shared_ptr<wkit::Menu> plain, coloured;
    std::shared_ptr<wkit::Menu>& loaded = colours ? coloured : plain;
    if (!loaded) {
        if (std::shared_ptr<wkit::Menu> whole =
                wkit::Menu::Load(colours ? MenuCaptionColours : MenuCaptionPlain)) {
            if (whole->Count() > 0) {
                loaded = whole->At(0).submenu;
            }
        }
        if (loaded && colours) {
            for (std::size_t i = 0; i < loaded->Count(); ++i) {
                wkit::MenuItem& item = loaded->At(i);
                if (item.id >= CommandYellow && item.id <= CommandCyan) {
                    item.ownerDrawn = true;
                    item.swatch = BaseColour(item.id).Tint(40);
                }
            }
        }
    }
    if (!loaded) {
        return;
    }
    // A desktop without a notification area has no icon to right-click:
    // every note offers the icon's menu too, under the program's name.
    wkit::Menu menu = *loaded;
    if (wkit::MenuItem* picked = menu.FindItem(CommandPickColour)) {
        picked->checked = note_ != nullptr && note_->PickedColour().has_value();
    }
    // Folding, which the mouse does on the caption, for the keyboard too.
    plat::String fold;
    plat::ResourceID{plat::ResourceID::StringKind, folded_ ? StringUnfoldNote : StringFoldNote}
        .LoadString(fold);
    menu.AppendSeparator();
    menu.Append(fold, CommandFoldNote);
    if (note_ != nullptr) {
        menu.Append(RemindMeLabel(note_->GetReminder()), CommandRemindMe);
        // A copy without the lock could never save the reminder it asked for.
        menu.At(menu.Count() - 1).enabled = !IsReadOnlyCopy();
        plat::String keepAbove;
        plat::ResourceID{plat::ResourceID::StringKind, StringKeepAbove}.LoadString(keepAbove);
        menu.Append(keepAbove, CommandKeepAbove, IsKeptAbove());
    }
    plat::String showDate;
    plat::ResourceID{plat::ResourceID::StringKind, StringShowDate}.LoadString(showDate);
    menu.Append(showDate, CommandShowDate, plat::Preferences::Get().GetBool(ShowDateKey, false));
    wkit::Application* application = wkit::Application::Get();
    if (std::shared_ptr<wkit::Menu> programMenu =
            application != nullptr ? application->ExportedIconMenu() : nullptr) {
        plat::String name;
        plat::ResourceID{plat::ResourceID::StringKind, StringProgramName}.LoadString(name);
        menu.AppendSeparator();
        menu.AppendSubmenu(name, programMenu);
    }
    // At the pointer, opening down and to the right, as a window's menus do;
    // from the keyboard, over the note's text, where the person is looking.
    const wkit::Rect window = GetWindowRect();
    const wkit::Point at =
        fromKeyboard ? wkit::Point{window.left + keyboardMenuInset, window.top + keyboardMenuInset}
                     : wkit::Desktop::CursorPosition();
    const std::int32_t command = menu.TrackAt(at, wkit::MenuCorner::TopLeft);
    if (command != 0 && !OnCommand(command) && application != nullptr) {
        application->OnCommand(command);
    }
}

bool PinnetWindow::OnNonClientPaint() {
    wkit::RedrawGC gc(*this);
    gc.DrawCaptionButton(MinimiseButton(), wkit::CaptionButton::Minimise, minimise_.State(active_));
    return true;
}

bool PinnetWindow::OnActivate(bool active) {
    active_ = active;
    Invalidate();
    return true;
}
