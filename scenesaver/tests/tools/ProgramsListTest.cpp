// The programs: list of ~/.xscreensaver as scenepack install changes it: a
// table of the shapes the file comes in, each changed in its list alone and
// put back as it was by the removal; files that cannot be read safely are
// refused. And the .desktop entry, as desktop-file-validate judges it.

#include "ProgramsList.h"
#include "SaverDesktopEntry.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Checks the text edits that scenepack install makes to the programs: list, and the desktop entry
// it writes. AddToPrograms and RemoveFromPrograms take the whole file as a string and return a
// ProgramsEdit, whose parsed, why, changed and text fields the tests read. Each case is added to,
// then added to again, then removed from, so one table checks the edit, that repeating it does
// nothing, and the undo. HACK, ENTRY and LINE are shared by every test.
const std::string HACK = "/home/a/.local/libexec/xscreensaver/holiday";
// ENTRY ends in backslash, n, backslash. The last backslash carries the value on to the next line,
// and an entry without it ends the list, as the last line of OTHERS does. LINE adds the two-space
// indent and the real newline.
const std::string ENTRY = "\"Holiday\"  " + HACK + " --root  \\n\\";
const std::string LINE = "  " + ENTRY + "\n";

// XScreenSaver's own way of writing the list.
const std::string SETTINGS = "# XScreenSaver Preferences File\n"
                             "timeout:\t0:10:00\n"
                             "mode:\t\trandom\n";
const std::string PROGRAMS_HEAD = "programs:\t\t\t\t\t\t\t      \\\n";
const std::string OTHERS = "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
                           "  - \"GL Flying\"  flyingtoasters --root\t\t    \\n\\\n"
                           "\t\t\t\tdeco --root\t\t\t\t    \\n\n";
const std::string AFTER = "\n\npointerPollTime:\t0:00:05\n";

} // namespace

