// The notes file: its place, the lock, loading, saving, recovery.

#include "KeeperTest.h"

#include <functional>

using plat::String;

namespace {

// Adds two helpers to the keeper fixture: one that ends a session while a save is refused, and one
// that edits the first note.
class NotesFileTest : public NotesKeeperTest {
protected:
    // A start on one note, saved as this version writes it; edit runs; the
    // end cannot save (a full disk) and keeps the notes in a recovery file.
    // Returns the notes file as it was left.
    std::string EndWithEditsUnsaved(NotesKeeper& keeper, const std::function<void()>& edit) {
        NotFirstRun();
        // SaveNow below rewrites oneNote in this version's own format. The saved file, not
        // oneNote, is the baseline that the recovery tests compare with.
        TestFolder::WriteFile(NotesPath(), oneNote);
        EXPECT_TRUE(keeper.StartUp());
        EXPECT_TRUE(keeper.SaveNow());
        std::string saved = TestFolder::ReadFile(NotesPath());
        edit();
        // The faults are set only after SaveNow above, so that save succeeds. The save that
        // EndQuietly tries at the end is the one refused. The faults object lives until this
        // function returns.
        FaultyFileSystem faults;
        faults.fullDiskSaves = 1;
        keeper.EndQuietly();
        return saved;
    }

    // ASSERT_TRUE in a void helper returns only from the helper. The calling test goes on after a
    // failure here.
    static void EditFirstNote(NotesKeeper& keeper, const char* text) {
        Note* note = nullptr;
        ASSERT_TRUE(keeper.Store().GetAt(0, note));
        note->SetText(String(text));
    }
};

} // namespace

// Each case fixes whether the old name and the new name exist, and checks which path GetNotesPath
// picks and whether the old file is left. Only when the new name is free is the old file moved,
// with its contents, which the last check confirms.
TEST_F(NotesFileTest, OldFileNameIsMovedOnlyWhenItsPlaceIsFree) {
    struct Case {
        const char* name;
        bool oldExists, newExists;
        const char* chosen;
        bool oldRemains;
    };
    const Case cases[] = {
        {"old name only", true, false, "Noterix.notes", false},
        {"both", true, true, "notes.pinnet", true},
        {"neither", false, false, "Noterix.notes", false},
    };
    for (const Case& c : cases) {
        // The same documents folder serves every case, so both names are cleared before each one.
        std::filesystem::remove(documents + "/notes.pinnet");
        std::filesystem::remove(NotesPath());
        if (c.oldExists) {
            TestFolder::WriteFile(documents + "/notes.pinnet", "old");
        }
        if (c.newExists) {
            TestFolder::WriteFile(NotesPath(), "new");
        }
        NotesKeeper keeper(user);
        plat::FileSpec path;
        ASSERT_TRUE(keeper.GetNotesPath(path)) << c.name;
        EXPECT_EQ(std::string(path.Path().c_str()), documents + "/" + c.chosen) << c.name;
        EXPECT_EQ(TestFolder::FileExists(documents + "/notes.pinnet"), c.oldRemains) << c.name;
        // Neither a move nor an absent file may leave an error on the stack.
        EXPECT_EQ(plat::ErrorStateStack::Get().Count(), 0u) << c.name;
        if (c.oldExists && !c.newExists) {
            EXPECT_EQ(TestFolder::ReadFile(NotesPath()), "old");
        }
    }
}

