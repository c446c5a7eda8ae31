// Versions of the notes file from elsewhere, merged before ours is saved.

#include "KeeperTest.h"

using plat::String;

namespace {

// Reuses the keeper fixture unchanged, so NotesPath, documents, user and the helpers behave as
// they do in the keeper tests.
class NotesSyncTest : public NotesKeeperTest {};

} // namespace

// Each case changes the notes file behind the keeper between StartUp and SaveNow. The save must
// notice the change and merge it first. The file then holds Ours, the other side's note and, when
// a file existed at start, Mine, with nothing set aside and no alert.
TEST_F(NotesSyncTest, AFileChangedElsewhereIsMergedBeforeOursIsSaved) {
    const std::string theirs = "!Noterix: 1.06\r\n[start:note]\r\n[start:contents]\r\n#Theirs\r\n"
                               "[end:contents]\r\n[end:note]\r\n";
    std::string same = oneNote;
    // same is oneNote with its four-letter title swapped for another of equal length, so the file
    // size stays the same and only its time or identity can show the change.
    same.replace(same.find("Mine"), 4, "Them");
    struct Case {
        const char* name;
        bool fileAtStart;
        std::function<void(const std::string&)> change;
        const char* theirNote;
    };
    const std::vector<Case> cases = {
        {"rewritten in place", true,
         [&](const std::string& path) { TestFolder::WriteFile(path, theirs); }, "#Theirs"},
        {"same size, later time", true,
         [&](const std::string& path) {
             TestFolder::WriteFile(path, same);
             // Setting both access and modification times 60 seconds ahead makes the equal-size
             // rewrite differ in time.
             const timespec later[2] = {{::time(nullptr) + 60, 0}, {::time(nullptr) + 60, 0}};
             ::utimensat(AT_FDCWD, path.c_str(), later, 0);
         },
         "#Them"},
        {"replaced by another file with the same size and time", true,
         [&](const std::string& path) {
             // The old file's access and modification times are copied onto an equal-size
             // replacement, which is then renamed over the original. Size and time both match, so
             // only the file being a different one can reveal the change.
             struct stat before {};
             ::stat(path.c_str(), &before);
             TestFolder::WriteFile(path + ".sync", same);
             const timespec stamp[2] = {before.st_atim, before.st_mtim};
             ::utimensat(AT_FDCWD, (path + ".sync").c_str(), stamp, 0);
             std::filesystem::rename(path + ".sync", path);
         },
         "#Them"},
        {"made where there was none", false,
         [&](const std::string& path) { TestFolder::WriteFile(path, theirs); }, "#Theirs"},
    };
    for (const Case& c : cases) {
        // Each case gets its own home folder through ScopedHome, so the keeper's notes live in a
        // fresh Documents folder and no case sees another case's files.
        TestFolder fresh;
        ScopedHome freshHome(fresh.Path());
        const std::string folder = fresh.Join("Documents");
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/Noterix.notes";
        NotFirstRun();
        if (c.fileAtStart) {
            // In the last case no file exists at start, so a file that appears before the save
            // must also count as changed elsewhere.
            TestFolder::WriteFile(path, oneNote);
        }
        ScriptedUser told;
        NotesKeeper keeper(told);
        ASSERT_TRUE(keeper.StartUp()) << c.name;
        keeper.CreateNote().SetText(String("Ours"));
        c.change(path);
        ASSERT_TRUE(keeper.SaveNow()) << c.name;
        // Nothing shelved, nothing to tell: both sides' notes are in the file.
        EXPECT_TRUE(NamesStartingWith(folder, "Noterix.notes.changed-").empty()) << c.name;
        EXPECT_TRUE(told.alerts.empty()) << c.name;
        const std::string saved = TestFolder::ReadFile(path);
        EXPECT_NE(saved.find("#Ours"), std::string::npos) << c.name;
        EXPECT_NE(saved.find(c.theirNote), std::string::npos) << c.name;
        if (c.fileAtStart) {
            EXPECT_NE(saved.find("#Mine"), std::string::npos) << c.name;
        }
        keeper.Quit();
    }
}

