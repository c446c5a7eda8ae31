#include "notes/NotesSync.h"

#include "notes/NotesFile.h"
#include "plat/ErrorStack.h"
#include "plat/Timers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// What sync tools call the version they could not put in place: Syncthing
// inserts the first before the file's extension, others put the second in
// brackets after its stem.
constexpr const char* ConflictMarkers[] = {".sync-conflict-", "conflicted copy"};

bool Contains(const plat::String& text, const char* part) {
    return std::strstr(text.c_str(), part) != nullptr;
}

} // namespace

void AddTo(MergeReport& total, MergeReport&& more) {
    total.added += more.added;
    total.changed += more.changed;
    total.removed += more.removed;
    total.keptBoth += more.keptBoth;
    total.shown.insert(total.shown.end(), more.shown.begin(), more.shown.end());
    total.followed.insert(total.followed.end(), more.followed.begin(), more.followed.end());
    total.removedNotes.insert(total.removedNotes.end(),
                              std::make_move_iterator(more.removedNotes.begin()),
                              std::make_move_iterator(more.removedNotes.end()));
}

NotesSync::NotesSync(NoteStore& store, std::function<void()> settled)
    : store_(store), settled_(std::move(settled)) {}

NotesSync::~NotesSync() {
    StopWatching();
    SettleDone();
}

bool NotesSync::IsConflictCopyName(const plat::String& name, const char* notesName) {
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

bool NotesSync::Watch(const plat::FileSpec& folder) {
    if (watch_.IsWatching()) {
        return true;
    }
    if (!watch_.Watch(folder, [this](const plat::String& name) { FolderChanged(name); })) {
        plat::ErrorStateStack::Get().Clear(); // the saves still merge what changed
        return false;
    }
    return true;
}

void NotesSync::StopWatching() {
    watch_.Stop();
}

void NotesSync::SettleTick(std::uint32_t, void* data) {
    static_cast<NotesSync*>(data)->settled_();
}

void NotesSync::FolderChanged(const plat::String& name) {
    const char* notesName = NotesFile::NotesName;
    const char* oldName = NotesFile::OldNotesName;
    const bool ours = name.IsEmpty() || name == plat::String(notesName) ||
                      name == plat::String(oldName) || IsConflictCopyName(name, notesName) ||
                      IsConflictCopyName(name, oldName);
    if (!ours || settleTimer_ != 0) {
        return;
    }
    settleTimer_ = plat::Timers::StartTimer(false, SettleMilliseconds, SettleTick, this);
    if (settleTimer_ == 0) {
        settled_(); // no event loop to wait in
    }
}

void NotesSync::SettleDone() {
    if (settleTimer_ != 0) {
        plat::Timers::StopTimer(settleTimer_);
        settleTimer_ = 0;
    }
}

void NotesSync::SettleLater() {
    SettleDone();
    settleTimer_ = plat::Timers::StartTimer(false, SettleMilliseconds, SettleTick, this);
}

void NotesSync::LogMerge(const plat::String& from, const MergeReport& report) {
    std::fprintf(stderr, "Noterix: merged %s: %d added, %d changed, %d removed, %d kept both\n",
                 from.c_str(), report.added, report.changed, report.removed, report.keptBoth);
}

MergeReport NotesSync::MergeChangedFile(const plat::FileSpec& path, bool& merged) {
    merged = false;
    if (!store_.IsChangedOnDisk(path)) {
        return {};
    }
    NoteStore theirs;
    // An empty or unreadable version is no list of notes: the next save
    // keeps it aside rather than reading "everything deleted" into it.
    if (!theirs.LoadFromFile(path) || theirs.ReadEmptyFile()) {
        plat::ErrorStateStack::Get().Clear();
        return {};
    }
    MergeReport report = MergeNotes(store_, theirs, versions_, MergeSource::NotesFile);
    store_.TakeSeenVersion(theirs);
    LogMerge(path.Path(), report);
    merged = true;
    return report;
}

bool NotesSync::IsAbsorbed(const plat::FileSpec& copy, const plat::FileStamp& stamp) const {
    return std::any_of(absorbed_.begin(), absorbed_.end(), [&](const Absorbed& absorbed) {
        return absorbed.path.Path() == copy.Path() && absorbed.stamp == stamp;
    });
}

MergeReport NotesSync::AbsorbConflictCopies(const plat::FileSpec& path, int& absorbed) {
    auto& errors = plat::ErrorStateStack::Get();
    const std::size_t before = errors.Count();
    std::vector<plat::String> names;
    plat::FileSpec folder(path.Folder());
    MergeReport total;
    absorbed = 0;
    if (folder.ListFiles(names)) {
        const plat::String notesName = path.FileName();
        for (const plat::String& name : names) {
            if (!IsConflictCopyName(name, notesName.c_str())) {
                continue;
            }
            plat::FileSpec copy(folder);
            copy.Append(name.c_str());
            plat::FileStamp stamp;
            if (!copy.Stamp(stamp) || IsAbsorbed(copy, stamp)) {
                continue;
            }
            NoteStore theirs;
            if (!theirs.LoadFromFile(copy) || theirs.ReadEmptyFile()) {
                continue; // not notes: left where it is, for the user
            }
            MergeReport report = MergeNotes(store_, theirs, versions_, MergeSource::ConflictCopy);
            LogMerge(copy.Path(), report);
            AddTo(total, std::move(report));
            ++absorbed;
            absorbed_.push_back(Absorbed{copy, stamp});
        }
    }
    errors.DropNewerThan(before);
    return total;
}

void NotesSync::RemoveAbsorbed() {
    auto& errors = plat::ErrorStateStack::Get();
    const std::size_t before = errors.Count();
    for (const Absorbed& absorbed : absorbed_) {
        // Replaced since it was read (a sync tool reusing the name), it
        // holds something not merged yet.
        plat::FileStamp now;
        if (absorbed.path.Stamp(now) && now == absorbed.stamp) {
            absorbed.path.Remove();
        }
    }
    absorbed_.clear();
    errors.DropNewerThan(before);
}

void NotesSync::RemoveOldMergedCopies(const plat::FileSpec& path) {
    auto& errors = plat::ErrorStateStack::Get();
    const std::size_t before = errors.Count();
    std::vector<plat::String> names;
    const plat::FileSpec folder(path.Folder());
    if (folder.ListFiles(names)) {
        for (const plat::String& name : names) {
            std::size_t at = 0;
            if (!name.Find(MergedSuffix, at) ||
                !IsConflictCopyName(name.Left(at), path.FileName().c_str())) {
                continue;
            }
            plat::FileSpec old(folder);
            old.Append(name.c_str());
            old.Remove();
        }
    }
    errors.DropNewerThan(before);
}

bool NotesSync::MergeKept(const plat::String& path, MergeReport& report) {
    // The kept notes come back as our user left them: notes missing here are
    // added, and an unsaved edit replaces the text it grew from. Only where
    // the file's text changed since (another computer's edit) does it come
    // as a note of its own beside it.
    NoteStore kept;
    if (!kept.LoadFromFile(plat::FileSpec(path)) || kept.ReadEmptyFile()) {
        return false;
    }
    report = MergeNotes(store_, kept, versions_, MergeSource::ConflictCopy);
    LogMerge(path, report);
    return true;
}
