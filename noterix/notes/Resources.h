/*
 * Numbers the program's resources: StringId values are looked up by FindString and TextId values
 * by FindText, which keep separate tables, so one number can serve both kinds.
 */
#pragma once

#include <cstdint>

// Ids of the program's string and TEXT resources.
enum StringId : std::uint16_t {
    StringProgramName = 100,
    StringProblemTitle = 101,
    StringSaveFailed = 102,
    StringLoadFailedTitle = 103,
    StringLoadFailed = 104,
    StringWrongFormat = 105,
    StringDeleteNoteTitle = 106,
    StringDeleteNoteQuestion = 107,
    StringShow = 108,
    StringCreateNewNote = 109,
    StringSaveErrorRetry = 110,
    StringDiskFullRetry = 111,
    StringRetryTitle = 112,
    StringNoFolder = 113,
    // Values are fixed numbers, not positions, so the table in Resources.cpp may list them in any
    // order; a new id must not reuse a number already taken in its own enum.
    StringAlreadyRunning = 120,
    StringCannotLock = 121,
    StringLockedElsewhere = 122,
    StringChangedElsewhere = 123,
    StringSaveFailedKept = 124,
    StringRecovered = 125,
    StringRecoveryFailed = 126,
    StringChangedElsewhereMark = 130,
    StringRestoredPrevious = 131,
    StringKeptUnreadable = 132,
    StringRecoveredBack = 133,
    StringReadOnly = 134,
    StringKeptTruncated = 135,
    StringFindNote = 136,
    StringFoldNote = 137,
    StringUnfoldNote = 138,
    StringRemindMe = 139,
    StringRemindMeAt = 140,
    StringRepeatOnce = 141,
    StringRepeatDaily = 142,
    StringRepeatWeekly = 143,
    StringReminderBadTime = 144,
    StringReminderPast = 145,
    StringShowDate = 146,
    StringKeepAbove = 147,
    StringPickColourTitle = 148,
};

enum TextId : std::uint16_t {
    // TextHowToUse shares 126 with StringRecoveryFailed; the two never meet because each kind has
    // its own lookup.
    TextHowToUse = 126,
    TextVersionHistory = 127,
};

// Makes the tables above the program's resources.
void InstallNoterixResources();
