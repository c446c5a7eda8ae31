// The keeper's own order: the start-up with its shipped notes, new notes, quitting.

#include "KeeperTest.h"

using plat::String;

// On a first run, StartUp adds only the how-to note and opens one window for it. It raises no
// alert and turns the System.FirstRun preference off, so a later start does not add that note
// again.
TEST_F(NotesKeeperTest, FirstRunAddsHowToUseOnly) {
    NotesKeeper keeper(user);
    ASSERT_TRUE(keeper.StartUp());
    EXPECT_EQ(Titles(keeper), std::vector<std::string>{"Noterix - How to Use"});
    EXPECT_EQ(user.opened.size(), 1u);
    EXPECT_TRUE(user.alerts.empty());
    EXPECT_FALSE(plat::Preferences::Get().GetBool("System.FirstRun", true));
    // A shipped note reaches the file at quit.
    EXPECT_FALSE(keeper.Store().IsModified());
    // The store is not marked modified, yet Quit still writes the shipped note: its '#'-prefixed
    // title appears in the file afterwards.
    keeper.Quit();
    EXPECT_NE(TestFolder::ReadFile(NotesPath()).find("#Noterix - How to Use"), std::string::npos);
}

// A header naming a version below 1.06, or naming no version, makes StartUp append the
// version-history note after the file's own note. A header naming 1.06 or later does not.
TEST_F(NotesKeeperTest, OlderFilesGetTheVersionHistory) {
    struct Case {
        const char* header;
        bool history;
    };
    const Case cases[] = {
        {"!Noterix: 1.05", true},
        {"!Pinnet", true}, // no version: 1.0
        {"!Noterix: 1.06", false},
        {"!Noterix: 2.00", false},
    };
    for (const Case& c : cases) {
        // Each pass clears the first-run state, so only the version rule can add a note. A fresh
        // ScriptedUser keeps each pass's windows and alerts apart from the last pass's.
        NotFirstRun();
        TestFolder::WriteFile(NotesPath(), std::string(c.header) + oneNote.substr(14));
        ScriptedUser fresh;
        NotesKeeper keeper(fresh);
        ASSERT_TRUE(keeper.StartUp()) << c.header;
        std::vector<std::string> expected{"Mine"};
        if (c.history) {
            expected.emplace_back("Noterix - Version History");
        }
        EXPECT_EQ(Titles(keeper), expected) << c.header;
        keeper.Quit();
    }
}

// The first-run preference is forced back on before each of two starts, over a 1.00 file. The file
// must still end with exactly one of each shipped note. The multiset makes a duplicate show up as
// a count of 2.
TEST_F(NotesKeeperTest, ShippedNotesAreNeverAddedTwice) {
    TestFolder::WriteFile(NotesPath(), "!Noterix: 1.00\r\n");
    for (int start = 0; start < 2; ++start) {
        plat::Preferences::Get().SetBool("System.FirstRun", true); // as if the settings were lost
        ScriptedUser fresh;
        NotesKeeper keeper(fresh);
        ASSERT_TRUE(keeper.StartUp());
        keeper.Quit();
    }
    ScriptedUser last;
    NotesKeeper keeper(last);
    ASSERT_TRUE(keeper.StartUp());
    std::multiset<std::string> titles;
    for (const std::string& t : Titles(keeper)) {
        titles.insert(t);
    }
    EXPECT_EQ(titles.count("Noterix - How to Use"), 1u);
    EXPECT_EQ(titles.count("Noterix - Version History"), 1u);
}

TEST_F(NotesKeeperTest, LoadingOpensWindowsOfVisibleNotes) {
    NotFirstRun();
    TestFolder::WriteFile(NotesPath(), oneNote + "[start:note]\r\n#Hidden\r\n[end:note]\r\n");
    NotesKeeper keeper(user);
    ASSERT_TRUE(keeper.StartUp());
    ASSERT_EQ(user.opened.size(), 1u);
    EXPECT_STREQ(user.opened[0]->Title().c_str(), "Mine");
}

