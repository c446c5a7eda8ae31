#pragma once

#include <cstdint>

// Ids of the tray program's dialogs, menus, icon and commands.
enum TrayId : std::int32_t {
    IconNoterix = 102,
    MenuTray = 106,
    MenuCaptionPlain = 123,
    MenuCaptionColours = 124,
    DialogNote = 114,
    DialogOptions = 120,
    DialogAbout = 121,
    DialogFind = 125,
    DialogReminder = 126,

    ControlNoteEdit = 1030,
    ControlAskDelete = 1031,
    ControlScrollBars = 1035,
    ControlColours = 1036,
    ControlVersion = 1037,
    ControlOnTop = 1038,
    ControlWebAddress = 1039,
    ControlLoginStart = 1042,
    ControlFindLabel = 1043,
    ControlFindText = 1044,
    ControlFindList = 1045,
    ControlReminderLabel = 1046,
    ControlReminderWhen = 1047,
    ControlReminderRepeatLabel = 1048,
    ControlReminderRepeat = 1049,
    ControlReminderProblem = 1050,
    ControlNoReminder = 1051,

    CommandExit = 101,
    CommandNewNote = 2000,
    CommandOptions = 2001,
    CommandShowAll = 32780,
    CommandSaveNow = 32781,
    CommandAbout = 32782,
    CommandHideAll = 32783,
    CommandHideNote = 32787,
    CommandDeleteNote = 32788,
    CommandYellow = 32789,
    CommandGreen = 32790,
    CommandBlue = 32791,
    CommandPink = 32792,
    CommandWhite = 32793,
    CommandOrange = 32794,
    CommandCyan = 32795,
    CommandSaveOpenNotes = 32796,
    CommandShowOrHide = 42001,
    // Every note shown and brought forward (a plain second start).
    CommandShowAndRaise = 42002,
    // The notes a later start's --find names, shown and brought forward.
    CommandShowFound = 42003,
    // The notes list with its search field.
    CommandFindNote = 42004,
    // Folds or unfolds the note whose menu it is.
    CommandFoldNote = 42005,
    // The note whose menu it is asks when to remind.
    CommandRemindMe = 42006,
    // A note's reminder changed: the program looks for the next one due.
    CommandRemindersChanged = 42007,
    // Captions show the creation date instead of the title (a switch).
    CommandShowDate = 42008,
    // This note above other windows, or not (a switch of its own).
    CommandKeepAbove = 42009,
    // This note in a colour the person picks, shown as picked.
    CommandPickColour = 42010,
    CommandNoteList = 43000,
    CommandShowPlaceholder = 65535,
};

// Registers the templates with the GUI library (once).
void InstallTrayResources();
