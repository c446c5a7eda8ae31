/*
 * Finds the notes folder and the notes file, and holds a file lock so that only one running copy
 * writes them. Load reads the file into a store and keeps aside a file that was cut short or
 * unreadable, restoring the notes from the previous file when it can. Failures go onto the error
 * stack, while Load reports to the user through told only. ClaimLock decides once whether this
 * copy owns the notes, stands down, or goes read-only; TakeLock then answers by that choice.
 */
#include "notes/NotesFile.h"

#include "notes/Resources.h"
#include "plat/ErrorStack.h"
#include "plat/ResourceID.h"
#include "plat/SystemError.h"

#include <cstring>

namespace {

plat::String LoadText(std::uint16_t id) {
    plat::String text;
    plat::ResourceID{plat::ResourceID::StringKind, id}.LoadString(text);
    return text;
}

} // namespace

bool NotesFile::FindFolder() {
    // Once a folder is found, later calls return at once and touch no errors.
    if (folderFound_) {
        return true;
    }
    auto& errors = plat::ErrorStateStack::Get();
    plat::FileSpec folder;
    if (!folder.SetToDocumentsFolder()) {
        errors.Clear();
        // The documents folder is tried a second time after its errors are cleared, and then the
        // program folder.
        if (!folder.SetToDocumentsFolder()) {
            errors.Clear();
            if (!folder.SetToProgramFolder()) {
                return errors.Push(plat::ErrNoNotesFolder, plat::SeverityError,
                                   LoadText(StringNoFolder).c_str());
            }
        }
    }
    folder_ = folder;
    folderFound_ = true;
    return true;
}

bool NotesFile::GetNotesPath(plat::FileSpec& out) {
    if (!FindFolder()) {
        return false;
    }
    plat::FileSpec oldPath(folder_);
    oldPath.Append(OldNotesName);
    plat::FileSpec newPath(folder_);
    newPath.Append(NotesName);
    // Moving to the new name is tried only when the old name is a file.
    if (oldPath.Exists() == plat::FileSpec::IsFile) {
        auto& errors = plat::ErrorStateStack::Get();
        const std::size_t before = errors.Count();
        // Only the copy that looks after the notes renames them. The rename
        // never replaces a file; with both present the old one stays in use
        // rather than losing either.
        if (!TakeLock() || !oldPath.MoveTo(newPath)) {
            // Errors from the failed lock or move are dropped, and the old file stays in use.
            errors.DropNewerThan(before);
            out = oldPath;
            return true;
        }
    }
    out = newPath;
    return true;
}

bool NotesFile::TakeLock() {
    auto& errors = plat::ErrorStateStack::Get();
    // A lock already held is enough; no second acquire is made.
    if (lock_.IsHeld()) {
        return true;
    }
    // readOnly_ is set by ClaimLock when the lock failed for a reason other than another holder.
    // Every later call refuses with access denied.
    if (readOnly_) {
        plat::String text;
        plat::ResourceID{plat::ResourceID::StringKind, StringCannotLock}.FormatString(
            text, LockTrouble().c_str());
        return errors.Push(plat::ErrAccessDenied, plat::SeverityError, text.c_str());
    }
    // A copy that stood down never tries the lock again.
    if (!standingDown_) {
        if (!FindFolder()) {
            return false;
        }
        lockResult_ = lock_.Acquire(LockPath());
        if (lockResult_ == plat::FileLock::Result::Acquired) {
            return true;
        }
    }
    // Another holder, now or at the claim, gets the "locked elsewhere" message rather than a
    // system error.
    if (standingDown_ || lockResult_ == plat::FileLock::Result::HeldElsewhere) {
        return errors.Push(plat::ErrAccessDenied, plat::SeverityError,
                           LoadText(StringLockedElsewhere).c_str());
    }
    // Named by its cause, so that a full disk gets the disk-full question.
    plat::String text;
    plat::ResourceID{plat::ResourceID::StringKind, StringCannotLock}.FormatString(
        text, std::strerror(lock_.LastError()));
    // The errno from the lock becomes the pushed error code.
    return errors.Push(plat::MapSystemError(lock_.LastError()), plat::SeverityError, text.c_str());
}

