// What the keeper tells and asks the user: notices, the alert before the
// program ends, the questions of a failing save at quit.

#include "notes/NotesKeeper.h"
#include "notes/Resources.h"
#include "plat/ErrorStack.h"
#include "plat/ResourceID.h"

#include <cstdio>

// The keeper's messages go out through NotesUser, with titles and texts loaded by resource id.
// Alerts and questions hold a DialogOpen while they wait, so autosave ticks and merges wait too.
// Once quiet_ is set, notices go to standard error and questions answer no. A save failure's
// reason is read from the error stack before the stack is cleared.
void NotesKeeper::Alert(std::uint16_t title, std::uint16_t text) {
    plat::String titleText, bodyText;
    plat::ResourceID{plat::ResourceID::StringKind, title}.LoadString(titleText);
    plat::ResourceID{plat::ResourceID::StringKind, text}.LoadString(bodyText);
    const DialogOpen open(*this);
    user_.Alert(titleText, bodyText);
}

void NotesKeeper::TellText(std::uint16_t title, const plat::String& text, const char* topic) {
    // With quiet_ set there is no window to show: the title is dropped and only the text is
    // printed.
    if (quiet_) {
        std::fprintf(stderr, "Noterix: %s\n", text.c_str());
        return;
    }
    plat::String titleText;
    plat::ResourceID{plat::ResourceID::StringKind, title}.LoadString(titleText);
    user_.Notice(titleText, text, topic);
}

bool NotesKeeper::Ask(std::uint16_t title, const plat::String& text) {
    plat::String titleText;
    plat::ResourceID{plat::ResourceID::StringKind, title}.LoadString(titleText);
    // Nobody can answer, so the answer is no and the caller does not retry.
    if (quiet_) {
        return false;
    }
    const DialogOpen open(*this);
    return user_.AskYesNo(titleText, text);
}

void NotesKeeper::TellOfChangedCopy() {
    plat::String copy, text;
    if (store_.TakeChangedCopy(copy)) {
        plat::ResourceID{plat::ResourceID::StringKind, StringChangedElsewhere}.FormatString(
            text, copy.c_str());
        TellText(StringProgramName, text);
    }
}

void NotesKeeper::ReportSaveFailure(bool always) {
    auto& errors = plat::ErrorStateStack::Get();
    // An empty stack gives an empty reason, so two failures without a message count as the same
    // reason on an autosave.
    const plat::String reason = errors.Count() > 0 ? errors.Top().message : plat::String("");
    errors.Clear();
    if (!always && reason == lastFailureTold_) {
        return;
    }
    lastFailureTold_ = reason;
    plat::FileSpec path;
    // When GetNotesPath fails, the path stays empty in the text, and the error it pushed is
    // cleared so that it is not read as the next failure's reason.
    file_.GetNotesPath(path);
    errors.Clear();
    plat::String text;
    plat::ResourceID{plat::ResourceID::StringKind, StringSaveFailedKept}.FormatString(
        text, path.Path().c_str(), reason.c_str());
    TellText(StringProblemTitle, text, SaveFailedTopic);
}

bool NotesKeeper::AskAboutFailedSave(const plat::ErrorInfo& error) {
    auto& errors = plat::ErrorStateStack::Get();
    plat::String text;
    if (error.code == plat::ErrDiskFull) {
        errors.Clear();
        plat::String where;
        plat::FileSpec path;
        // When GetNotesPath fails, where stays empty.
        if (file_.GetNotesPath(path) && !plat::FileSpec::Volume(path.Path(), where)) {
            // Paths here have no drive letters: name the folder instead.
            where = path.Folder();
        }
        errors.Clear();
        plat::ResourceID{plat::ResourceID::StringKind, StringDiskFullRetry}.FormatString(
            text, where.c_str());
    } else {
        // The message is copied before Clear, because error may be the stack's top entry that
        // Clear removes.
        const plat::String message = error.message;
        errors.Clear();
        plat::ResourceID{plat::ResourceID::StringKind, StringSaveErrorRetry}.FormatString(
            text, message.c_str());
    }
    return Ask(StringRetryTitle, text);
}