// A file the keeper cannot parse is renamed aside with its bytes intact. The alert then says
// either that nothing is lost or that the save before it has been restored.
TEST_F(NotesFileTest, AnUnreadableFileIsKeptAsideAndThePreviousOneRestored) {
    const std::string foreign = "!Someone else's notes\r\nsomething precious\r\n";
    struct Case {
        const char* name;
        bool previousSaved; // a save before the damage left a previous file
        const char* message;
    };
    const Case cases[] = {
        {"no previous file", false, "so that nothing is lost."},
        {"a previous file", true, "The notes of the save before it have been restored from"},
    };
    for (const Case& c : cases) {
        // The folder is wiped so that a previous file left by the first case cannot reach the
        // second.
        std::filesystem::remove_all(documents);
        std::filesystem::create_directories(documents);
        NotFirstRun();
        if (c.previousSaved) {
            ScriptedUser earlier;
            NotesKeeper keeper(earlier);
            ASSERT_TRUE(keeper.StartUp());
            keeper.CreateNote().SetText(String("first"));
            // The first save writes "first". Quit then saves again with "second", and that save
            // moves the "first" version into the .previous file, which the check below confirms.
            ASSERT_TRUE(keeper.SaveNow());
            keeper.CreateNote().SetText(String("second"));
            keeper.Quit();
            EXPECT_NE(TestFolder::ReadFile(NotesPath() + ".previous").find("#first"),
                      std::string::npos);
        }
        TestFolder::WriteFile(NotesPath(), foreign);
        ScriptedUser told;
        NotesKeeper keeper(told);
        ASSERT_TRUE(keeper.StartUp()) << c.name;
        const std::vector<std::string> aside =
            NamesStartingWith(documents, "Noterix.notes.unreadable-");
        ASSERT_EQ(aside.size(), 1u) << c.name;
        EXPECT_EQ(TestFolder::ReadFile(documents + "/" + aside[0]), foreign) << c.name;
        ASSERT_EQ(told.alerts.size(), 1u) << c.name;
        // rfind with position 0 matches only at the start, so this checks that the alert begins
        // with the title and the kept file's full path.
        EXPECT_EQ(told.alerts[0].rfind("Unable to load notes.|The notes file could not be read; "
                                       "it has been kept as \"" +
                                           documents + "/" + aside[0] + "\"",
                                       0),
                  0u)
            << told.alerts[0];
        EXPECT_NE(told.alerts[0].find(c.message), std::string::npos) << told.alerts[0];
        EXPECT_EQ(plat::ErrorStateStack::Get().Count(), 0u) << c.name;
        // What is restored is the .previous file, so it holds "first" but not "second". With no
        // previous file the store starts empty.
        EXPECT_EQ(Titles(keeper),
                  c.previousSaved ? std::vector<std::string>{"first"} : std::vector<std::string>{})
            << c.name;
        keeper.CreateNote().SetText(String("new"));
        ASSERT_TRUE(keeper.SaveNow()) << c.name;
        // The first save after the damage already kept its copy aside, so this second save must
        // not make another one.
        ASSERT_TRUE(keeper.SaveNow()) << c.name; // the second save keeps no second copy
        EXPECT_EQ(NamesStartingWith(documents, "Noterix.notes.unreadable-").size(), 1u);
        EXPECT_NE(TestFolder::ReadFile(NotesPath()).find("#new"), std::string::npos);
        // The damaged file never becomes the previous one.
        EXPECT_EQ(TestFolder::ReadFile(NotesPath() + ".previous").find("precious"),
                  std::string::npos);
        keeper.Quit();
    }
}

// A zero-byte file is not treated as unreadable: it loads as no notes, with no alert, no copy kept
// aside and no changed-elsewhere copy.
TEST_F(NotesFileTest, AnEmptyFileIsAnEmptyStore) {
    NotFirstRun();
    TestFolder::WriteFile(NotesPath(), "");
    NotesKeeper keeper(user);
    ASSERT_TRUE(keeper.StartUp());
    EXPECT_TRUE(user.alerts.empty());
    EXPECT_EQ(keeper.Store().Count(), 0u);
    keeper.CreateNote().SetText(String("new"));
    ASSERT_TRUE(keeper.SaveNow());
    EXPECT_TRUE(NamesStartingWith(documents, "Noterix.notes.unreadable-").empty());
    EXPECT_TRUE(NamesStartingWith(documents, "Noterix.notes.changed-").empty());
    EXPECT_NE(TestFolder::ReadFile(NotesPath()).find("#new"), std::string::npos);
}

TEST_F(NotesFileTest, AFileThatCannotBeOpenedIsKeptAsideBeforeTheFirstSave) {
    NotFirstRun();
    TestFolder::WriteFile(NotesPath(), oneNote);
    NotesKeeper keeper(user);
    {
        FaultyFileSystem faults;
        // One refused open makes the start-up read fail. The faults object ends with this block,
        // so the later save runs unhindered.
        faults.refusedOpens = 1;
        ASSERT_TRUE(keeper.StartUp());
    }
    // The store is empty and no alert is shown. The file's contents still must not be overwritten,
    // so the first save first moves the file aside as unreadable.
    EXPECT_TRUE(user.alerts.empty()); // no notes, no message
    EXPECT_EQ(keeper.Store().Count(), 0u);
    keeper.CreateNote();
    ASSERT_TRUE(keeper.SaveNow());
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(documents)) {
        if (entry.path().filename().string().rfind("Noterix.notes.unreadable-", 0) == 0) {
            // Each matching name overwrites keptAside, so this holds only when the last match
            // found carries oneNote; the test expects just one.
            keptAside = TestFolder::ReadFile(entry.path().string()) == oneNote;
        }
    }
    EXPECT_TRUE(keptAside);
}