plat::String NotesFile::LockTrouble() const {
    return plat::String(std::strerror(lock_.LastError()));
}

// Ours means the lock was taken, any old-style lock was retired, and stale temporaries were
// removed. HeldElsewhere stands this copy down. NoLock makes it read-only.
NotesFile::Claim NotesFile::ClaimLock() {
    auto& errors = plat::ErrorStateStack::Get();
    if (!FindFolder()) {
        errors.Clear();
        return Claim::NoFolder;
    }
    if (TakeLock()) {
        // An old-style lock held by another program counts as the notes being held elsewhere, so
        // this lock is given back.
        if (!RetireOldLock()) {
            lock_.Release();
            standingDown_ = true;
            return Claim::HeldElsewhere;
        }
        // Temporaries are removed only while this copy holds the lock, so another writer's are
        // never touched.
        RemoveStaleTemporaries();
        return Claim::Ours;
    }
    errors.Clear();
    if (lockResult_ == plat::FileLock::Result::HeldElsewhere) {
        standingDown_ = true;
        return Claim::HeldElsewhere;
    }
    readOnly_ = true;
    return Claim::NoLock;
}

// The name is "noterix-", the folder path's hash as 16 hex digits, a dot and kind, placed in the
// runtime folder or else in the program's own state folder. Equal folder paths give equal names,
// so copies sharing a notes folder share the lock.
plat::FileSpec NotesFile::PrivatePath(const char* kind) {
    if (folder_.Path().IsEmpty()) {
        FindFolder();
    }
    const plat::String& folder = folder_.Path();
    // One lock and one channel for each notes folder.
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a over the folder's path
    for (std::size_t i = 0; i < folder.Length(); ++i) {
        hash = (hash ^ static_cast<unsigned char>(folder[i])) * 1099511628211ull;
    }
    plat::String name;
    name.Format("noterix-%016llx.%s", static_cast<unsigned long long>(hash), kind);
    plat::FileSpec place;
    if (!place.SetToRuntimeFolder()) {
        OwnStateFolder(place);
    }
    place.Append(name.c_str());
    return place;
}

bool NotesFile::RetireOldLock() {
    plat::FileSpec old(folder_);
    old.Append(OldLockName);
    // With no old lock file there is nothing to retire.
    if (old.Exists() != plat::FileSpec::IsFile) {
        return true;
    }
    plat::FileLock theirs;
    // Only another holder blocks; any other outcome lets the old file be removed, and errors from
    // the removal are dropped.
    if (theirs.Acquire(old) == plat::FileLock::Result::HeldElsewhere) {
        return false;
    }
    auto& errors = plat::ErrorStateStack::Get();
    const std::size_t before = errors.Count();
    old.Remove();
    errors.DropNewerThan(before);
    return true;
}

void NotesFile::RemoveStaleTemporaries() {
    // Temporaries are cleared beside each of the notes file, its old name and the open-notes file.
    for (const char* name : {NotesName, OldNotesName, OpenNotesName}) {
        plat::FileSpec path(folder_);
        path.Append(name);
        path.RemoveStaleTemporaries();
    }
}

// Returns true when the file was read or is absent. On false, told holds either the failure
// message or what recovery kept.
bool NotesFile::Load(NoteStore& store, plat::String& told) {
    plat::FileSpec path;
    if (!GetNotesPath(path)) {
        plat::ErrorStateStack::Get().Clear();
        told = LoadText(StringLoadFailed);
        return false;
    }
    if (store.LoadFromFile(path)) {
        KeepCutShort(store, path, told);
        return true;
    }
    RecoverUnreadable(store, path, told);
    return false;
}

