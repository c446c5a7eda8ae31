#pragma once

#include "notes/NoteStore.h"
#include "plat/FileLock.h"
#include "plat/FileSpec.h"
#include "plat/String.h"

#include <vector>

// The notes file on disk: where it lives, the lock that makes one copy of
// the program its writer, loading it (and recovering from an unreadable
// one), saving it and the recovery file of a quiet end. It never speaks to
// the user: what there is to tell comes back to the caller.
class NotesFile {
public:
    NotesFile() = default;
    NotesFile(const NotesFile&) = delete;
    NotesFile& operator=(const NotesFile&) = delete;

    // The notes file, moving an old "notes.pinnet" to its new name first
    // (only while holding the lock; without it the old name is used as is).
    bool GetNotesPath(plat::FileSpec& out);

    enum class Claim { Ours, HeldElsewhere, NoLock, NoFolder };
    // The lock at start-up. HeldElsewhere makes this copy stand down for
    // good: it never takes the lock nor writes anything afterwards. NoLock
    // (the lock could not be made) makes it read-only for good: it never
    // takes the lock later either, as another copy may have started meanwhile
    // and shown the notes it would overwrite. NoFolder: there are no notes to
    // look after; the saves say so.
    Claim ClaimLock();
    bool IsStandingDown() const { return standingDown_; }
    // True while this copy holds the notes lock, taking it when it can;
    // otherwise false with the reason pushed.
    bool TakeLock();
    bool HoldsLock() const { return lock_.IsHeld(); }
    // Why the lock could not be made, in the system's words.
    plat::String LockTrouble() const;
    void ReleaseLock() { lock_.Release(); }
    // Where the copy holding the notes takes requests from later starts,
    // beside the lock.
    plat::FileSpec ChannelPath() { return PrivatePath("socket"); }
    // The lock: never in the notes folder, which a sync tool shares and may
    // replace files in, but in the user's runtime folder (the state folder
    // where there is none), named after the notes folder.
    plat::FileSpec LockPath() { return PrivatePath("lock"); }
    // Of the notes files' temporaries, those a killed copy left behind.
    void RemoveStaleTemporaries();

    // Reads the notes file into the store. When it cannot be read, keeps it
    // aside and restores the previous good file where there is one; what
    // the user should hear of it is put in told. False when the file was not
    // read whole.
    // What the user is to be told lands in told: why the file could not be
    // read, or where a file cut short was kept.
    bool Load(NoteStore& store, plat::String& told);
    // The lock and the path a save needs; false with the reason pushed.
    bool PrepareSave(plat::FileSpec& path) { return TakeLock() && GetNotesPath(path); }
    // The notes of the open windows, to their own file in this program's
    // state folder: a file in the notes folder would be carried to every
    // computer the folder is synced with.
    bool SaveOpenNotes(NoteStore& store, const std::vector<Note*>& open);
    // Where SaveOpenNotes writes; false when there is no state folder.
    static bool OpenNotesPath(plat::FileSpec& out);

    // The notes written whole to a recovery file in the user's state folder,
    // named at the next start; its path, when it came to that.
    bool WriteRecovery(NoteStore& store);
    const plat::String& RecoveryPath() const { return recoveryPath_; }
    // The recovery file an earlier end left, named once: false when none.
    static bool TakeRecoveryFile(plat::String& path);
    // This program's folder in the user's state folder, made when missing;
    // false, pushing nothing, when there is none.
    static bool OwnStateFolder(plat::FileSpec& out);
    static constexpr const char* StateFolderName = "noterix";

    // Where older versions kept the lock, in the notes folder: a copy of
    // theirs still holding it has the notes.
    static constexpr const char* OldLockName = "Noterix.notes.lock";
    static constexpr const char* NotesName = "Noterix.notes";
    static constexpr const char* OldNotesName = "notes.pinnet";
    // Older versions wrote it in the notes folder; its temporaries there
    // are still ours to clear.
    static constexpr const char* OpenNotesName = "opennotes.txt";

private:
    bool FindFolder();
    // A file of this copy's own for the notes folder in use, outside it.
    plat::FileSpec PrivatePath(const char* kind);
    // The lock an older version left in the notes folder goes, unless such
    // a copy is running: false then.
    bool RetireOldLock();
    void RecoverUnreadable(NoteStore& store, const plat::FileSpec& path, plat::String& told);
    // A file that ended inside a note is kept aside, and the user told.
    void KeepCutShort(NoteStore& store, const plat::FileSpec& path, plat::String& told);

    plat::FileSpec folder_;
    bool folderFound_ = false;
    plat::FileLock lock_;
    plat::FileLock::Result lockResult_ = plat::FileLock::Result::Unavailable;
    // Another copy had the lock at start-up: this one stands down for good.
    // (One that loses the lock later keeps trying, as its edits are its
    // user's, and a save then keeps the other copy's file aside.)
    bool standingDown_ = false;
    bool readOnly_ = false;
    plat::String recoveryPath_;
};