// The eighth note takes the first note's colour, so the colour cycle repeats after seven notes.
// The seven identifiers collected before it are all different and set.
TEST_F(NotesKeeperTest, NewNotesTakeTheColourCycleAndAnIdentifier) {
    NotFirstRun();
    NotesKeeper keeper(user);
    ASSERT_TRUE(keeper.StartUp());
    Note* first = &keeper.CreateNote();
    std::set<std::array<std::uint8_t, 16>> ids{first->PeekGuid().Bytes()};
    for (int i = 0; i < 6; ++i) {
        ids.insert(keeper.CreateNote().PeekGuid().Bytes());
    }
    Note* eighth = &keeper.CreateNote();
    EXPECT_EQ(eighth->GetColour(), first->GetColour());
    EXPECT_EQ(ids.size(), 7u);
    EXPECT_TRUE(first->PeekGuid().IsSet());
    // In the store, where the program opens its window.
    Note* stored = nullptr;
    // CreateNote appends the note at the end of the store and opens no window itself, so
    // user.opened stays empty.
    ASSERT_TRUE(keeper.Store().GetAt(keeper.Store().Count() - 1, stored));
    EXPECT_EQ(stored, eighth);
    EXPECT_TRUE(user.opened.empty());
}

// Two full-disk failures are injected and the user answers yes to both. Quit asks once per
// failure, and the save after them writes the new note and leaves the error stack empty.
TEST_F(NotesKeeperTest, QuitRetriesAfterAFullDiskAsLongAsTheUserSaysYes) {
    NotFirstRun();
    TestFolder::WriteFile(NotesPath(), oneNote);
    NotesKeeper keeper(user);
    ASSERT_TRUE(keeper.StartUp());
    keeper.CreateNote().SetText(String("keep me"));
    FaultyFileSystem faults;
    faults.fullDiskSaves = 2;
    user.answers = {true, true};
    keeper.Quit();
    ASSERT_EQ(user.questions.size(), 2u);
    // The question is the title resource held in problem and the message, joined by '|'. The
    // message names the documents folder.
    EXPECT_EQ(user.questions[0],
              problem +
                  "|There is insufficient disk space to save the notes.  You are advised "
                  "to make some room on " +
                  documents +
                  " so that the notes can be saved.\n\nDo you want to try to save the notes "
                  "again?\n\nNB. If you answer no, then some or all of your notes will be lost.");
    EXPECT_NE(TestFolder::ReadFile(NotesPath()).find("#keep me"), std::string::npos);
    EXPECT_EQ(plat::ErrorStateStack::Get().Count(), 0u);
}

// Creating the temporary file is refused with EACCES and the user answers no once. Quit then
// stops: the file still holds oneNote without the new note, and the error stack is emptied anyway.
TEST_F(NotesKeeperTest, QuitStopsWhenTheUserSaysNo) {
    NotFirstRun();
    TestFolder::WriteFile(NotesPath(), oneNote);
    NotesKeeper keeper(user);
    ASSERT_TRUE(keeper.StartUp());
    keeper.CreateNote().SetText(String("lost"));
    FaultyFileSystem faults;
    faults.refusedTemporaries = 5;
    faults.refusedErrno = EACCES;
    user.answers = {false};
    keeper.Quit();
    ASSERT_EQ(user.questions.size(), 1u);
    EXPECT_EQ(user.questions[0], problem +
                                     "|An error occurred when saving the notes to disk:\n\nError: "
                                     "The file '" +
                                     NotesPath() +
                                     "' could not be opened (reason: Permission denied).\n\nWould "
                                     "you like to try to save them again?");
    EXPECT_EQ(TestFolder::ReadFile(NotesPath()), oneNote);
    EXPECT_EQ(plat::ErrorStateStack::Get().Count(), 0u);
}

// With neither a documents folder nor a program folder, SaveNotes fails and leaves the no-folder
// message on top of the error stack. Quit then asks nothing and still empties the stack.
TEST_F(NotesKeeperTest, QuitWithoutAnyFolderAsksNothing) {
    FaultyFileSystem faults;
    faults.missingDocuments = 100;
    faults.missingProgramFolder = true;
    NotFirstRun();
    NotesKeeper keeper(user);
    ASSERT_TRUE(keeper.StartUp());
    ASSERT_EQ(user.alerts.size(), 1u); // the load could not find the notes either
    keeper.CreateNote();
    EXPECT_FALSE(keeper.SaveNotes());
    EXPECT_EQ(plat::ErrorStateStack::Get().Top().code, 0x100000u);
    EXPECT_STREQ(plat::ErrorStateStack::Get().Top().message.c_str(),
                 "Noterix was unable to find a suitable folder in which to save your notes.");
    keeper.Quit();
    EXPECT_TRUE(user.questions.empty());
    EXPECT_EQ(plat::ErrorStateStack::Get().Count(), 0u);
}
