#include "notes/NotesKeeper.h"

#include "notes/ColourCycle.h"
#include "notes/Resources.h"
#include "plat/ErrorStack.h"
#include "plat/Preferences.h"
#include "plat/ResourceID.h"
#include "wkit/ResourceFile.h"

#include <algorithm>
#include <cstdio>

NotesKeeper::NotesKeeper(NotesUser& user)
    : user_(user), sync_(store_, [this] { SyncWithFolder(); }),
      autosave_([this] { RunAutosave(); }) {
    InstallNoterixResources();
}

NotesKeeper::~NotesKeeper() {
    autosave_.Stop();
    sync_.StopWatching();
}

// Start-up

bool NotesKeeper::ClaimNotes() {
    if (claimed_) {
        return !file_.IsStandingDown();
    }
    claimed_ = true;
    // A second copy working on the same file would overwrite the first
    // one's changes at every save, so it stops here, before it has touched
    // anything.
    switch (file_.ClaimLock()) {
    case NotesFile::Claim::HeldElsewhere:
        if (!user_.HandToRunningCopy(file_.ChannelPath())) {
            Alert(StringProblemTitle, StringAlreadyRunning);
        }
        return false;
    case NotesFile::Claim::NoLock:
        // Without the lock another copy could be writing meanwhile: this
        // one only shows the notes.
        readOnly_ = true;
        break;
    case NotesFile::Claim::Ours:
    case NotesFile::Claim::NoFolder:
        break;
    }
    return true;
}

bool NotesKeeper::StartUp() {
    if (!ClaimNotes()) {
        return false;
    }
    LoadNotes();
    if (readOnly_) {
        plat::String text;
        plat::ResourceID{plat::ResourceID::StringKind, StringReadOnly}.FormatString(
            text, file_.LockPath().Path().c_str(), file_.LockTrouble().c_str());
        TellText(StringProgramName, text);
        WatchNotesFolder();
        return true;
    }
    TellOfRecoveries();
    if (plat::FileSpec path; file_.HoldsLock() && file_.GetNotesPath(path)) {
        NotesSync::RemoveOldMergedCopies(path);
    }
    if (store_.IsFileOlderThanCurrent()) {
        LoadDefaultNote(TextVersionHistory);
    }
    auto& preferences = plat::Preferences::Get();
    if (preferences.GetBool("System.FirstRun", true)) {
        LoadDefaultNote(TextHowToUse);
        preferences.SetBool("System.FirstRun", false);
    }
    WatchNotesFolder();
    return true;
}

bool NotesKeeper::LoadNotes() {
    plat::String told;
    const bool read = file_.Load(store_, told);
    if (read) {
        sync_.RecordShared();
        if (!told.IsEmpty()) {
            TellText(StringProgramName, told);
        }
    } else {
        TellText(StringLoadFailedTitle, told);
    }
    for (std::size_t i = 0; i < store_.Count(); ++i) {
        Note* note = nullptr;
        if (store_.GetAt(i, note) && note->IsVisible()) {
            user_.OpenNoteWindow(*note);
        }
    }
    return read;
}

bool NotesKeeper::LoadDefaultNote(std::uint16_t resource) {
    wkit::ResourceFile resourceFile;
    NoteStore shipped;
    if (!resourceFile.OpenResource(plat::ResourceID{plat::ResourceID::TextKind, resource},
                                   plat::File::ReadMode) ||
        !shipped.Read(resourceFile)) {
        return false;
    }
    Note* note = nullptr;
    while (shipped.GetAt(0, note)) {
        plat::Guid guid;
        if (note->GetGuid(guid) && !store_.HasGuid(guid)) {
            shipped.Remove(note);
            store_.Add(note);
            user_.OpenNoteWindow(*note);
        } else {
            shipped.Delete(note);
        }
    }
    return true;
}

