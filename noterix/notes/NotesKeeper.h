#pragma once

#include "notes/Autosave.h"
#include "notes/NoteStore.h"
#include "notes/NotesFile.h"
#include "notes/NotesMerge.h"
#include "notes/NotesSync.h"
#include "notes/NotesUser.h"
#include "plat/ErrorStack.h"
#include "plat/FileSpec.h"

#include <cstdint>

// The application's side of the notes, coordinating the notes file, the
// merges with the synced folder and the autosave, and keeping the order
// they must go in: the lock before anything is read, the windows' edits
// before every merge and save, a merge before every save, the user told
// after a merge, never a save under an open dialog. It alone reaches the
// user, through NotesUser.
class NotesKeeper {
public:
    explicit NotesKeeper(NotesUser& user);
    NotesKeeper(const NotesKeeper&) = delete;
    NotesKeeper& operator=(const NotesKeeper&) = delete;
    ~NotesKeeper();

    NoteStore& Store() { return store_; }
    NotesFile& File() { return file_; }
    NotesSync& Sync() { return sync_; }
    // No lock could be made for this copy at its start: it shows the notes
    // but never writes them, and its windows take no edits.
    bool IsReadOnly() const { return readOnly_; }

    bool GetNotesPath(plat::FileSpec& out) { return file_.GetNotesPath(out); }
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
    plat::FileSpec ChannelPath() { return file_.ChannelPath(); }
    bool LoadNotes();
    bool LoadDefaultNote(std::uint16_t resource);
    bool SaveNotes();
    bool SaveNow();
    // The autosave's own save: nothing while a dialog is open or nothing
    // changed; a failure is told again only when its reason changes.
    void RunAutosave();
    bool SaveOpenNotes();
    // The final save, asking the user whether to retry while it fails. The
    // autosave stops first, so that no tick lands under a question.
    void Quit();
    // The end nobody waits on (SIGTERM, the desktop session ending): no
    // question and no message. The notes are saved, or, when that fails,
    // written whole to a recovery file in the user's state folder, which
    // the next start names. The path written, when it came to that.
    void EndQuietly();
    const plat::String& RecoveryPath() const { return file_.RecoveryPath(); }
    // At start-up: the recovery files an earlier end left are named to the
    // user once, their notes merged.
    void TellOfRecoveries();
    // A new note with the next colour and an identifier, added to the store;
    // the caller opens its window.
    Note& CreateNote();

    // The notes folder is watched from the start-up on (see NotesSync).
    bool WatchNotesFolder();
    bool DispatchFolderChanges() { return sync_.DispatchPending(); }
    // Merges whatever changed in the notes folder now: the notes file and
    // the conflict copies. The merged notes are saved where they differ.
    void SyncWithFolder();

    void StartAutosave(std::uint32_t milliseconds = AutosaveMilliseconds);
    void StopAutosave() { autosave_.Stop(); }
    // Something the next save would write may have changed (typing, a move,
    // a new note): the autosave is due within its period.
    void ChangeMade() {
        if (!readOnly_) {
            autosave_.ChangeMade();
        }
    }
    bool IsAutosaveDue() const { return autosave_.IsDue(); }
    static constexpr std::uint32_t AutosaveMilliseconds = Autosave::DefaultMilliseconds;

    // Held while a modal dialog of the program is open (the keeper's own
    // alerts and questions hold one too): autosave ticks and merges that
    // arrive meanwhile wait, so that no save starts, and no second alert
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

private:
    // The windows follow what a merge did, once it is over.
    void Follow(MergeReport& report);
    // Merges the notes file when someone else replaced it; the windows
    // follow. False when there was nothing to merge.
    bool MergeChangedFile(const plat::FileSpec& path);
    // A message that waits for its OK: only where the program ends after it.
    void Alert(std::uint16_t title, std::uint16_t text);
    // A notice: shown, and the keeper goes on (see NotesUser::Notice).
    void TellText(std::uint16_t title, const plat::String& text, const char* topic = nullptr);
    // The topic of the notices of failed saves: a new one replaces the last.
    static constexpr const char* SaveFailedTopic = "save failed";
    bool Ask(std::uint16_t title, const plat::String& text);
    bool AskAboutFailedSave(const plat::ErrorInfo& error);
    // A failed save, told with its reason: always when the user asked for
    // it, otherwise only when the reason differs from the one told last.
    void ReportSaveFailure(bool always);
    // Tells the user of a version of the notes file that a save kept aside.
    void TellOfChangedCopy();

    NotesUser& user_;
    // Ending without anyone to answer: messages go to standard error.
    bool quiet_ = false;
    bool claimed_ = false;
    bool readOnly_ = false;
    plat::String lastFailureTold_;
    NoteStore store_;
    NotesFile file_;
    NotesSync sync_;
    Autosave autosave_;
    int dialogsOpen_ = 0;
};