TEST_F(NotesSyncTest, AnUnreadableVersionFromElsewhereIsKeptAside) {
    NotFirstRun();
    TestFolder::WriteFile(NotesPath(), oneNote);
    NotesKeeper keeper(user);
    ASSERT_TRUE(keeper.StartUp());
    keeper.CreateNote().SetText(String("Ours"));
    for (const std::string& theirs : {std::string("not notes at all\r\n"), std::string()}) {
        TestFolder::WriteFile(NotesPath(), theirs);
        // The notes-less text and then the empty file both merge as nothing, so the store keeps
        // just Mine and Ours.
        keeper.SyncWithFolder(); // nothing there to merge
        EXPECT_EQ(keeper.Store().Count(), 2u);
        // Each of the two saves moves the foreign content aside under a "changed-" name and alerts
        // the user, then writes our notes into the main file.
        ASSERT_TRUE(keeper.SaveNow());
    }
    const std::vector<std::string> aside = NamesStartingWith(documents, "Noterix.notes.changed-");
    ASSERT_EQ(aside.size(), 2u);
    std::set<std::string> kept;
    for (const std::string& name : aside) {
        kept.insert(TestFolder::ReadFile(documents + "/" + name));
    }
    EXPECT_EQ(kept, (std::set<std::string>{"", "not notes at all\r\n"}));
    ASSERT_EQ(user.alerts.size(), 2u);
    EXPECT_EQ(user.alerts[0].rfind("Noterix|The notes file was changed by another program", 0), 0u);
    EXPECT_NE(TestFolder::ReadFile(NotesPath()).find("#Ours"), std::string::npos);
}

// A notes.pinnet file written into documents while the keeper runs is merged at the next save.
// That save then writes to the old name, combining the backup's note with Mine and the new note,
// and raises no alert.
TEST_F(NotesSyncTest, AnOldNotesFilePutBackWhileRunningIsMerged) {
    NotFirstRun();
    TestFolder::WriteFile(NotesPath(), oneNote);
    NotesKeeper keeper(user);
    ASSERT_TRUE(keeper.StartUp());
    // The old name is in use again from now on; what it held was never read.
    const std::string backup = "!Pinnet\r\n[start:note]\r\n#From a backup\r\n[end:note]\r\n";
    TestFolder::WriteFile(documents + "/notes.pinnet", backup);
    keeper.CreateNote().SetText(String("new"));
    ASSERT_TRUE(keeper.SaveNow());
    EXPECT_TRUE(user.alerts.empty());
    const std::string saved = TestFolder::ReadFile(documents + "/notes.pinnet");
    for (const char* text : {"#From a backup", "#new", "#Mine"}) {
        EXPECT_NE(saved.find(text), std::string::npos) << text;
    }
}

// Deleting the notes file elsewhere is not treated as a conflicting change. SaveNow writes it
// again with Mine, raises no alert and sets nothing aside.
TEST_F(NotesSyncTest, AFileRemovedElsewhereIsSimplyWrittenAgain) {
    NotFirstRun();
    TestFolder::WriteFile(NotesPath(), oneNote);
    NotesKeeper keeper(user);
    ASSERT_TRUE(keeper.StartUp());
    std::filesystem::remove(NotesPath());
    keeper.CreateNote();
    ASSERT_TRUE(keeper.SaveNow());
    EXPECT_TRUE(user.alerts.empty());
    EXPECT_NE(TestFolder::ReadFile(NotesPath()).find("#Mine"), std::string::npos);
    EXPECT_TRUE(NamesStartingWith(documents, "Noterix.notes.changed-").empty());
}

