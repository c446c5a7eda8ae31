// The notes folder shared with a sync tool: outside versions of the notes
// file and the tool's conflict copies merge into the notes, note by note.

#include "notes/NotesKeeper.h"
#include "notes/Resources.h"
#include "plat/ErrorStack.h"
#include "plat/Timers.h"

#include <cstdio>
#include <cstring>

namespace {

void SettleTick(std::uint32_t, void* data) {
    static_cast<NotesKeeper*>(data)->SyncWithFolder();
}

// What sync tools call the version they could not put in place: Syncthing
// inserts the first before the file's extension, others put the second in
// brackets after its stem.
constexpr const char* ConflictMarkers[] = {".sync-conflict-", "conflicted copy"};

bool Contains(const plat::String& text, const char* part) {
    return std::strstr(text.c_str(), part) != nullptr;
}

} // namespace

bool NotesKeeper::IsConflictCopyName(const plat::String& name, const char* notesName) {
    const plat::String notes(notesName);
    std::size_t dot = 0;
    const plat::String stem = notes.Find('.', dot) ? notes.Left(dot) : notes;
    if (name.Length() <= stem.Length() || !(name.Left(stem.Length()) == stem) ||
        Contains(name, MergedSuffix)) {
        return false;
    }
    for (const char* marker : ConflictMarkers) {
        if (Contains(name, marker)) {
            return true;
        }
    }
    return false;
}

bool NotesKeeper::WatchNotesFolder() {
    if (standingDown_ || !FindFolder()) {
        plat::ErrorStateStack::Get().Clear();
        return false;
    }
    if (watch_.IsWatching()) {
        return true;
    }
    if (!watch_.Watch(folder_, [this](const plat::String& name) { NotesFolderChanged(name); })) {
        plat::ErrorStateStack::Get().Clear(); // the saves still merge what changed
        return false;
    }
    return true;
}

void NotesKeeper::NotesFolderChanged(const plat::String& name) {
    const bool ours = name.IsEmpty() || name == plat::String(NotesName) ||
                      name == plat::String(OldNotesName) || IsConflictCopyName(name, NotesName) ||
                      IsConflictCopyName(name, OldNotesName);
    if (!ours || settleTimer_ != 0) {
        return;
    }
    settleTimer_ = plat::Timers::StartTimer(false, SettleMilliseconds, SettleTick, this);
    if (settleTimer_ == 0) {
        SyncWithFolder(); // no event loop to wait in
    }
}

void NotesKeeper::LogMerge(const plat::String& from, const MergeReport& report) {
    std::fprintf(stderr, "Noterix: merged %s: %d added, %d changed, %d removed, %d kept both\n",
                 from.c_str(), report.added, report.changed, report.removed, report.keptBoth);
}

bool NotesKeeper::MergeChangedFile(const plat::FileSpec& path) {
    if (!store_.IsChangedOnDisk(path)) {
        return false;
    }
    NoteStore theirs;
    // An empty or unreadable version is no list of notes: the next save
    // keeps it aside rather than reading "everything deleted" into it.
    if (!theirs.LoadFromFile(path) || theirs.ReadEmptyFile()) {
        plat::ErrorStateStack::Get().Clear();
        return false;
    }
    user_.CopyEditsIntoNotes();
    const MergeReport report = MergeNotes(store_, theirs, versions_, MergeSource::NotesFile, user_);
    store_.TakeSeenVersion(theirs);
    LogMerge(path.Path(), report);
    return true;
}

int NotesKeeper::AbsorbConflictCopies(const plat::FileSpec& path) {
    auto& errors = plat::ErrorStateStack::Get();
    const std::size_t before = errors.Count();
    std::vector<plat::String> names;
    plat::FileSpec folder(path.Folder());
    int absorbed = 0;
    if (folder.ListFiles(names)) {
        const plat::String notesName = path.FileName();
        for (const plat::String& name : names) {
            if (!IsConflictCopyName(name, notesName.c_str())) {
                continue;
            }
            plat::FileSpec copy(folder);
            copy.Append(name.c_str());
            NoteStore theirs;
            if (!theirs.LoadFromFile(copy) || theirs.ReadEmptyFile()) {
                continue; // not notes: left where it is, for the user
            }
            user_.CopyEditsIntoNotes();
            const MergeReport report =
                MergeNotes(store_, theirs, versions_, MergeSource::ConflictCopy, user_);
            LogMerge(copy.Path(), report);
            ++absorbed;
            // Merged: out of the way, under a name no sync tool or merge
            // takes for a conflict copy again. Never over another file.
            constexpr int attempts = 100;
            for (int attempt = 1; attempt <= attempts; ++attempt) {
                plat::String aside = copy.Path() + MergedSuffix;
                if (attempt > 1) {
                    plat::String number;
                    number.Format("-%d", attempt);
                    aside.Append(number);
                }
                if (copy.MoveTo(plat::FileSpec(aside))) {
                    break;
                }
            }
        }
    }
    errors.DropNewerThan(before);
    return absorbed;
}

void NotesKeeper::SyncWithFolder() {
    if (settleTimer_ != 0) {
        plat::Timers::StopTimer(settleTimer_);
        settleTimer_ = 0;
    }
    if (standingDown_) {
        return;
    }
    if (IsDialogOpen()) {
        // A note may be asking whether to delete itself: merge afterwards.
        settleTimer_ = plat::Timers::StartTimer(false, SettleMilliseconds, SettleTick, this);
        return;
    }
    auto& errors = plat::ErrorStateStack::Get();
    plat::FileSpec path;
    if (!GetNotesPath(path)) {
        errors.Clear();
        return;
    }
    const bool merged = MergeChangedFile(path);
    const int absorbed = AbsorbConflictCopies(path);
    // Only the copy that holds the lock writes; a failure waits for the
    // autosave, which tells the user.
    if ((merged || absorbed > 0) && store_.IsModified() && lock_.IsHeld() && !SaveNotes()) {
        errors.Clear();
    }
    if (store_.IsModified()) {
        ChangeMade(); // a copy without the lock takes it, and saves, later
    }
}