TEST_F(NotesFileTest, SavingToAFullDiskLeavesTheFileAndTellsTheUser) {
    NotFirstRun();
    TestFolder::WriteFile(NotesPath(), oneNote);
    NotesKeeper keeper(user);
    ASSERT_TRUE(keeper.StartUp());
    keeper.CreateNote().SetText(String("unsaved"));
    FaultyFileSystem faults;
    // One refused save as a full disk. The RunAutosave below then finds the faults used up, and it
    // succeeds.
    faults.fullDiskSaves = 1;
    EXPECT_FALSE(keeper.SaveNow());
    EXPECT_EQ(TestFolder::ReadFile(NotesPath()), oneNote);
    ASSERT_EQ(user.alerts.size(), 1u);
    // Where, why, and the truth: nothing is lost.
    EXPECT_EQ(user.alerts[0],
              problem + "|The notes could not be saved to \"" + NotesPath() +
                  "\".\n\nThe application was unable to write to a file because there is "
                  "insufficient space available.\n\nNothing is lost: the notes are kept while "
                  "Noterix runs, and saving is tried again every minute.");
    // The failure reaches the user as an alert, and it must leave nothing on the error stack.
    EXPECT_EQ(plat::ErrorStateStack::Get().Count(), 0u);
    EXPECT_TRUE(keeper.Store().IsModified()); // the next autosave tries again
    keeper.RunAutosave();
    EXPECT_FALSE(keeper.Store().IsModified());
    EXPECT_NE(TestFolder::ReadFile(NotesPath()).find("#unsaved"), std::string::npos);
}

// Outside the notes folder, so that a sync tool never carries it.
TEST_F(NotesFileTest, OpenNotesGoToTheirOwnFileInTheStateFolder) {
    NotFirstRun();
    NotesKeeper keeper(user);
    ASSERT_TRUE(keeper.StartUp());
    keeper.CreateNote().SetText(String("open one"));
    keeper.CreateNote().SetText(String("closed one"));
    Note* first = nullptr;
    keeper.Store().GetAt(0, first);
    // Only the first note counts as open. The check below shows that the closed note is left out
    // of the open-notes file.
    user.openWindows = {first};
    ASSERT_TRUE(keeper.SaveOpenNotes());
    const std::string openPath = OpenNotesPath();
    EXPECT_EQ(openPath, home.Join(".local/state/noterix/opennotes.txt"));
    const std::string open = TestFolder::ReadFile(openPath);
    EXPECT_NE(open.find("#open one"), std::string::npos);
    EXPECT_EQ(open.find("#closed one"), std::string::npos);
    // An empty prefix lists every name, so the documents folder must stay empty: saving open notes
    // never writes the notes file.
    EXPECT_EQ(NamesStartingWith(documents, ""), std::vector<std::string>{});
    EXPECT_TRUE(keeper.Store().IsModified()); // the notes file itself is still due
    FaultyFileSystem faults;
    faults.fullDiskSaves = 1;
    // A failed open-notes save is quiet, with no alert and no error left on the stack, and the
    // file written before stays as it was.
    EXPECT_FALSE(keeper.SaveOpenNotes());
    EXPECT_TRUE(user.alerts.empty()); // quietly
    EXPECT_EQ(plat::ErrorStateStack::Get().Count(), 0u);
    EXPECT_EQ(TestFolder::ReadFile(openPath), open);
}

TEST_F(NotesFileTest, TheDocumentsFolderIsAskedTwiceThenTheProgramFolder) {
    FaultyFileSystem faults;
    // One missing answer: the second ask succeeds, so the path is still in the documents folder.
    faults.missingDocuments = 1;
    NotesKeeper once(user);
    plat::FileSpec path;
    ASSERT_TRUE(once.GetNotesPath(path));
    EXPECT_EQ(std::string(path.Path().c_str()), NotesPath());
    // Both asks fail, so the notes go to the program folder, which the override points at the home
    // folder.
    faults.missingDocuments = 2;
    plat::FileSpec::SetProgramFolderOverride(home.Path().c_str());
    NotesKeeper twice(user);
    ASSERT_TRUE(twice.GetNotesPath(path));
    EXPECT_EQ(std::string(path.Path().c_str()), home.Join("Noterix.notes"));
    // The override is cleared so that no later test finds the program folder moved.
    plat::FileSpec::SetProgramFolderOverride("");
    EXPECT_EQ(plat::ErrorStateStack::Get().Count(), 0u);
}

