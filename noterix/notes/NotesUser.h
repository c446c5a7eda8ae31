#pragma once

#include "plat/FileSpec.h"
#include "plat/String.h"

#include <vector>

class Note;

// What the notes keeper needs from the user interface: the note windows and
// the user's answers. The tray application implements it; tests script it.
class NotesUser {
public:
    virtual ~NotesUser() = default;
    // Every open note window copies its edits into its note.
    virtual void CopyEditsIntoNotes() = 0;
    virtual void OpenNoteWindow(Note& note) = 0;
    // A note took another side's text or look: its window follows (shows
    // the new text and place, opens or closes with the note's shown flag).
    virtual void NoteChangedElsewhere(Note&) {}
    // A note deleted elsewhere is about to go: its window, if open, closes
    // without asking.
    virtual void NoteRemovedElsewhere(Note&) {}
    // The windows have followed a merge that changed something: what else
    // hangs on the notes (their reminders) is looked at again.
    virtual void MergeFollowed() {}
    // The notes of the open note windows, in window-list order.
    virtual std::vector<Note*> OpenNotes() = 0;
    // A message that waits for its OK.
    virtual void Alert(const plat::String& title, const plat::String& text) = 0;
    // A message nobody waits on (a save that failed, a file kept aside):
    // shown, and the caller goes on at once. One of the same topic still
    // shown gives its place to it.
    virtual void Notice(const plat::String& title, const plat::String& text, const char* topic) = 0;
    // True for "Yes".
    virtual bool AskYesNo(const plat::String& title, const plat::String& text) = 0;
    // Another copy of the program has the notes: hand it this start's
    // request. False when it could not be reached.
    virtual bool HandToRunningCopy(const plat::FileSpec& channel) = 0;
};
