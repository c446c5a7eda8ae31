/*
 * Keeps at most one find dialog alive at a time: Open creates it or brings the existing one
 * forward, and its handlers rerun the search as the field changes, move the list's choice for the
 * field's keys and open the chosen note. Finish ends the dialog from inside its own handlers, so
 * ownership passes from openDialog to closedDialog, and the object is freed only at the next Open
 * or at Close.
 */
#include "tray/FindDialog.h"

#include "notes/Note.h"
#include "notes/NotesKeeper.h"
#include "tray/PinnetWindow.h"
#include "tray/TrayResources.h"

#include <algorithm>

namespace {

std::unique_ptr<FindDialog> openDialog;
// A dialog ends from its own handlers; it is freed at the next opening.
std::unique_ptr<FindDialog> closedDialog;

// Edit changes of the search field and a chosen list line go to the members below, and the end
// entry closes the table.
const wkit::CommandEntry entries[] = {
    wkit::OnNotificationEntry<&FindDialog::OnSearchChanged>(wkit::EditChanged, ControlFindText,
                                                            ControlFindText),
    wkit::OnNotificationEntry<&FindDialog::OnLineChosen>(wkit::ListLineChosen, ControlFindList,
                                                         ControlFindList),
    wkit::EndOfCommands(),
};

} // namespace

// Entries not matched here fall through to the base dialog's map.
const wkit::CommandMap FindDialog::commandMap = {&wkit::Dialog::commandMap, entries};

bool SearchField::WantsKey(std::int32_t key) {
    // Exactly the keys OnKeyDown handles; a key added to one belongs in the other.
    return key == wkit::KeyReturn || key == wkit::KeyUp || key == wkit::KeyDown ||
           key == wkit::KeyPageUp || key == wkit::KeyPageDown;
}

bool SearchField::OnKeyDown(std::int32_t key, std::uint32_t) {
    switch (key) {
    case wkit::KeyReturn:
        dialog_.OnOK();
        return true;
    case wkit::KeyUp:
        dialog_.MoveChoice(-1);
        return true;
    case wkit::KeyDown:
        dialog_.MoveChoice(1);
        return true;
    case wkit::KeyPageUp:
        dialog_.MoveChoice(-FindDialog::PageLines);
        return true;
    case wkit::KeyPageDown:
        dialog_.MoveChoice(FindDialog::PageLines);
        return true;
    default:
        return false;
    }
}

FindDialog::FindDialog(NotesKeeper& keeper)
    : Dialog(DialogFind, nullptr), keeper_(keeper), field_(*this) {}

void FindDialog::Close() {
    if (openDialog) {
        openDialog->Finish();
    }
    // Frees the finished dialog at once, since no later Open will.
    closedDialog.reset();
}

FindDialog* FindDialog::Current() {
    return openDialog.get();
}

void FindDialog::Open(NotesKeeper& keeper) {
    if (openDialog) {
        openDialog->Activate();
        openDialog->field_.SetFocus();
        return;
    }
    closedDialog.reset();
    openDialog.reset(new FindDialog(keeper));
    // A failed Create leaves no open dialog, so the next Open tries again.
    if (!openDialog->Create(true)) {
        openDialog.reset();
        return;
    }
    openDialog->Activate();
    openDialog->field_.SetFocus();
}

bool FindDialog::OnInitDialog() {
    field_.Attach(*this, ControlFindText);
    list_.Attach(*this, ControlFindList);
    SetAnchor(ControlFindText, wkit::AnchorStretch, wkit::AnchorFixed);
    SetAnchor(ControlFindList, wkit::AnchorStretch, wkit::AnchorStretch);
    SetAnchor(wkit::IdOK, wkit::AnchorMove, wkit::AnchorMove);
    SetAnchor(wkit::IdCancel, wkit::AnchorMove, wkit::AnchorMove);
    index_ = std::make_unique<NoteIndex>(keeper_.Store());
    // Searches the empty text so the list is filled before anything is typed.
    found_ = index_->Find(plat::String(""));
    ShowFound();
    SetTopmost(true);
    return true;
}

std::vector<plat::String> FindDialog::FoundTitles() const {
    std::vector<plat::String> titles;
    titles.reserve(found_.size());
    for (const std::size_t entry : found_) {
        titles.push_back(index_->Title(entry));
    }
    return titles;
}

void FindDialog::ShowFound() {
    list_.SetLines(FoundTitles());
    EnableControl(wkit::IdOK, !found_.empty());
}

bool FindDialog::OnSearchChanged(std::int32_t, std::int32_t, std::intptr_t) {
    // index_ is null once Finish has run, so a late edit notification changes nothing.
    if (index_) {
        found_ = index_->Find(field_.GetText());
        ShowFound();
    }
    return true;
}

bool FindDialog::OnLineChosen(std::int32_t, std::int32_t, std::intptr_t) {
    return OnOK();
}

void FindDialog::MoveChoice(std::int32_t lines) {
    if (found_.empty()) {
        return;
    }
    const std::int32_t last = static_cast<std::int32_t>(found_.size()) - 1;
    list_.SelectLine(std::clamp(list_.SelectedLine() + lines, std::int32_t{0}, last));
}

bool FindDialog::OnOK() {
    const std::int32_t line = list_.SelectedLine();
    if (!index_ || line < 0 || static_cast<std::size_t>(line) >= found_.size()) {
        return true; // nothing found: the search can still change
    }
    // Deleted meanwhile (a merge), it is no longer there to show.
    Note* note = keeper_.Store().Find(index_->NoteGuid(found_[static_cast<std::size_t>(line)]));
    NotesKeeper& keeper = keeper_;
    // Finish resets index_, so the note had to be looked up before it.
    Finish();
    if (note == nullptr) {
        return true;
    }
    if (PinnetWindow* window = PinnetWindow::Open(*note, &keeper, true)) {
        window->Activate();
        window->Edit().SetFocus();
    }
    return true;
}

bool FindDialog::OnCancel() {
    Finish();
    return true;
}

void FindDialog::Finish() {
    index_.reset();
    found_.clear();
    End(wkit::IdCancel);
    // Moving rather than destroying keeps this object alive while the handler that called Finish
    // is still running.
    if (openDialog.get() == this) {
        closedDialog = std::move(openDialog);
    }
}
