#pragma once

#include <string>

// The programs: list of ~/.xscreensaver, edited the way a person would:
// the file is read as X resources (a "name: value" line, the value going on
// over lines that end in a backslash, "!" and "#" lines comments) and only
// the programs: value changes; every other byte stays as it was.
struct ProgramsEdit {
    bool parsed = false;  // false: the file is not one we can change safely
    std::string why;      // why not
    bool changed = false; // the text differs from the file's
    std::string text;     // the file as it is to be
};

// Adds the entry (a line of ProgramsLine) to the list, as its first entry,
// unless an entry already runs the hack. A file without a programs: list
// gets one; an empty text is a file that does not exist yet.
ProgramsEdit AddToPrograms(const std::string& file, const std::string& entry,
                           const std::string& hackCommand);
// Takes every entry that runs the hack out of the list.
ProgramsEdit RemoveFromPrograms(const std::string& file, const std::string& hackCommand);