TEST_F(NotesFileTest, ASecondCopyLeavesTheNotesAlone) {
    NotFirstRun();
    TestFolder::WriteFile(NotesPath(), oneNote);
    NotesKeeper first(user);
    ASSERT_TRUE(first.StartUp());
    ScriptedUser secondUser;
    {
        NotesKeeper second(secondUser);
        // The first keeper holds the lock, so this start fails. It alerts the user but posts no
        // notice and loads no notes.
        EXPECT_FALSE(second.StartUp());
        ASSERT_EQ(secondUser.alerts.size(), 1u);
        EXPECT_NE(secondUser.alerts[0].find("already running"), std::string::npos);
        // The program ends after it: this one waits to be read.
        EXPECT_TRUE(secondUser.notices.empty());
        EXPECT_EQ(second.Store().Count(), 0u);
    }
    first.Quit();
    ScriptedUser thirdUser;
    NotesKeeper third(thirdUser);
    EXPECT_TRUE(third.StartUp()); // the lock went with the first copy
    EXPECT_TRUE(thirdUser.alerts.empty());
    // This user was never set to have a running copy answer, so nothing was handed to the first
    // copy.
    EXPECT_TRUE(thirdUser.handedTo.empty());
}

TEST_F(NotesFileTest, ASecondStartHandsItsRequestToTheRunningCopyAndSaysNothing) {
    NotFirstRun();
    TestFolder::WriteFile(NotesPath(), oneNote);
    NotesKeeper first(user);
    ASSERT_TRUE(first.StartUp());
    ScriptedUser secondUser;
    // With a copy that answers, the second start hands its request to that copy and shows no alert
    // at all.
    secondUser.runningCopyAnswers = true;
    NotesKeeper second(secondUser);
    EXPECT_FALSE(second.StartUp());
    EXPECT_TRUE(secondUser.alerts.empty());
    EXPECT_EQ(second.Store().Count(), 0u);
    // Both starts name the same channel: the one the first copy listens at.
    ASSERT_EQ(secondUser.handedTo.size(), 1u);
    EXPECT_EQ(secondUser.handedTo[0], std::string(first.ChannelPath().Path().c_str()));
    // A copy that did not start must not save.
    EXPECT_FALSE(second.SaveNow());
}

TEST_F(NotesFileTest, ACopyThatFindsTheLockTakenTouchesNothing) {
    NotFirstRun();
    // Only the old file name: a copy that went ahead would rename it.
    const std::string oldPath = documents + "/notes.pinnet";
    TestFolder::WriteFile(oldPath, oneNote);
    plat::FileLock running;
    // The test itself holds the lock that a running copy would hold, so the keeper sees another
    // copy without one being started.
    ASSERT_EQ(running.Acquire(NotesFile().LockPath()), plat::FileLock::Result::Acquired);
    NotesKeeper second(user);
    EXPECT_FALSE(second.StartUp());
    ASSERT_FALSE(user.alerts.empty());
    EXPECT_EQ(user.alerts[0],
              problem + "|Noterix is already running and looking after your notes.  This copy "
                        "will close so that the two cannot overwrite each other's changes.");
    EXPECT_EQ(second.Store().Count(), 0u);
    // Whatever the program does next, this copy never writes, not even once
    // the other one has gone.
    second.CreateNote().SetText(String("from the second copy"));
    // Every way of writing is tried: a save, the autosave, a save after the lock is released, an
    // open-notes save, and quitting. The old file must stay unrenamed, and neither new file may
    // appear.
    EXPECT_FALSE(second.SaveNow());
    second.RunAutosave();
    running.Release();
    EXPECT_FALSE(second.SaveNow());
    EXPECT_FALSE(second.SaveOpenNotes());
    second.Quit();
    EXPECT_TRUE(user.questions.empty());
    EXPECT_EQ(TestFolder::ReadFile(oldPath), oneNote);
    EXPECT_FALSE(TestFolder::FileExists(NotesPath()));
    EXPECT_FALSE(TestFolder::FileExists(OpenNotesPath()));
}