// After a sync the windows are told of one changed note and one removed note, and one window opens
// for the new shown note. None of this is told while the merge is still running.
TEST_F(NotesSyncTest, TheWindowsFollowAMergeOnceItIsOver) {
    // Records what the windows were told, and what the store held then.
    struct Watching : ScriptedUser {
        NoteStore* store = nullptr;
        std::vector<std::string> changed, removed;
        bool toldInsideTheMerge = false;
        void NoteChangedElsewhere(Note& note) override {
            changed.emplace_back(note.PeekText().c_str());
        }
        void NoteRemovedElsewhere(Note& note) override {
            removed.emplace_back(note.PeekText().c_str());
            // Told after the merge: the note is out of the store already, yet
            // still there for its window to close.
            toldInsideTheMerge = toldInsideTheMerge || store->Find(note.PeekGuid()) != nullptr;
        }
    } watching;
    NotFirstRun();
    NotesKeeper keeper(watching);
    // store is set before StartUp so that NoteRemovedElsewhere can look notes up in the keeper's
    // store whenever it is called.
    watching.store = &keeper.Store();
    ASSERT_TRUE(keeper.StartUp());
    Note& kept = keeper.CreateNote();
    kept.SetText(String("kept"));
    kept.SetVisible(true);
    keeper.CreateNote().SetText(String("gone"));
    ASSERT_TRUE(keeper.SaveNow());

    // Another computer changes one note, deletes the other, adds a shown one.
    NoteStore theirs;
    // The other side's version is loaded from the file just saved, so its notes share the keeper's
    // identifiers. Index 0 is "kept" and index 1 is "gone".
    ASSERT_TRUE(theirs.LoadFromFile(plat::FileSpec(NotesPath().c_str())));
    Note* note = nullptr;
    ASSERT_TRUE(theirs.GetAt(0, note));
    note->SetText(String("changed there"));
    ASSERT_TRUE(theirs.GetAt(1, note));
    theirs.Delete(note);
    auto* added = new Note;
    added->SetText(String("new there"));
    added->SetVisible(true);
    plat::Guid guid;
    added->GetGuid(guid);
    theirs.Add(added);
    ASSERT_TRUE(theirs.SaveToFile(plat::FileSpec(NotesPath().c_str()), false));

    // SyncWithFolder merges the changed file on its own, with no save involved.
    keeper.SyncWithFolder();
    EXPECT_EQ(watching.changed, std::vector<std::string>{"changed there"});
    EXPECT_EQ(watching.removed, std::vector<std::string>{"gone"});
    EXPECT_FALSE(watching.toldInsideTheMerge);
    ASSERT_EQ(watching.opened.size(), 1u);
    EXPECT_STREQ(watching.opened[0]->PeekText().c_str(), "new there");
    keeper.Quit();
}

namespace {

// A sync tool's conflict copy holding one note of its own.
std::string CopyWith(const char* guid, const char* text) {
    // Builds a minimal 1.06 notes file whose single note has the given guid line and the given
    // text as its '#'-prefixed content.
    return std::string("!Noterix: 1.06\r\n[start:note]\r\nguid: ") + guid +
           "\r\n[start:contents]\r\n#" + text + "\r\n[end:contents]\r\n[end:note]\r\n";
}
constexpr const char* firstGuid = "0123456789abcdef0123456789abcdef";
constexpr const char* secondGuid = "fedcba9876543210fedcba9876543210";

// A name shaped like a sync tool's conflict copy of the notes file, in the same folder.
constexpr const char* conflictName = "Noterix.sync-conflict-20261213-120000-ABCDEFG.notes";

} // namespace

