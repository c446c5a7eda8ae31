/*
 * Shows the library's error dialog while holding the keeper's DialogOpen guard.
 */
#include "tray/GuardedErrorReporter.h"

#include "notes/NotesKeeper.h"

void GuardedErrorReporter::Report(const plat::ErrorStack& errors) {
    const NotesKeeper::DialogOpen showing(keeper_);
    wKitErrorReporter::Report(errors);
}
