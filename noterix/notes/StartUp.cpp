// Start-up of the notes: the lock, the load and the shipped notes.

#include "notes/NotesKeeper.h"
#include "notes/Resources.h"
#include "plat/ErrorStack.h"
#include "plat/FileSpec.h"
#include "plat/Preferences.h"
#include "wkit/ResourceFile.h"

bool NotesKeeper::ClaimNotes() {
    if (claimed_) {
        return !standingDown_;
    }
    claimed_ = true;
    auto& errors = plat::ErrorStateStack::Get();
    // A second copy working on the same file would overwrite the first
    // one's changes at every save, so it stops here, before it has touched
    // anything.
    if (TakeLock()) {
        RemoveStaleTemporaries();
    } else if (lockResult_ == plat::FileLock::Result::HeldElsewhere) {
        standingDown_ = true;
        errors.Clear();
        if (!user_.HandToRunningCopy(ChannelPath())) {
            Alert(StringProblemTitle, StringAlreadyRunning);
        }
        return false;
    } else {
        errors.Clear(); // no folder, or no lock to be had: the saves will say so
    }
    return true;
}

bool NotesKeeper::StartUp() {
    if (!ClaimNotes()) {
        return false;
    }
    LoadNotes();
    TellOfRecoveries();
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

plat::FileSpec NotesKeeper::ChannelPath() {
    if (folder_.Path().IsEmpty()) {
        FindFolder();
    }
    const plat::String& folder = folder_.Path();
    plat::FileSpec runtime;
    if (runtime.SetToRuntimeFolder()) {
        // One channel for each notes folder, as there is one lock.
        std::uint64_t hash = 14695981039346656037ull; // FNV-1a over the folder's path
        for (std::size_t i = 0; i < folder.Length(); ++i) {
            hash = (hash ^ static_cast<unsigned char>(folder[i])) * 1099511628211ull;
        }
        plat::String name;
        name.Format("noterix-%016llx.socket", static_cast<unsigned long long>(hash));
        runtime.Append(name.c_str());
        return runtime;
    }
    plat::FileSpec beside(folder_);
    beside.Append(ChannelName);
    return beside;
}

void NotesKeeper::RemoveStaleTemporaries() {
    for (const char* name : {NotesName, OldNotesName, OpenNotesName}) {
        plat::FileSpec path(folder_);
        path.Append(name);
        path.RemoveStaleTemporaries();
    }
}

bool NotesKeeper::LoadDefaultNote(std::uint16_t resource) {
    wkit::ResourceFile file;
    NoteStore shipped;
    if (!file.OpenResource(plat::ResourceID{plat::ResourceID::TextKind, resource},
                           plat::File::ReadMode) ||
        !shipped.Read(file)) {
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
