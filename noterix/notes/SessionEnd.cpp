// The end nobody waits on, and the recovery file it may leave.

#include "notes/NotesKeeper.h"
#include "notes/Resources.h"
#include "plat/ErrorStack.h"
#include "plat/Preferences.h"
#include "plat/ResourceID.h"
#include "plat/Time.h"

#include <cstdio>

namespace {

// Where the next start finds the recovery file to name.
constexpr const char* recoveryKey = "System.RecoveryFile";

} // namespace

void NotesKeeper::EndQuietly() {
    StopAutosave();
    if (standingDown_) {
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
        if (!WriteRecovery()) {
            plat::String text;
            plat::ResourceID{plat::ResourceID::StringKind, StringRecoveryFailed}.FormatString(
                text, reason.c_str());
            TellText(StringProblemTitle, text);
        }
    }
    errors.Clear();
    lock_.Release();
}

bool NotesKeeper::WriteRecovery() {
    auto& errors = plat::ErrorStateStack::Get();
    plat::FileSpec path;
    if (!path.SetToStateFolder()) {
        return false;
    }
    path.Append(RecoveryFolder);
    if (path.Exists() != plat::FileSpec::IsFolder && !plat::FileSpec::MakeFolder(path)) {
        errors.Clear();
        return false;
    }
    path.Append(("recovery-" + plat::Time::Now().Format("%Y%m%d-%H%M%S") + ".notes").c_str());
    if (!store_.SaveToFile(path, false)) {
        errors.Clear();
        return false;
    }
    recoveryPath_ = path.Path();
    std::fprintf(stderr, "Noterix: the notes were kept in %s\n", recoveryPath_.c_str());
    plat::Preferences::Get().SetString(recoveryKey, recoveryPath_);
    plat::Preferences::Get().Flush();
    return true;
}

void NotesKeeper::TellOfRecoveries() {
    auto& preferences = plat::Preferences::Get();
    plat::String path;
    if (!preferences.ReadString(recoveryKey, path) || path.IsEmpty()) {
        return;
    }
    preferences.SetString(recoveryKey, plat::String(""));
    // The kept notes come back as a sync tool's conflict copy does: notes
    // missing here are added, and a text changed since its last save comes
    // as a note of its own beside the saved one; nothing replaces a text.
    NoteStore kept;
    const bool back = kept.LoadFromFile(plat::FileSpec(path)) && !kept.ReadEmptyFile();
    if (back) {
        LogMerge(path, MergeNotes(store_, kept, versions_, MergeSource::ConflictCopy, user_));
    }
    plat::ErrorStateStack::Get().Clear();
    plat::String text;
    plat::ResourceID{plat::ResourceID::StringKind, back ? StringRecoveredBack : StringRecovered}
        .FormatString(text, path.c_str());
    TellText(StringProgramName, text);
}