// A merged conflict copy goes once the notes file holds what it brought,
// never sooner: until then it is the only place those notes are on disk.
TEST_F(NotesSyncTest, AConflictCopyGoesOnceTheNotesHoldingItAreSaved) {
    // The copy's note is merged at once, but the copy is deleted only after a successful save that
    // holds its notes. Here that first save hits an injected full disk, so the copy must stay.
    NotFirstRun();
    TestFolder::WriteFile(NotesPath(), oneNote);
    NotesKeeper keeper(user);
    ASSERT_TRUE(keeper.StartUp());
    const std::string copy = documents + "/" + conflictName;
    TestFolder::WriteFile(copy, CopyWith(firstGuid, "From the copy"));
    {
        // Kept in its own scope so the injected disk fault covers only this sync and its save.
        FaultyFileSystem faults;
        faults.fullDiskSaves = 1;
        keeper.SyncWithFolder();
    }
    EXPECT_EQ(Titles(keeper), (std::vector<std::string>{"Mine", "From the copy"}));
    EXPECT_TRUE(TestFolder::FileExists(copy)) << "gone before its note was saved";

    // Replaced meanwhile under the same name, it holds something not merged
    // yet: it stays for the next merge, which takes that too.
    TestFolder::WriteFile(copy, CopyWith(secondGuid, "A replaced copy"));
    // SaveNow succeeds, but the copy now holds a note not merged yet, so the copy is kept.
    ASSERT_TRUE(keeper.SaveNow());
    EXPECT_TRUE(TestFolder::FileExists(copy)) << "a copy not merged yet was removed";
    // This sync merges the replaced copy's note and, once that is saved, deletes the copy.
    keeper.SyncWithFolder();
    EXPECT_EQ(Titles(keeper),
              (std::vector<std::string>{"Mine", "From the copy", "A replaced copy"}));
    EXPECT_FALSE(TestFolder::FileExists(copy));
    const std::string saved = TestFolder::ReadFile(NotesPath());
    EXPECT_NE(saved.find("#From the copy"), std::string::npos);
    EXPECT_NE(saved.find("#A replaced copy"), std::string::npos);

    // One that brings nothing new goes at once, without a save.
    TestFolder::WriteFile(copy, saved);
    // A copy equal to the saved notes file brings nothing new, so the sync deletes it without a
    // save. Only the notes file and its .previous file remain.
    keeper.SyncWithFolder();
    EXPECT_FALSE(TestFolder::FileExists(copy));
    EXPECT_EQ(NamesStartingWith(documents, ""),
              (std::vector<std::string>{"Noterix.notes", "Noterix.notes.previous"}));
    EXPECT_TRUE(user.alerts.empty());
    keeper.Quit();
}

// Older versions renamed each merged copy with ".merged" and kept it for
// good; what it held is in the notes file.
TEST_F(NotesSyncTest, MergedCopiesOlderVersionsKeptGoAtStartButNotOtherFiles) {
    // Old ".merged" leftovers of conflict copies, including numbered ones, are deleted at start.
    // Other files whose names merely contain "merged" stay.
    NotFirstRun();
    TestFolder::WriteFile(NotesPath(), oneNote);
    const std::vector<std::string> old = {
        std::string(conflictName) + ".merged",
        std::string(conflictName) + ".merged-2",
        "Noterix (conflicted copy 2026-12-13).notes.merged",
    };
    const std::vector<std::string> others = {"Noterix.notes.merged-by-hand.txt", "shopping.merged"};
    for (const std::string& name : old) {
        TestFolder::WriteFile(documents + "/" + name, CopyWith(firstGuid, "Long merged"));
    }
    for (const std::string& name : others) {
        TestFolder::WriteFile(documents + "/" + name, "mine");
    }
    {
        // A copy that cannot lock the notes leaves the folder alone.
        FaultyFileSystem faults;
        // Every lock attempt is refused, so the keeper starts read-only and must leave the old
        // leftovers in place.
        faults.refusedLocks = 1000;
        ScriptedUser readOnlyUser;
        NotesKeeper readOnly(readOnlyUser);
        ASSERT_TRUE(readOnly.StartUp());
        ASSERT_TRUE(readOnly.IsReadOnly());
        for (const std::string& name : old) {
            EXPECT_TRUE(TestFolder::FileExists(documents + "/" + name)) << name;
        }
    }
    NotesKeeper keeper(user);
    ASSERT_TRUE(keeper.StartUp());
    std::vector<std::string> expected = others;
    expected.push_back("Noterix.notes");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesStartingWith(documents, ""), expected);
    // The leftovers held a note titled "Long merged", so a title list of only Mine shows they were
    // deleted without being merged.
    EXPECT_EQ(Titles(keeper), std::vector<std::string>{"Mine"}); // not read again
    keeper.Quit();
}