TEST_F(NotesFileTest, TheLockHasOneNameWhicheverNotesFileIsUsed) {
    NotFirstRun();
    // With both names present the old file stays in use; the lock must
    // still be the one every copy takes.
    TestFolder::WriteFile(documents + "/notes.pinnet", oneNote);
    TestFolder::WriteFile(NotesPath(), oneNote);
    NotesKeeper first(user);
    ASSERT_TRUE(first.StartUp());
    plat::FileSpec used;
    ASSERT_TRUE(first.GetNotesPath(used));
    EXPECT_EQ(std::string(used.Path().c_str()), documents + "/notes.pinnet");
    plat::FileLock other;
    // The lock path stays the same while the old file name is in use, so another taker finds it
    // held. No lock file is made beside the old name.
    EXPECT_EQ(other.Acquire(NotesFile().LockPath()), plat::FileLock::Result::HeldElsewhere);
    EXPECT_EQ(NamesStartingWith(documents, "notes.pinnet.lock"), std::vector<std::string>{});
}

TEST_F(NotesFileTest, ACopyWithoutTheLockShowsTheNotesReadOnlyAndSaysSoOnce) {
    NotFirstRun();
    TestFolder::WriteFile(NotesPath(), oneNote);
    FaultyFileSystem faults;
    // Every lock attempt is refused with EACCES. Its text, "Permission denied", is part of the
    // notice.
    faults.refusedLocks = 1000;
    faults.refusedErrno = EACCES;
    NotesKeeper keeper(user);
    ASSERT_TRUE(keeper.StartUp()); // the notes can still be read and shown
    EXPECT_TRUE(keeper.IsReadOnly());
    EXPECT_EQ(Titles(keeper), std::vector<std::string>{"Mine"});
    ASSERT_EQ(user.notices.size(), 1u);
    EXPECT_EQ(user.notices[0],
              "Noterix|Noterix shows the notes read-only: it could not lock them for this copy "
              "at " +
                  std::string(NotesFile().LockPath().Path().c_str()) +
                  " (reason: Permission denied). Nothing you change could be saved; start "
                  "Noterix again once that is mended.|");
    // Nothing is written, by any road, and nothing more is said unasked.
    keeper.CreateNote().SetText(String("new"));
    // A read-only copy never schedules an autosave, even with a change made.
    EXPECT_FALSE(keeper.IsAutosaveDue());
    keeper.RunAutosave();
    // Lifting the refusal shows that the copy does not try the lock again. Once read-only at
    // start-up, it stays read-only.
    faults.refusedLocks = 0; // another copy may have the lock by now
    EXPECT_FALSE(keeper.SaveNow());
    EXPECT_FALSE(keeper.SaveOpenNotes());
    keeper.Quit();
    keeper.EndQuietly();
    EXPECT_TRUE(user.questions.empty());
    EXPECT_EQ(TestFolder::ReadFile(NotesPath()), oneNote);
    EXPECT_FALSE(TestFolder::FileExists(OpenNotesPath()));
    // Only the notes file remains in the folder: no previous file, no temporary and no lock.
    EXPECT_EQ(NamesStartingWith(documents, ""), std::vector<std::string>{"Noterix.notes"});
}

TEST_F(NotesFileTest, NothingButTheNotesLivesInTheNotesFolder) {
    NotFirstRun();
    TestFolder::WriteFile(NotesPath(), oneNote);
    // An old version's lock, left behind by a sync tool or a crash: nobody
    // holds it, so it goes.
    TestFolder::WriteFile(documents + "/Noterix.notes.lock", "");
    {
        NotesKeeper keeper(user);
        ASSERT_TRUE(keeper.StartUp());
        keeper.CreateNote().SetText(String("new"));
        ASSERT_TRUE(keeper.SaveNow());
        const std::string lock = keeper.File().LockPath().Path().c_str();
        EXPECT_EQ(lock.rfind(home.Join("runtime") + "/noterix-", 0), 0u) << lock;
        // The file existed before SaveNow, so the save leaves it and its previous version, and
        // nothing else.
        EXPECT_EQ(NamesStartingWith(documents, ""),
                  (std::vector<std::string>{"Noterix.notes", "Noterix.notes.previous"}));
        keeper.Quit();
    }
    // An older version that still runs holds its lock in the notes folder:
    // it has the notes.
    TestFolder::WriteFile(documents + "/Noterix.notes.lock", "");
    plat::FileLock older;
    // While the old-style lock is held, this start treats its holder as a running copy and hands
    // over its request instead of loading.
    ASSERT_EQ(older.Acquire(plat::FileSpec(String((documents + "/Noterix.notes.lock").c_str()))),
              plat::FileLock::Result::Acquired);
    ScriptedUser second;
    NotesKeeper keeper(second);
    EXPECT_FALSE(keeper.StartUp());
    EXPECT_EQ(second.handedTo.size(), 1u);
    EXPECT_FALSE(keeper.SaveNow());
}

