#pragma once

#include "notes/NoteStore.h"
#include "notes/NotesMerge.h"
#include "notes/NotesUser.h"
#include "plat/ErrorStack.h"
#include "plat/FileLock.h"
#include "plat/FileSpec.h"
#include "plat/FolderWatch.h"

#include <cstdint>

// The application's side of the notes: where the notes file lives, loading
// at start-up, the saves (menu, timer, quit) and the shipped notes.
class NotesKeeper {
public:
    explicit NotesKeeper(NotesUser& user);
    NotesKeeper(const NotesKeeper&) = delete;
    NotesKeeper& operator=(const NotesKeeper&) = delete;
    ~NotesKeeper();

    NoteStore& Store() { return store_; }

    // The notes file, moving an old "notes.pinnet" to its new name first
    // (only while holding the lock; without it the old name is used as is).
    bool GetNotesPath(plat::FileSpec& out);
    // Takes the notes lock, loads the notes, adds the shipped notes that are
    // due. False when another copy of the program already has the notes; the
    // user has been told and the program should end: this keeper then never
    // writes anything. When the lock cannot be made at all, the notes load
    // and every save fails until it can be taken.
    bool StartUp();
    // The lock part of the start-up alone, for a program that wants to know
    // before it shows anything at all: false when another copy already has
    // the notes (this start's request has been handed to it, or the user
    // told once that it could not be; StartUp fails then too).
    bool ClaimNotes();
    // Where the copy holding the notes takes requests from later starts:
    // in the user's runtime folder, named after the notes folder, or beside
    // the lock where there is no runtime folder.
    plat::FileSpec ChannelPath();
    bool LoadNotes();
    bool LoadDefaultNote(std::uint16_t resource);
    bool SaveNotes();
    bool SaveNow();
    void Autosave();
    bool SaveOpenNotes();
    // The final save, asking the user whether to retry while it fails. The
    // autosave stops first, so that no tick lands under a question.
    void Quit();
    // The end nobody waits on (SIGTERM, the desktop session ending): no
    // question and no message. The notes are saved, or, when that fails,
    // written whole to a recovery file in the user's state folder, which
    // the next start names. The path written, when it came to that.
    void EndQuietly();
    const plat::String& RecoveryPath() const { return recoveryPath_; }
    // At start-up: the recovery files an earlier end left are named to the
    // user once.
    void TellOfRecoveries();
    static constexpr const char* RecoveryFolder = "noterix";
    // A new note with the next colour and an identifier, added to the store;
    // the caller opens its window.
    Note& CreateNote();

    // Sync-safe notes. The notes folder is watched from the start-up on; a
    // new version of the notes file (a sync tool renames it into place) or
    // a sync tool's conflict copy beside it is merged note by note, a
    // moment after it lands, and the merged notes are saved when they
    // differ from the file.
    bool WatchNotesFolder();
    void NotesFolderChanged(const plat::String& name);
    // Hands the changes the folder watch has seen to NotesFolderChanged now,
    // rather than when the event loop gets to them (false when none).
    bool DispatchFolderChanges() { return watch_.DispatchPending(); }
    // Merges whatever changed in the notes folder now: the notes file and
    // the conflict copies. The merged notes are saved where they differ.
    void SyncWithFolder();
    // Merges the notes file when someone else replaced it since this copy
    // last read or wrote it; false when there was nothing readable to merge.
    bool MergeChangedFile(const plat::FileSpec& path);
    // Merges every conflict copy of the notes file beside it and renames it
    // aside; the number merged.
    int AbsorbConflictCopies(const plat::FileSpec& path);
    // A sync tool's conflict copy of the notes file of that name.
    static bool IsConflictCopyName(const plat::String& name, const char* notesName);
    static constexpr const char* MergedSuffix = ".merged";
    // Changes within this time are merged together.
    static constexpr std::uint32_t SettleMilliseconds = 300;
    const SharedVersions& Versions() const { return versions_; }