void NotesFile::KeepCutShort(NoteStore& store, const plat::FileSpec& path, plat::String& told) {
    // A clean read needs nothing kept and leaves told as it was.
    if (store.CutShortNote().IsEmpty()) {
        return;
    }
    // Kept before the first save writes the note as far as it went.
    auto& errors = plat::ErrorStateStack::Get();
    plat::String kept;
    // The copy needs the lock, and the message is given only when a copy was actually made.
    if (TakeLock() && store.KeepCutShort(path, kept) && !kept.IsEmpty()) {
        plat::ResourceID{plat::ResourceID::StringKind, StringKeptTruncated}.FormatString(
            told, store.CutShortNote().c_str(), kept.c_str());
    }
    // Errors are cleared either way: told alone carries the outcome.
    errors.Clear();
}

void NotesFile::RecoverUnreadable(NoteStore& store, const plat::FileSpec& path,
                                  plat::String& told) {
    auto& errors = plat::ErrorStateStack::Get();
    errors.Clear();
    plat::String kept;
    // Without the lock or a copy the damaged file stays in place, and told gives the plain
    // failure.
    if (!TakeLock() || !store.KeepUnreadable(path, kept) || kept.IsEmpty()) {
        // Nowhere to keep it now: the first save keeps it aside instead.
        errors.Clear();
        told = LoadText(StringLoadFailed);
        return;
    }
    const plat::FileSpec previous(path.Path() + NoteStore::PreviousSuffix);
    NoteStore restored;
    // The previous file is used only when it reads and holds at least one note.
    if (previous.Exists() == plat::FileSpec::IsFile && restored.LoadFromFile(previous) &&
        restored.Count() > 0) {
        // The previous file's notes replace what little could be read; the
        // damaged file is safe beside it.
        store.DeleteAll();
        Note* note = nullptr;
        // Index 0 is taken each time because Remove shifts the rest down; ownership passes note by
        // note to store.
        while (restored.GetAt(0, note)) {
            restored.Remove(note);
            // Each restored note is dirty, so the next save writes it into the notes file.
            note->MarkDirty();
            store.Add(note);
        }
        plat::ResourceID{plat::ResourceID::StringKind, StringRestoredPrevious}.FormatString(
            told, kept.c_str(), previous.Path().c_str());
    } else {
        plat::ResourceID{plat::ResourceID::StringKind, StringKeptUnreadable}.FormatString(
            told, kept.c_str());
    }
    errors.Clear();
}

// Resolves the state folder plus StateFolderName, making it if it is missing. out is set only on
// success, and errors from the attempt are dropped.
bool NotesFile::OwnStateFolder(plat::FileSpec& out) {
    auto& errors = plat::ErrorStateStack::Get();
    const std::size_t before = errors.Count();
    plat::FileSpec place;
    bool found = place.SetToStateFolder();
    if (found) {
        place.Append(StateFolderName);
        found = place.Exists() == plat::FileSpec::IsFolder || plat::FileSpec::MakeFolder(place);
    }
    errors.DropNewerThan(before);
    if (found) {
        out = place;
    }
    return found;
}

bool NotesFile::OpenNotesPath(plat::FileSpec& out) {
    if (!OwnStateFolder(out)) {
        return false;
    }
    out.Append(OpenNotesName);
    return true;
}

bool NotesFile::SaveOpenNotes(NoteStore& store, const std::vector<Note*>& open) {
    // Only the copy that looks after the notes writes even this file, so
    // that two copies' open notes never mix in it.
    plat::FileSpec path;
    plat::FileSpec openPath;
    // PrepareSave must succeed here as it does for a full save.
    if (!PrepareSave(path) || !OpenNotesPath(openPath)) {
        plat::ErrorStateStack::Get().Clear();
        return false;
    }
    // Saving only the open notes skips the keep-aside steps and leaves the store's seen version
    // and dirty flags as they were.
    if (!store.SaveToFile(openPath, true, open)) {
        plat::ErrorStateStack::Get().Clear(); // this one fails quietly
        return false;
    }
    return true;
}