TEST_F(NotesFileTest, AFullDiskWhenTheTemporaryIsMadeAsksTheDiskFullQuestion) {
    // Both errors, no space and no quota, must lead to the same disk-full question.
    for (const int error : {ENOSPC, EDQUOT}) {
        NotFirstRun();
        ScriptedUser fresh;
        NotesKeeper keeper(fresh);
        ASSERT_TRUE(keeper.StartUp());
        keeper.CreateNote();
        FaultyFileSystem faults;
        faults.refusedTemporaries = 1;
        faults.refusedErrno = error;
        // The answer is no, so Quit asks once and does not loop on the question.
        fresh.answers = {false};
        keeper.Quit();
        ASSERT_EQ(fresh.questions.size(), 1u) << error;
        EXPECT_EQ(fresh.questions[0].rfind(problem + "|There is insufficient disk space", 0), 0u)
            << fresh.questions[0];
    }
}

TEST_F(NotesFileTest, ASaveInPlaceSucceedsEvenWhenTheFolderCannotBeSynced) {
    NotFirstRun();
    NotesKeeper keeper(user);
    ASSERT_TRUE(keeper.StartUp());
    keeper.CreateNote().SetText(String("in place"));
    FaultyFileSystem faults;
    // The file itself is written. A folder sync that fails afterwards must not turn the save into
    // a failure, an alert or a leftover error.
    faults.failedFolderSyncs = 1;
    EXPECT_TRUE(keeper.SaveNow());
    EXPECT_TRUE(user.alerts.empty());
    EXPECT_FALSE(keeper.Store().IsModified());
    EXPECT_EQ(plat::ErrorStateStack::Get().Count(), 0u);
    EXPECT_NE(TestFolder::ReadFile(NotesPath()).find("#in place"), std::string::npos);
}

