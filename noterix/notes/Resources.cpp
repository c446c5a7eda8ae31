/*
 * Supplies the program's texts to the platform's resource lookup: a table pairs each string id
 * from Resources.h with its English text, and the two text ids map to the shipped notes that
 * HowToUseNote and VersionHistoryNote give. NoterixResources answers each lookup by scanning that
 * table or choosing between those two notes, and InstallNoterixResources registers one instance
 * with plat::ResourceProvider. Texts holding %s are format templates that callers fill in, as the
 * FormatString calls in SessionEnd.cpp do.
 */
#include "notes/Resources.h"

#include "notes/DefaultNotes.h"
#include "plat/ResourceID.h"

#include <cstring>

namespace {

// Pairs an id with its text; the table's order does not matter, since lookup scans every entry.
struct StringEntry {
    std::uint16_t id;
    const char* text;
};

// clang-format off
constexpr StringEntry strings[] = {
    {StringProgramName, "Noterix"},
    {StringProblemTitle, "Noterix problem..."},
    {StringSaveFailed, "A problem occurred when saving the notes to disk.  Any changes you have made will be lost."},
    {StringLoadFailedTitle, "Unable to load notes."},
    {StringLoadFailed, "A problem occurred when loading the notes."},
    {StringWrongFormat, "The file containing the Noterix notes is of the wrong format (%s), and some of the notes may not have loaded correctly."},
    {StringDeleteNoteTitle, "Delete note..."},
    {StringDeleteNoteQuestion, "Are you sure you want to delete this note?"},
    {StringShow, "Show"},
    {StringCreateNewNote, "Create new note..."},
    {StringFindNote, "Find a note..."},
    {StringFoldNote, "&Fold note"},
    {StringUnfoldNote, "Un&fold note"},
    {StringRemindMe, "&Remind me..."},
    {StringRemindMeAt, "&Remind me... (%s)"},
    {StringRepeatOnce, "Once"},
    {StringRepeatDaily, "Every day"},
    {StringRepeatWeekly, "Every week"},
    {StringReminderBadTime, "Type the date and time as year/month/day hours:minutes, as in %s."},
    {StringReminderPast, "That time has passed: choose a later one, or let it repeat."},
    {StringShowDate, "Show da&te"},
    {StringKeepAbove, "&Keep above others"},
    {StringPickColourTitle, "Colour of the note"},
    {StringSaveErrorRetry, "An error occurred when saving the notes to disk:\n\nError: %s\n\nWould you like to try to save them again?"},
    {StringDiskFullRetry, "There is insufficient disk space to save the notes.  You are advised to make some room on %s so that the notes can be saved.\n\nDo you want to try to save the notes again?\n\nNB. If you answer no, then some or all of your notes will be lost."},
    {StringRetryTitle, "Noterix problem..."},
    {StringNoFolder, "Noterix was unable to find a suitable folder in which to save your notes."},
    {StringAlreadyRunning, "Noterix is already running and looking after your notes.  This copy will close so that the two cannot overwrite each other's changes."},
    {StringReadOnly, "Noterix shows the notes read-only: it could not lock them for this copy at %s (reason: %s). Nothing you change could be saved; start Noterix again once that is mended."},
    {StringCannotLock, "The notes could not be saved because Noterix could not lock its notes folder (reason: %s)."},
    {StringLockedElsewhere, "The notes could not be saved because another copy of Noterix is looking after them."},
    {StringSaveFailedKept, "The notes could not be saved to \"%s\".\n\n%s\n\nNothing is lost: the notes are kept while Noterix runs, and saving is tried again every minute."},
    {StringRecovered, "When Noterix was last ended it could not save the notes to their file, so it kept them in \"%s\". Open that file to get them back."},
    {StringRecoveredBack, "When Noterix was last ended it could not save the notes to their file, so it kept them in \"%s\". They are back among your notes, with their unsaved changes; where a note was changed elsewhere meanwhile, its unsaved text is beside it, marked as changed elsewhere. The file stays where it is."},
    {StringRecoveryFailed, "Noterix could not save the notes at its end (%s) and could not keep them elsewhere either."},
    {StringChangedElsewhere, "The notes file was changed by another program since Noterix last read or saved it.  That version has been kept as \"%s\" so that nothing is lost, and your notes have been saved in its place."},
    {StringChangedElsewhereMark, " (changed elsewhere)"},
    {StringRestoredPrevious, "The notes file could not be read; it has been kept as \"%s\".  The notes of the save before it have been restored from \"%s\"."},
    {StringKeptTruncated, "The notes file ends in the middle of the note \"%s\": the note has been loaded as far as it goes, and the file has been kept as \"%s\" so that you can look for the rest."},
    {StringKeptUnreadable, "The notes file could not be read; it has been kept as \"%s\" so that nothing is lost."},
};
// clang-format on

class NoterixResources : public plat::ResourceProvider {
public:
    // Linear search by id over the table; the first match wins, so a duplicated id would only ever
    // show its first text.
    const char* FindString(std::uint16_t id) const override {
        for (const StringEntry& entry : strings) {
            if (entry.id == id) {
                return entry.text;
            }
        }
        // Null tells the provider this id has no string here; TextId values are not in this table,
        // as texts go through FindText.
        return nullptr;
    }

    // Only the two TextId values have texts; any other id returns false and leaves data and size
    // untouched.
    bool FindText(std::uint16_t id, const char*& data, std::size_t& size) const override {
        const char* text = nullptr;
        if (id == TextHowToUse) {
            text = HowToUseNote();
        } else if (id == TextVersionHistory) {
            text = VersionHistoryNote();
        } else {
            return false;
        }
        data = text;
        // The size is counted by strlen, so it stops before the terminating NUL.
        size = std::strlen(text);
        return true;
    }
};

} // namespace

void InstallNoterixResources() {
    // A function-local static lives until program exit, so the pointer handed to Install stays
    // valid for every later lookup; a second call installs the same object again, not a new one.
    static const NoterixResources resources;
    plat::ResourceProvider::Install(&resources);
}