    // The autosave is no clock: it is armed by the first change not saved
    // yet and runs once, its period later (again each period while the save
    // fails), so a program with nothing unsaved never wakes for it.
    void StartAutosave(std::uint32_t milliseconds = AutosaveMilliseconds);
    void StopAutosave();
    // Something the next save would write may have changed (typing, a move,
    // a new note): the autosave is due within its period.
    void ChangeMade();
    bool IsAutosaveDue() const { return timer_ != 0; }
    static constexpr std::uint32_t AutosaveMilliseconds = 60000;

    // Held while a modal dialog of the program is open (the keeper's own
    // alerts and questions hold one too): autosave ticks that arrive
    // meanwhile are skipped, so that no save starts, and no second alert
    // opens, under a dialog the user has not answered yet.
    class DialogOpen {
    public:
        explicit DialogOpen(NotesKeeper& keeper) : keeper_(keeper) { ++keeper_.dialogsOpen_; }
        ~DialogOpen() { --keeper_.dialogsOpen_; }
        DialogOpen(const DialogOpen&) = delete;
        DialogOpen& operator=(const DialogOpen&) = delete;

    private:
        NotesKeeper& keeper_;
    };
    bool IsDialogOpen() const { return dialogsOpen_ > 0; }

    // The lock file's one name, in the notes folder whichever notes file is
    // in use.
    static constexpr const char* LockName = "Noterix.notes.lock";
    static constexpr const char* ChannelName = "Noterix.notes.socket";
    static constexpr const char* NotesName = "Noterix.notes";
    static constexpr const char* OldNotesName = "notes.pinnet";
    static constexpr const char* OpenNotesName = "opennotes.txt";

private:
    bool FindFolder();
    // True while this copy holds the notes lock, taking it when it can;
    // otherwise false with the reason pushed.
    bool TakeLock();
    // A message that waits for its OK: only where the program ends after it.
    void Alert(std::uint16_t title, std::uint16_t text);
    // A notice: shown, and the keeper goes on (see NotesUser::Notice).
    void Tell(std::uint16_t title, std::uint16_t text);
    void TellText(std::uint16_t title, const plat::String& text, const char* topic = nullptr);
    // The topic of the notices of failed saves: a new one replaces the last.
    static constexpr const char* SaveFailedTopic = "save failed";
    bool Ask(std::uint16_t title, const plat::String& text);
    bool AskAboutFailedSave(const plat::ErrorInfo& error);
    // A failed save, told with its reason: always when the user asked for
    // it, otherwise only when the reason differs from the one told last.
    void ReportSaveFailure(bool always);
    bool WriteRecovery();
    void CancelAutosave();
    // Tells the user of a version of the notes file that a save kept aside.
    void TellOfChangedCopy();
    // Of the notes files' temporaries, those a killed copy left behind.
    void RemoveStaleTemporaries();

    // Logs one merge in one line on standard error.
    static void LogMerge(const plat::String& from, const MergeReport& report);
    // When the notes file cannot be read at start-up: keeps it aside and
    // restores the previous good file; tells the user where both are.
    void RecoverUnreadable(const plat::FileSpec& path);

    NotesUser& user_;
    // Ending without anyone to answer: messages go to standard error.
    bool quiet_ = false;
    plat::String lastFailureTold_;
    plat::String recoveryPath_;
    NoteStore store_;
    SharedVersions versions_;
    plat::FolderWatch watch_;
    std::uint32_t settleTimer_ = 0;
    plat::FileSpec folder_;
    bool folderFound_ = false;
    plat::FileLock lock_;
    plat::FileLock::Result lockResult_ = plat::FileLock::Result::Unavailable;
    // Another copy had the lock at start-up: this one stands down for good.
    // (One that loses the lock later keeps trying, as its edits are its
    // user's, and a save then keeps the other copy's file aside.)
    bool standingDown_ = false;
    bool claimed_ = false;
    std::uint32_t autosavePeriod_ = 0; // 0 while there is no autosave
    std::uint32_t timer_ = 0;
    int dialogsOpen_ = 0;
};