TEST_F(NotesFileTest, TemporariesLeftByACrashAreRemovedAtStartUp) {
    NotFirstRun();
    TestFolder::WriteFile(NotesPath(), oneNote);
    struct Entry {
        const char* name;
        bool old;
        bool removed;
    };
    // Only regular files named as a dot, then one of the three file names, a dot and a
    // six-letter-or-digit suffix, that are also an hour old, are removed. The cases with seven
    // letters, with "bak", with a hyphen, with no leading dot, with another base name, or with a
    // fresh time all stay.
    const Entry entries[] = {
        {".Noterix.notes.a1B2c3", true, true},
        {".opennotes.txt.Zz9yY8", true, true},
        {".notes.pinnet.Qw3rTy", true, true},
        {".Noterix.notes.k4L5m6", false, false}, // newer than this program: not from a crash
        {".Noterix.notes.bak", true, false},
        {".Noterix.notes.abcdefg", true, false},
        {".Noterix.notes.ab-def", true, false},
        {"Noterix.notes.a1B2c3", true, false},
        {".Other.notes.a1B2c3", true, false},
    };
    const timespec hourAgo{::time(nullptr) - 3600, 0};
    // Both the access time and the modification time are set an hour back.
    const timespec times[2] = {hourAgo, hourAgo};
    for (const Entry& e : entries) {
        const std::string path = documents + "/" + e.name;
        TestFolder::WriteFile(path, "partial");
        if (e.old) {
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
    }
    // A folder that happens to match is not ours either.
    std::filesystem::create_directory(documents + "/.Noterix.notes.Dir123");
    // The folder is backdated too, so that only its being a folder keeps it.
    ASSERT_EQ(::utimensat(AT_FDCWD, (documents + "/.Noterix.notes.Dir123").c_str(), times, 0), 0);
    NotesKeeper keeper(user);
    ASSERT_TRUE(keeper.StartUp());
    for (const Entry& e : entries) {
        EXPECT_EQ(TestFolder::FileExists(documents + "/" + e.name), !e.removed) << e.name;
    }
    EXPECT_TRUE(TestFolder::FileExists(documents + "/.Noterix.notes.Dir123"));
    // The cleanup never touches the notes file itself.
    EXPECT_EQ(TestFolder::ReadFile(NotesPath()), oneNote);
}

TEST_F(NotesFileTest,
       AQuietEndThatCannotSaveKeepsEveryNoteInARecoveryFileAndTheNextStartSaysWhere) {
    {
        NotesKeeper keeper(user);
        const std::string before = EndWithEditsUnsaved(keeper, [&] {
            keeper.CreateNote().SetText(String("first unsaved"));
            keeper.CreateNote().SetText(String("second unsaved"));
            EditFirstNote(keeper, "Mine, edited");
        });
        EXPECT_TRUE(user.alerts.empty());
        EXPECT_TRUE(user.questions.empty());
        // The quiet end shows nothing to the user. It writes every note, both the new ones and the
        // edited one, to a recovery file in the state folder, and it leaves the notes file as it
        // was saved.
        ASSERT_FALSE(keeper.RecoveryPath().IsEmpty());
        const std::string kept = TestFolder::ReadFile(keeper.RecoveryPath().c_str());
        for (const char* text : {"#Mine, edited", "#first unsaved", "#second unsaved"}) {
            EXPECT_NE(kept.find(text), std::string::npos) << text;
        }
        EXPECT_EQ(std::string(keeper.RecoveryPath().c_str())
                      .rfind(home.Join(".local/state/noterix/recovery-"), 0),
                  0u)
            << keeper.RecoveryPath().c_str();
        EXPECT_EQ(TestFolder::ReadFile(NotesPath()), before);
    }
    // The next start says where they were kept, and they are back: the new
    // notes, and the unsaved edit in place of the text it grew from.
    ScriptedUser next;
    NotesKeeper later(next);
    ASSERT_TRUE(later.StartUp());
    ASSERT_EQ(next.notices.size(), 1u);
    EXPECT_NE(next.notices[0].find("/.local/state/noterix/recovery-"), std::string::npos);
    // On the next start the user gets one notice. The recovered notes join the store, and the edit
    // replaces the text it came from instead of sitting beside it.
    EXPECT_NE(next.notices[0].find("They are back among your notes"), std::string::npos);
    std::vector<std::string> titles = Titles(later);
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Mine, edited", "first unsaved", "second unsaved"}));
    later.Quit();
    const std::string saved = TestFolder::ReadFile(NotesPath());
    for (const char* text : {"#Mine, edited", "#first unsaved", "#second unsaved"}) {
        EXPECT_NE(saved.find(text), std::string::npos) << text;
    }
    // The file did not change after the recovery was written, so the old text is gone and nothing
    // is marked as changed elsewhere.
    EXPECT_EQ(saved.find("#Mine\r"), std::string::npos);
    EXPECT_EQ(saved.find("(changed elsewhere)"), std::string::npos);
    ScriptedUser third;
    NotesKeeper again(third);
    ASSERT_TRUE(again.StartUp());
    // The recovery is reported only once; a third start raises no alert.
    EXPECT_TRUE(third.alerts.empty()); // said once
}

TEST_F(NotesFileTest, ARecoveredEditOfATextChangedElsewhereSinceComesBesideIt) {
    std::string before;
    {
        NotesKeeper keeper(user);
        before = EndWithEditsUnsaved(keeper, [&] { EditFirstNote(keeper, "Mine, edited"); });
        ASSERT_FALSE(keeper.RecoveryPath().IsEmpty());
    }
    // Meanwhile a sync tool brings another computer's edit of that note.
    const std::size_t at = before.find("#Mine\r");
    ASSERT_NE(at, std::string::npos);
    // Five characters replace "#Mine" and leave its "\r" in place. The file now differs from the
    // text the unsaved edit grew from.
    TestFolder::WriteFile(NotesPath(), before.replace(at, 5, "#Ours"));
    ScriptedUser next;
    NotesKeeper later(next);
    ASSERT_TRUE(later.StartUp());
    std::vector<std::string> titles = Titles(later);
    std::sort(titles.begin(), titles.end());
    // The note's text changed after the recovery file was written, so the recovered edit is added
    // beside it with a "(changed elsewhere)" title, and the other computer's text is kept.
    EXPECT_EQ(titles, (std::vector<std::string>{"Mine, edited (changed elsewhere)", "Ours"}));
}
