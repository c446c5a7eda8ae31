#include "notes/NotesKeeper.h"

#include <cstdio>

#include "notes/ColourCycle.h"
#include "notes/Resources.h"
#include "plat/ErrorStack.h"
#include "plat/ResourceID.h"
#include "plat/SystemError.h"
#include "plat/Timers.h"

#include <cstring>

namespace {

void AutosaveTick(std::uint32_t, void* data) {
    static_cast<NotesKeeper*>(data)->Autosave();
}

} // namespace

NotesKeeper::NotesKeeper(NotesUser& user) : user_(user) {
    InstallNoterixResources();
}

NotesKeeper::~NotesKeeper() {
    StopAutosave();
    watch_.Stop();
    if (settleTimer_ != 0) {
        plat::Timers::StopTimer(settleTimer_);
    }
}

void NotesKeeper::Alert(std::uint16_t title, std::uint16_t text) {
    plat::String titleText, bodyText;
    plat::ResourceID{plat::ResourceID::StringKind, title}.LoadString(titleText);
    plat::ResourceID{plat::ResourceID::StringKind, text}.LoadString(bodyText);
    const DialogOpen open(*this);
    user_.Alert(titleText, bodyText);
}

void NotesKeeper::Tell(std::uint16_t title, std::uint16_t text) {
    plat::String bodyText;
    plat::ResourceID{plat::ResourceID::StringKind, text}.LoadString(bodyText);
    TellText(title, bodyText);
}

void NotesKeeper::TellText(std::uint16_t title, const plat::String& text, const char* topic) {
    if (quiet_) {
        std::fprintf(stderr, "Noterix: %s\n", text.c_str());
        return;
    }
    plat::String titleText;
    plat::ResourceID{plat::ResourceID::StringKind, title}.LoadString(titleText);
    user_.Notice(titleText, text, topic);
}

bool NotesKeeper::Ask(std::uint16_t title, const plat::String& text) {
    plat::String titleText;
    plat::ResourceID{plat::ResourceID::StringKind, title}.LoadString(titleText);
    if (quiet_) {
        return false;
    }
    const DialogOpen open(*this);
    return user_.AskYesNo(titleText, text);
}

bool NotesKeeper::TakeLock() {
    auto& errors = plat::ErrorStateStack::Get();
    if (lock_.IsHeld()) {
        return true;
    }
    plat::String text;
    if (!standingDown_) {
        if (!FindFolder()) {
            return false;
        }
        plat::FileSpec lockPath(folder_);
        lockPath.Append(LockName);
        lockResult_ = lock_.Acquire(lockPath);
        if (lockResult_ == plat::FileLock::Result::Acquired) {
            return true;
        }
    }
    if (standingDown_ || lockResult_ == plat::FileLock::Result::HeldElsewhere) {
        plat::ResourceID{plat::ResourceID::StringKind, StringLockedElsewhere}.LoadString(text);
        return errors.Push(plat::ErrAccessDenied, plat::SeverityError, text.c_str());
    }
    // Named by its cause, so that a full disk gets the disk-full question.
    plat::ResourceID{plat::ResourceID::StringKind, StringCannotLock}.FormatString(
        text, std::strerror(lock_.LastError()));
    return errors.Push(plat::MapSystemError(lock_.LastError()), plat::SeverityError, text.c_str());
}

void NotesKeeper::TellOfChangedCopy() {
    plat::String copy, text;
    if (store_.TakeChangedCopy(copy)) {
        plat::ResourceID{plat::ResourceID::StringKind, StringChangedElsewhere}.FormatString(
            text, copy.c_str());
        TellText(StringProgramName, text);
    }
}

bool NotesKeeper::FindFolder() {
    if (folderFound_) {
        return true;
    }
    auto& errors = plat::ErrorStateStack::Get();
    plat::FileSpec folder;
    if (!folder.SetToDocumentsFolder()) {
        errors.Clear();
        if (!folder.SetToDocumentsFolder()) {
            errors.Clear();
            if (!folder.SetToProgramFolder()) {
                plat::String text;
                plat::ResourceID{plat::ResourceID::StringKind, StringNoFolder}.LoadString(text);
                return errors.Push(plat::ErrNoNotesFolder, plat::SeverityError, text.c_str());
            }
        }
    }
    folder_ = folder;
    folderFound_ = true;
    return true;
}

bool NotesKeeper::GetNotesPath(plat::FileSpec& out) {
    if (!FindFolder()) {
        return false;
    }
    plat::FileSpec oldPath(folder_);
    oldPath.Append(OldNotesName);
    plat::FileSpec newPath(folder_);
    newPath.Append(NotesName);
    if (oldPath.Exists() == plat::FileSpec::IsFile) {
        auto& errors = plat::ErrorStateStack::Get();
        const std::size_t before = errors.Count();
        // Only the copy that looks after the notes renames them. The rename
        // never replaces a file; with both present the old one stays in use
        // rather than losing either.
        if (!TakeLock() || !oldPath.MoveTo(newPath)) {
            errors.DropNewerThan(before);
            out = oldPath;
            return true;
        }
    }
    out = newPath;
    return true;
}

