#pragma once

#include "notes/NoteStore.h"
#include "notes/NotesMerge.h"
#include "plat/FileSpec.h"
#include "plat/FolderWatch.h"
#include "plat/String.h"

#include <cstdint>
#include <functional>
#include <vector>

// The notes folder shared with a sync tool. The folder is watched; a new
// version of the notes file (a sync tool renames it into place) or a sync
// tool's conflict copy beside it is merged note by note, a moment after it
// lands. Each merge returns what it changed; telling the windows is the
// caller's, afterwards.
class NotesSync {
public:
    // settled runs once the folder has been quiet for a moment after a
    // change that concerns the notes.
    NotesSync(NoteStore& store, std::function<void()> settled);
    NotesSync(const NotesSync&) = delete;
    NotesSync& operator=(const NotesSync&) = delete;
    ~NotesSync();

    bool Watch(const plat::FileSpec& folder);
    void StopWatching();
    // Hands the changes the folder watch has seen on now, rather than when
    // the event loop gets to them (false when none).
    bool DispatchPending() { return watch_.DispatchPending(); }
    // A name in the folder changed: the notes merge a moment later when it
    // is the notes file or a conflict copy of it.
    void FolderChanged(const plat::String& name);
    // The settle timer is done with (the merge runs now), or armed again
    // (the merge must wait).
    void SettleDone();
    void SettleLater();

    // Merges the notes file when someone else replaced it since this copy
    // last read or wrote it; merged is false when there was nothing
    // readable to merge.
    MergeReport MergeChangedFile(const plat::FileSpec& path, bool& merged);
    // Merges every conflict copy of the notes file beside it that is new
    // since it was last merged; absorbed counts them. They stay until the
    // notes holding what they brought are saved: then RemoveAbsorbed.
    MergeReport AbsorbConflictCopies(const plat::FileSpec& path, int& absorbed);
    // The conflict copies merged so far go, unless one changed since (it is
    // then merged again at its next turn): the notes file holds them now.
    void RemoveAbsorbed();
    // What older versions kept of the conflict copies they merged, renamed
    // with MergedSuffix beside the notes file: its notes are in the file.
    static void RemoveOldMergedCopies(const plat::FileSpec& path);
    // Merges notes kept elsewhere by this program (a recovery file) as a
    // conflict copy is merged; false when the file holds no notes.
    bool MergeKept(const plat::String& path, MergeReport& report);

    void RecordShared() { versions_.RecordShared(store_); }
    void RecordWritten() { versions_.RecordWritten(store_); }
    const SharedVersions& Versions() const { return versions_; }

    // A sync tool's conflict copy of the notes file of that name.
    static bool IsConflictCopyName(const plat::String& name, const char* notesName);
    // Older versions' name for a merged conflict copy kept aside.
    static constexpr const char* MergedSuffix = ".merged";
    // Changes within this time are merged together.
    static constexpr std::uint32_t SettleMilliseconds = 300;

private:
    static void SettleTick(std::uint32_t, void* data);
    // Logs one merge in one line on standard error.
    static void LogMerge(const plat::String& from, const MergeReport& report);

    struct Absorbed {
        plat::FileSpec path;
        plat::FileStamp stamp;
    };
    // Whether this version of the copy was merged already.
    bool IsAbsorbed(const plat::FileSpec& copy, const plat::FileStamp& stamp) const;

    NoteStore& store_;
    std::function<void()> settled_;
    std::vector<Absorbed> absorbed_;
    SharedVersions versions_;
    plat::FolderWatch watch_;
    std::uint32_t settleTimer_ = 0;
};

// Adds what a later merge changed to a report, so that the windows follow
// both at once.
void AddTo(MergeReport& total, MergeReport&& more);