TEST(ProgramsList, AddsTheSaverToTheListAloneAndRemovesItAgain) {
    struct Case {
        const char* name;
        std::string file;
        std::string added; // the file with the saver in its list
        // Taking it away gives back the file as it was; a list scenepack
        // made stays, empty.
        bool removalRestores = true;
    };
    // Where there was no list, or the list sat on the programs: line itself, adding writes
    // scenepack's own head and moves any old value to an indented line of its own, so removal
    // cannot give the original back. A list in XScreenSaver's shape gets LINE straight after its
    // head. A file without a final newline gets one first.
    const Case cases[] = {
        {"no file yet", "", "programs:\t\\\n" + LINE + "\n", false},
        {"settings without a list", SETTINGS, SETTINGS + "programs:\t\\\n" + LINE + "\n", false},
        {"no newline at the end", "mode:\t\trandom",
         "mode:\t\trandom\nprograms:\t\\\n" + LINE + "\n", false},
        {"XScreenSaver's own list", SETTINGS + PROGRAMS_HEAD + OTHERS + AFTER,
         SETTINGS + PROGRAMS_HEAD + LINE + OTHERS + AFTER},
        {"the list on one line", SETTINGS + "programs: maze --root\n" + AFTER,
         SETTINGS + "programs:\t\\\n" + LINE + "  maze --root\n" + AFTER, false},
        {"an empty list", SETTINGS + "programs:\n" + AFTER,
         SETTINGS + "programs:\t\\\n" + LINE + "\n" + AFTER, false},
        {"comments and blank lines around it",
         "! a comment\n\n" + PROGRAMS_HEAD + OTHERS + "# the end\n",
         "! a comment\n\n" + PROGRAMS_HEAD + LINE + OTHERS + "# the end\n"},
        {"listed already", SETTINGS + PROGRAMS_HEAD + LINE + OTHERS,
         SETTINGS + PROGRAMS_HEAD + LINE + OTHERS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramsEdit added = AddToPrograms(c.file, ENTRY, HACK);
        ASSERT_TRUE(added.parsed) << added.why;
        EXPECT_EQ(added.text, c.added);
        EXPECT_EQ(added.changed, c.added != c.file);
        // Adding again changes nothing.
        const ProgramsEdit again = AddToPrograms(added.text, ENTRY, HACK);
        EXPECT_FALSE(again.changed);
        // Removal always changes the added text, since that text holds HACK, and it must leave no
        // trace of the path.
        const ProgramsEdit removed = RemoveFromPrograms(added.text, HACK);
        ASSERT_TRUE(removed.parsed) << removed.why;
        EXPECT_TRUE(removed.changed);
        EXPECT_EQ(removed.text.find(HACK), std::string::npos) << removed.text;
        if (c.removalRestores) {
            EXPECT_EQ(removed.text, c.file);
        }
        // What is left is still a file that reads, every other line kept.
        EXPECT_TRUE(AddToPrograms(removed.text, ENTRY, HACK).parsed);
    }
}

TEST(ProgramsList, AnEntryOnTheProgramsLineItselfIsTakenAway) {
    // Our entry sits on the head line itself: once ending the list, as ENTRY without its last
    // backslash does, and once carrying the list on to maze. Adding afterwards must change the
    // file again, which proves the entry is gone.
    for (const std::string& head : {"programs: " + ENTRY.substr(0, ENTRY.size() - 1) + "\n",
                                    "programs: " + ENTRY + "\n" + "  maze --root\n"}) {
        const ProgramsEdit removed = RemoveFromPrograms(SETTINGS + head + AFTER, HACK);
        ASSERT_TRUE(removed.parsed);
        EXPECT_TRUE(removed.changed);
        EXPECT_EQ(removed.text.find(HACK), std::string::npos) << removed.text;
        EXPECT_TRUE(AddToPrograms(removed.text, ENTRY, HACK).changed) << removed.text;
    }
}

TEST(ProgramsList, AHackWhoseNameOnlyStartsWithOursIsLeftAlone) {
    // HACK with a 2 appended shares our path as a prefix. Add still inserts ours, removal takes
    // away only ours, and removing from the untouched file changes nothing, so a prefix match is
    // not enough.
    const std::string other = "  \"Holiday 2\"  " + HACK + "2 --root  \\n\\\n";
    const std::string file = SETTINGS + PROGRAMS_HEAD + other + OTHERS;
    const ProgramsEdit added = AddToPrograms(file, ENTRY, HACK);
    ASSERT_TRUE(added.parsed);
    EXPECT_EQ(added.text, SETTINGS + PROGRAMS_HEAD + LINE + other + OTHERS);
    EXPECT_EQ(RemoveFromPrograms(added.text, HACK).text, file);
    EXPECT_FALSE(RemoveFromPrograms(file, HACK).changed);
}

TEST(ProgramsList, ADoubledBackslashAtTheEndOfALineEndsTheValue) {
    // This line ends in two backslash characters. They read as an escaped backslash, not a
    // continuation, so the value ends here and the SETTINGS lines stay settings of their own.
    const std::string file = "programs: maze \\\\\n" + SETTINGS;
    const ProgramsEdit added = AddToPrograms(file, ENTRY, HACK);
    ASSERT_TRUE(added.parsed) << added.why;
    EXPECT_EQ(added.text, "programs:\t\\\n" + LINE + "  maze \\\\\n" + SETTINGS);
}

TEST(ProgramsList, TheLastEntryTakenAwayEndsTheListOnTheOneBefore) {
    // Here our entry closes the list, with no carrying backslash. Removing it must strip that
    // backslash from maze's line too, or the list would run on into the mode line.
    const std::string file = PROGRAMS_HEAD + "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n  " +
                             ENTRY.substr(0, ENTRY.size() - 1) + "\n" + "mode:\t\trandom\n";
    const ProgramsEdit removed = RemoveFromPrograms(file, HACK);
    ASSERT_TRUE(removed.parsed);
    EXPECT_EQ(removed.text,
              PROGRAMS_HEAD + "\t\t\t\tmaze --root\t\t\t\t    \\n\nmode:\t\trandom\n");
}

TEST(ProgramsList, RefusesAFileItCannotChangeSafely) {
    struct Case {
        const char* name;
        std::string file;
        const char* why;
    };
    const Case cases[] = {
        {"a list cut short", SETTINGS + PROGRAMS_HEAD + "\t\tmaze --root \\n\\\n", "past the end"},
        {"two lists", SETTINGS + "programs: maze\n" + "programs: deco\n", "two programs: lists"},
        {"a line that is no setting", SETTINGS + "this is not a setting\n", "line 4"},
        {"a NUL byte", SETTINGS + std::string("mode: one\0\n", 11), "NUL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Add and remove must both refuse, with the same reason; neither may edit a file it cannot
        // parse.
        for (const ProgramsEdit& edit :
             {AddToPrograms(c.file, ENTRY, HACK), RemoveFromPrograms(c.file, HACK)}) {
            EXPECT_FALSE(edit.parsed);
            EXPECT_NE(edit.why.find(c.why), std::string::npos) << edit.why;
        }
    }
}

TEST(SaverDesktopEntry, PassesDesktopFileValidateWithAwkwardNamesAndPaths) {
    if (QStandardPaths::findExecutable("desktop-file-validate").isEmpty()) {
        GTEST_SKIP() << "desktop-file-validate is not installed";
    }
    QTemporaryDir dir;
    struct Case {
        const char* label;
        const char* about;
        const char* hack;
    };
    // The second case holds characters the desktop entry format gives meaning to: ampersand, angle
    // brackets and percent in the name, quotes and a backslash in the text, and a space and a
    // dollar sign in the path.
    const Case cases[] = {
        {"Holiday", "12 photos, each fitted to the screen.", "/usr/libexec/xscreensaver/holiday"},
        {"Sun & <Sea> 100%", "The photos in /home/a b/Pictures; \\ and \"quotes\"",
         "/home/a b/.local/libexec/xscreensaver/sun$sea"},
    };
    for (const Case& c : cases) {
        const std::string text = SaverDesktopEntry(c.label, c.about, c.hack);
        EXPECT_TRUE(IsOurDesktopEntry(text));
        const QString path = dir.filePath("saver.desktop");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the validator reads it; each case overwrites the same file.
        std::ofstream(path.toStdString()) << text;
        QProcess validate;
        validate.start("desktop-file-validate", {path});
        ASSERT_TRUE(validate.waitForFinished(20000));
        const QString said = QString::fromUtf8(validate.readAll());
        EXPECT_EQ(validate.exitCode(), 0) << c.label << ":\n" << said.toStdString() << text;
        EXPECT_FALSE(said.contains("error")) << said.toStdString();
        // The Name line carries the label exactly as given, with none of its characters escaped.
        EXPECT_NE(text.find(std::string("Name=") + c.label + "\n"), std::string::npos) << text;
    }
    EXPECT_FALSE(IsOurDesktopEntry("[Desktop Entry]\nName=Maze\n"));
}