void NotesKeeper::TellOfRecoveries() {
    plat::String path;
    if (!NotesFile::TakeRecoveryFile(path)) {
        return;
    }
    MergeReport report;
    const bool back = sync_.MergeKept(path, report);
    plat::ErrorStateStack::Get().Clear();
    Follow(report);
    plat::String text;
    plat::ResourceID{plat::ResourceID::StringKind, back ? StringRecoveredBack : StringRecovered}
        .FormatString(text, path.c_str());
    TellText(StringProgramName, text);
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

// Saves

bool NotesKeeper::SaveNotes() {
    user_.CopyEditsIntoNotes();
    plat::FileSpec path;
    if (!file_.PrepareSave(path)) {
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
    autosave_.Cancel();
    sync_.RecordWritten();
    sync_.RemoveAbsorbed();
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

void NotesKeeper::RunAutosave() {
    autosave_.Cancel();
    if (readOnly_) {
        return;
    }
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

bool NotesKeeper::SaveOpenNotes() {
    if (readOnly_) {
        return false;
    }
    user_.CopyEditsIntoNotes();
    return file_.SaveOpenNotes(store_, user_.OpenNotes());
}

void NotesKeeper::StartAutosave(std::uint32_t milliseconds) {
    autosave_.Start(milliseconds);
    // Notes the start-up added or restored are due like any change.
    if (store_.IsModified()) {
        ChangeMade();
    }
}

// The end

void NotesKeeper::Quit() {
    auto& errors = plat::ErrorStateStack::Get();
    autosave_.Stop();
    sync_.StopWatching();
    if (file_.IsStandingDown() || readOnly_) {
        return; // the notes are another copy's to save
    }
    user_.CopyEditsIntoNotes();
    while (!SaveNotes()) {
        const plat::ErrorInfo& top = errors.Top();
        if (top.code == plat::ErrNoNotesFolder) {
            errors.Clear();
            break;
        }
        if (!AskAboutFailedSave(top)) {
            break;
        }
    }
    file_.ReleaseLock();
}

void NotesKeeper::EndQuietly() {
    autosave_.Stop();
    if (file_.IsStandingDown() || readOnly_) {
        return; // the notes are another copy's to save
    }
    quiet_ = true;
    user_.CopyEditsIntoNotes();
    auto& errors = plat::ErrorStateStack::Get();
    if (!SaveNotes()) {
        const plat::String reason = errors.Count() > 0 ? errors.Top().message : plat::String("");
        errors.Clear();
        std::fprintf(stderr, "Noterix: the notes could not be saved at the end: %s\n",
                     reason.c_str());
        if (!file_.WriteRecovery(store_)) {
            plat::String text;
            plat::ResourceID{plat::ResourceID::StringKind, StringRecoveryFailed}.FormatString(
                text, reason.c_str());
            TellText(StringProblemTitle, text);
        }
    }
    errors.Clear();
    file_.ReleaseLock();
}

// The synced folder

bool NotesKeeper::WatchNotesFolder() {
    plat::FileSpec path;
    if (file_.IsStandingDown() || !file_.GetNotesPath(path)) {
        plat::ErrorStateStack::Get().Clear();
        return false;
    }
    return sync_.Watch(plat::FileSpec(path.Folder()));
}

void NotesKeeper::Follow(MergeReport& report) {
    for (Note* note : report.shown) {
        user_.OpenNoteWindow(*note);
    }
    for (Note* note : report.followed) {
        user_.NoteChangedElsewhere(*note);
    }
    for (const auto& note : report.removedNotes) {
        user_.NoteRemovedElsewhere(*note);
    }
    report.removedNotes.clear();
    if (report.AnyChange()) {
        user_.MergeFollowed();
    }
}

bool NotesKeeper::MergeChangedFile(const plat::FileSpec& path) {
    if (!store_.IsChangedOnDisk(path)) {
        return false;
    }
    user_.CopyEditsIntoNotes();
    bool merged = false;
    MergeReport report = sync_.MergeChangedFile(path, merged);
    Follow(report);
    return merged;
}

void NotesKeeper::SyncWithFolder() {
    sync_.SettleDone();
    if (file_.IsStandingDown()) {
        return;
    }
    if (IsDialogOpen()) {
        // A note may be asking whether to delete itself: merge afterwards.
        sync_.SettleLater();
        return;
    }
    auto& errors = plat::ErrorStateStack::Get();
    plat::FileSpec path;
    if (!file_.GetNotesPath(path)) {
        errors.Clear();
        return;
    }
    const bool merged = MergeChangedFile(path);
    user_.CopyEditsIntoNotes();
    int absorbed = 0;
    MergeReport copies = sync_.AbsorbConflictCopies(path, absorbed);
    Follow(copies);
    // Only the copy that holds the lock writes; a failure waits for the
    // autosave, which tells the user.
    if ((merged || absorbed > 0) && store_.IsModified() && file_.HoldsLock() && !SaveNotes()) {
        errors.Clear();
    }
    if (absorbed > 0 && !store_.IsModified() && file_.HoldsLock()) {
        sync_.RemoveAbsorbed(); // they brought nothing the file lacks
    }
    if (store_.IsModified()) {
        ChangeMade(); // a copy without the lock takes it, and saves, later
    }
}
