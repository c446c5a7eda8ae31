// The recovery file of an end nobody waits on, and its naming at the next
// start.

#include "notes/NotesFile.h"
#include "plat/ErrorStack.h"
#include "plat/Preferences.h"
#include "plat/Time.h"

#include <cstdio>

namespace {

// Where the next start finds the recovery file to name.
constexpr const char* recoveryKey = "System.RecoveryFile";

} // namespace

bool NotesFile::WriteRecovery(NoteStore& store) {
    auto& errors = plat::ErrorStateStack::Get();
    plat::FileSpec path;
    if (!OwnStateFolder(path)) {
        return false;
    }
    path.Append(("recovery-" + plat::Time::Now().Format("%Y%m%d-%H%M%S") + ".notes").c_str());
    if (!store.SaveToFile(path, false)) {
        errors.Clear();
        return false;
    }
    recoveryPath_ = path.Path();
    std::fprintf(stderr, "Noterix: the notes were kept in %s\n", recoveryPath_.c_str());
    plat::Preferences::Get().SetString(recoveryKey, recoveryPath_);
    plat::Preferences::Get().Flush();
    return true;
}

bool NotesFile::TakeRecoveryFile(plat::String& path) {
    auto& preferences = plat::Preferences::Get();
    if (!preferences.ReadString(recoveryKey, path) || path.IsEmpty()) {
        return false;
    }
    preferences.SetString(recoveryKey, plat::String(""));
    return true;
}