void NotesKeeper::RecoverUnreadable(const plat::FileSpec& path) {
    auto& errors = plat::ErrorStateStack::Get();
    errors.Clear();
    plat::String kept;
    if (!TakeLock() || !store_.KeepUnreadable(path, kept) || kept.IsEmpty()) {
        // Nowhere to keep it now: the first save keeps it aside instead.
        errors.Clear();
        Tell(StringLoadFailedTitle, StringLoadFailed);
        return;
    }
    plat::String text;
    const plat::FileSpec previous(path.Path() + NoteStore::PreviousSuffix);
    NoteStore restored;
    if (previous.Exists() == plat::FileSpec::IsFile && restored.LoadFromFile(previous) &&
        restored.Count() > 0) {
        // The previous file's notes replace what little could be read; the
        // damaged file is safe beside it.
        store_.DeleteAll();
        Note* note = nullptr;
        while (restored.GetAt(0, note)) {
            restored.Remove(note);
            note->MarkDirty();
            store_.Add(note);
        }
        plat::ResourceID{plat::ResourceID::StringKind, StringRestoredPrevious}.FormatString(
            text, kept.c_str(), previous.Path().c_str());
    } else {
        plat::ResourceID{plat::ResourceID::StringKind, StringKeptUnreadable}.FormatString(
            text, kept.c_str());
    }
    errors.Clear();
    TellText(StringLoadFailedTitle, text);
}

bool NotesKeeper::LoadNotes() {
    plat::FileSpec path;
    if (!GetNotesPath(path)) {
        plat::ErrorStateStack::Get().Clear();
        Tell(StringLoadFailedTitle, StringLoadFailed);
        return false;
    }
    const bool read = store_.LoadFromFile(path);
    if (read) {
        versions_.RecordShared(store_);
    } else {
        RecoverUnreadable(path);
    }
    for (std::size_t i = 0; i < store_.Count(); ++i) {
        Note* note = nullptr;
        if (store_.GetAt(i, note) && note->IsVisible()) {
            user_.OpenNoteWindow(*note);
        }
    }
    return read;
}

bool NotesKeeper::SaveNotes() {
    user_.CopyEditsIntoNotes();
    plat::FileSpec path;
    if (!TakeLock() || !GetNotesPath(path)) {
        ChangeMade();
        return false;
    }
    // Someone else's version of the file is merged first, so that the save
    // writes both sides' notes.
    MergeChangedFile(path);
    if (!store_.SaveToFile(path, false)) {
        // A version kept aside before a failed save is still the file in
        // place too; the user hears of it once ours has replaced it.
        ChangeMade(); // tried again a period later
        return false;
    }
    CancelAutosave();
    versions_.RecordWritten(store_);
    TellOfChangedCopy();
    return true;
}

bool NotesKeeper::SaveNow() {
    if (SaveNotes()) {
        lastFailureTold_.Empty();
        return true;
    }
    ReportSaveFailure(true);
    return false;
}

void NotesKeeper::Autosave() {
    CancelAutosave();
    if (IsDialogOpen()) {
        ChangeMade(); // the next tick comes soon enough
        return;
    }
    user_.CopyEditsIntoNotes();
    if (!store_.IsModified()) {
        return;
    }
    if (SaveNotes()) {
        lastFailureTold_.Empty();
        return;
    }
    // Every minute the same alert would only be in the way: a failure is
    // told again once its reason changes.
    ReportSaveFailure(false);
}

void NotesKeeper::ReportSaveFailure(bool always) {
    auto& errors = plat::ErrorStateStack::Get();
    const plat::String reason = errors.Count() > 0 ? errors.Top().message : plat::String("");
    errors.Clear();
    if (!always && reason == lastFailureTold_) {
        return;
    }
    lastFailureTold_ = reason;
    plat::FileSpec path;
    GetNotesPath(path);
    errors.Clear();
    plat::String text;
    plat::ResourceID{plat::ResourceID::StringKind, StringSaveFailedKept}.FormatString(
        text, path.Path().c_str(), reason.c_str());
    TellText(StringProblemTitle, text, SaveFailedTopic);
}

bool NotesKeeper::SaveOpenNotes() {
    user_.CopyEditsIntoNotes();
    plat::FileSpec path;
    if (!TakeLock() || !GetNotesPath(path)) {
        plat::ErrorStateStack::Get().Clear();
        return false;
    }
    plat::FileSpec openPath(path.Folder());
    openPath.Append(OpenNotesName);
    const std::vector<Note*> open = user_.OpenNotes();
    if (!store_.SaveToFile(openPath, true, open)) {
        plat::ErrorStateStack::Get().Clear(); // this one fails quietly
        return false;
    }
    return true;
}

Note& NotesKeeper::CreateNote() {
    auto* note = new Note;
    note->SetColour(NextNoteColour());
    plat::Guid guid;
    note->GetGuid(guid);
    store_.Add(note);
    ChangeMade();
    return *note;
}

void NotesKeeper::StartAutosave(std::uint32_t milliseconds) {
    autosavePeriod_ = milliseconds;
    // Notes the start-up added or restored are due like any change.
    if (store_.IsModified()) {
        ChangeMade();
    }
}

void NotesKeeper::StopAutosave() {
    autosavePeriod_ = 0;
    CancelAutosave();
}

void NotesKeeper::ChangeMade() {
    // Later changes ride on the timer the first one armed: each is saved
    // within the period all the same.
    if (autosavePeriod_ != 0 && timer_ == 0) {
        timer_ = plat::Timers::StartTimer(false, autosavePeriod_, AutosaveTick, this);
    }
}

void NotesKeeper::CancelAutosave() {
    if (timer_ != 0) {
        plat::Timers::StopTimer(timer_);
        timer_ = 0;
    }
}
