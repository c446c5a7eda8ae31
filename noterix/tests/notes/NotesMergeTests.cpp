#include "ScriptedUser.h"
#include "notes/NotesMerge.h"
#include "notes/Resources.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

using plat::String;

namespace {

plat::Guid GuidOf(int id) {
    std::array<std::uint8_t, 16> bytes{};
    bytes[0] = static_cast<std::uint8_t>(id);
    bytes[15] = 0xAB;
    return plat::Guid(bytes);
}

// "1:a 2:b" makes notes 1 and 2 with the texts a and b; "1:a@5" puts note 1
// at x = 5; "1:a+" makes it shown; "1:c<a" says its text grew from a.
void Fill(NoteStore& store, const std::string& notes) {
    std::istringstream words(notes);
    std::string word;
    while (words >> word) {
        const std::size_t colon = word.find(':');
        auto* note = new Note;
        note->SetGuid(GuidOf(std::stoi(word.substr(0, colon))));
        std::string text = word.substr(colon + 1);
        if (!text.empty() && text.back() == '+') {
            note->SetVisible(true);
            text.pop_back();
        }
        std::int32_t x = 0;
        if (const std::size_t at = text.find('@'); at != std::string::npos) {
            x = std::stoi(text.substr(at + 1));
            text.resize(at);
        }
        if (const std::size_t from = text.find('<'); from != std::string::npos) {
            note->SetParentHash(TextHash(String(text.substr(from + 1).c_str())));
            text.resize(from);
        }
        note->LoadText(String(text.c_str()));
        note->LoadPosition(x, 0);
        note->ClearDirty();
        store.Add(note);
    }
}

// The texts of a store, as "text@x" where the note is not at 0, in order.
std::string Texts(const NoteStore& store) {
    std::string out;
    Note* note = nullptr;
    for (std::size_t i = 0; store.GetAt(i, note); ++i) {
        out += out.empty() ? "" : " ";
        out += note->PeekText().c_str();
        if (note->X() != 0) {
            out += "@" + std::to_string(note->X());
        }
    }
    return out;
}

class NotesMergeTest : public ::testing::Test {
protected:
    void SetUp() override { InstallNoterixResources(); }
};

} // namespace

TEST_F(NotesMergeTest, TheNotesFileMergesNoteByNoteAgainstTheSharedVersion) {
    struct Counts {
        int added = 0, changed = 0, removed = 0, keptBoth = 0;
    };
    struct Case {
        const char* name;
        const char* shared; // what both sides had
        const char* mine;
        const char* theirs;
        const char* merged;
        Counts report;
    };
    // "c" is our own text, "t" theirs; a copy note sits 24 pixels aside.
    const Case cases[] = {
        {"nothing changed", "1:a", "1:a", "1:a", "a", {}},
        {"added elsewhere", "1:a", "1:a", "1:a 2:t", "a t", {1, 0, 0, 0}},
        {"added here", "1:a", "1:a 2:c", "1:a", "a c", {}},
        {"added on both", "1:a", "1:a 2:c", "1:a 3:t", "a c t", {1, 0, 0, 0}},
        {"changed elsewhere", "1:a", "1:a", "1:t", "t", {0, 1, 0, 0}},
        {"changed here", "1:a", "1:c", "1:a", "c", {}},
        {"changed alike on both", "1:a", "1:x", "1:x", "x", {}},
        {"changed on both",
         "1:a@5",
         "1:c@5",
         "1:t@5",
         "c@5 t (changed elsewhere)@29",
         {0, 0, 0, 1}},
        // No copy says what another note says already.
        {"changed on both, to another note's text", "1:a 2:t", "1:c 2:t", "1:t 2:t", "c t", {}},
        {"deleted elsewhere", "1:a 2:b", "1:a 2:b", "1:a", "a", {0, 0, 1, 0}},
        {"deleted elsewhere, changed here", "1:a 2:b", "1:a 2:c", "1:a", "a c", {}},
        {"deleted here", "1:a 2:b", "1:a", "1:a 2:b", "a", {}},
        {"deleted here, changed there", "1:a 2:b", "1:a", "1:a 2:t", "a t", {1, 0, 0, 0}},
        {"deleted on both", "1:a 2:b", "1:a", "1:a", "a", {}},
        {"moved elsewhere", "1:a@5", "1:a@5", "1:a@9", "a@9", {0, 1, 0, 0}},
        {"moved on both", "1:a@5", "1:a@7", "1:a@9", "a@7", {}},
        {"moved there, typed here", "1:a@5", "1:c@5", "1:a@9", "c@9", {0, 1, 0, 0}},
        {"everything deleted elsewhere", "1:a 2:b", "1:a 2:b", "", "", {0, 0, 2, 0}},
        {"a new file", "", "", "1:t 2:u", "t u", {2, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        NoteStore mine, shared, theirs;
        SharedVersions versions;
        Fill(shared, c.shared);
        versions.RecordShared(shared);
        Fill(mine, c.mine);
        Fill(theirs, c.theirs);
        const MergeReport report = MergeNotes(mine, theirs, versions, MergeSource::NotesFile);
        EXPECT_EQ(Texts(mine), c.merged) << c.name;
        EXPECT_EQ(report.added, c.report.added) << c.name;
        EXPECT_EQ(report.changed, c.report.changed) << c.name;
        EXPECT_EQ(report.removed, c.report.removed) << c.name;
        EXPECT_EQ(report.keptBoth, c.report.keptBoth) << c.name;
    }
}

TEST_F(NotesMergeTest, ConflictCopiesOnlyEverAddNotes) {
    struct Case {
        const char* name;
        const char* shared;
        const char* mine;
        const char* copy;
        const char* merged;
    };
    const Case cases[] = {
        {"the same notes", "1:a", "1:a", "1:a", "a"},
        {"a note only in the copy", "1:a", "1:a", "1:a 2:t", "a t"},
        {"notes missing from the copy stay", "1:a 2:b", "1:a 2:b", "1:a", "a b"},
        // An older version of a note we changed: nothing new in it.
        {"our own older text", "1:a", "1:c", "1:a", "c"},
        // Never replaces our text, even where ours is unchanged...
        {"another text", "1:a", "1:a", "1:t", "a t (changed elsewhere)@24"},
        // ...unless it grew from ours as it is: an edit made on one side only.
        {"an edit of our text as it is", "1:a", "1:a", "1:t<a", "t"},
        {"an edit of our older text", "1:a", "1:c", "1:t<a", "c t (changed elsewhere)@24"},
        {"another note's text", "1:a", "1:a 2:t", "1:t", "a t"},
        {"deleted here, the same there", "1:a 2:b", "1:a", "1:a 2:b", "a"},
    };
    for (const Case& c : cases) {
        NoteStore mine, shared, copy;
        SharedVersions versions;
        Fill(shared, c.shared);
        versions.RecordShared(shared);
        Fill(mine, c.mine);
        Fill(copy, c.copy);
        MergeNotes(mine, copy, versions, MergeSource::ConflictCopy);
        EXPECT_EQ(Texts(mine), c.merged) << c.name;
    }
}

TEST_F(NotesMergeTest, NoCopyRepeatsAMarkedTextAnotherNoteHolds) {
    // A copy the other side made of the same version, met here already,
    // holds the marked text.
    NoteStore mine, shared, theirs;
    SharedVersions versions;
    Fill(shared, "1:a");
    versions.RecordShared(shared);
    Fill(mine, "1:c 5:copy");
    Note* copy = nullptr;
    ASSERT_TRUE(mine.GetAt(1, copy));
    copy->LoadText(MarkChangedElsewhere(String("t")));
    Fill(theirs, "1:t");
    const MergeReport report = MergeNotes(mine, theirs, versions, MergeSource::NotesFile);
    EXPECT_EQ(Texts(mine), "c t (changed elsewhere)");
    EXPECT_EQ(report.keptBoth, 0);
}

TEST_F(NotesMergeTest, ARecoveredEditTakesThePlaceOfTheTextItGrewFrom) {
    struct Case {
        const char* name;
        const char* file; // the notes file at the next start
        const char* recovered;
        const char* merged;
    };
    // Both notes were a and b in the file when the edit was kept aside.
    const Case cases[] = {
        {"the file unchanged since", "1:a 2:b", "1:c<a 2:b", "c b"},
        {"the note changed elsewhere since", "1:t 2:b", "1:c<a 2:b",
         "t b c (changed elsewhere)@24"},
        {"a new note", "1:a 2:b", "1:a 2:b 3:n", "a b n"},
        {"notes it lacks stay", "1:a 2:b", "1:a", "a b"},
    };
    for (const Case& c : cases) {
        NoteStore mine, recovered;
        SharedVersions versions; // what the start read
        Fill(mine, c.file);
        versions.RecordShared(mine);
        Fill(recovered, c.recovered);
        MergeNotes(mine, recovered, versions, MergeSource::ConflictCopy);
        EXPECT_EQ(Texts(mine), c.merged) << c.name;
    }
    // The edit is in no file yet: the next save writes it.
    NoteStore mine, recovered;
    SharedVersions versions;
    Fill(mine, "1:a");
    versions.RecordShared(mine);
    Fill(recovered, "1:c<a");
    const MergeReport report = MergeNotes(mine, recovered, versions, MergeSource::ConflictCopy);
    ASSERT_EQ(report.followed.size(), 1u);
    EXPECT_TRUE(report.followed[0]->IsDirty());
    EXPECT_EQ(report.keptBoth, 0);
}

TEST_F(NotesMergeTest, AConflictMetTwiceMakesOneCopy) {
    NoteStore mine, shared;
    SharedVersions versions;
    Fill(shared, "1:a");
    versions.RecordShared(shared);
    Fill(mine, "1:c");
    for (int time = 0; time < 2; ++time) {
        NoteStore copy;
        Fill(copy, "1:t");
        MergeNotes(mine, copy, versions, MergeSource::ConflictCopy);
    }
    EXPECT_EQ(Texts(mine), "c t (changed elsewhere)@24");
    // Another version met later goes beside the first copy, not on it.
    NoteStore other;
    Fill(other, "1:u");
    MergeNotes(mine, other, versions, MergeSource::ConflictCopy);
    EXPECT_EQ(Texts(mine), "c t (changed elsewhere)@24 u (changed elsewhere)@48");
    // The copy's identifier is the same wherever that version is met.
    Note* kept = nullptr;
    ASSERT_TRUE(mine.GetAt(1, kept));
    EXPECT_EQ(kept->PeekGuid(), CopyGuid(GuidOf(1), TextHash(String("t"))));
    EXPECT_TRUE(kept->IsDirty()); // it is not in any file yet
}

TEST_F(NotesMergeTest, TwoSidesThatMeetOneConflictAtOnceSettleOnTheSameNotes) {
    // Both changed note 1 and each merged the other's file before seeing the
    // other's merge: each kept its own text and the other's as a copy.
    NoteStore a, b, shared;
    SharedVersions versionsA, versionsB;
    Fill(shared, "1:n");
    versionsA.RecordShared(shared);
    versionsB.RecordShared(shared);
    Fill(a, "1:a");
    Fill(b, "1:b");
    auto exchange = [&] {
        NoteStore toA, toB;
        auto copyInto = [](const NoteStore& from, NoteStore& into) {
            Note* note = nullptr;
            for (std::size_t i = 0; from.GetAt(i, note); ++i) {
                auto* twin = new Note(*note);
                twin->ClearDirty();
                into.Add(twin);
            }
            for (const NoteStore::Deleted& deleted : from.DeletedNotes()) {
                into.AddDeleted(deleted); // the file says what was deleted too
            }
        };
        copyInto(b, toA);
        copyInto(a, toB);
        MergeNotes(a, toA, versionsA, MergeSource::NotesFile);
        MergeNotes(b, toB, versionsB, MergeSource::NotesFile);
    };
    exchange();
    EXPECT_EQ(Texts(a), "a b (changed elsewhere)@24");
    EXPECT_EQ(Texts(b), "b a (changed elsewhere)@24");
    exchange();
    exchange();
    std::multiset<std::string> inA, inB;
    Note* note = nullptr;
    for (std::size_t i = 0; a.GetAt(i, note); ++i) {
        inA.insert(note->PeekText().c_str());
    }
    for (std::size_t i = 0; b.GetAt(i, note); ++i) {
        inB.insert(note->PeekText().c_str());
    }
    EXPECT_EQ(inA, inB);
    // Neither text is lost on either side.
    for (const auto* side : {&inA, &inB}) {
        std::string all;
        for (const std::string& text : *side) {
            all += text + "|";
        }
        EXPECT_NE(all.find("a"), std::string::npos) << all;
        EXPECT_NE(all.find("b"), std::string::npos) << all;
        // Nor said twice: the text both settled on has no copy beside it.
        for (const std::string& text : *side) {
            EXPECT_EQ(side->count(MarkChangedElsewhere(String(text.c_str())).c_str()), 0u) << all;
        }
    }
}

TEST_F(NotesMergeTest, TheReportNamesTheNotesWhoseWindowsFollow) {
    NoteStore mine, shared, theirs;
    SharedVersions versions;
    Fill(shared, "1:a+ 2:b+");
    versions.RecordShared(shared);
    Fill(mine, "1:a+ 2:b+");
    Fill(theirs, "1:t+ 3:new+ 4:hidden");
    const MergeReport report = MergeNotes(mine, theirs, versions, MergeSource::NotesFile);
    ASSERT_EQ(report.followed.size(), 1u);
    EXPECT_STREQ(report.followed[0]->PeekText().c_str(), "t");
    // Taken out of the store but alive until its window has closed.
    ASSERT_EQ(report.removedNotes.size(), 1u);
    EXPECT_STREQ(report.removedNotes[0]->PeekText().c_str(), "b");
    EXPECT_EQ(mine.Find(GuidOf(2)), nullptr);
    ASSERT_EQ(report.shown.size(), 1u);
    EXPECT_STREQ(report.shown[0]->PeekText().c_str(), "new");
    EXPECT_EQ(Texts(mine), "t new hidden");
}

TEST(ChangedElsewhereMark, GoesAtTheEndOfTheFirstLine) {
    InstallNoterixResources();
    const std::pair<const char*, const char*> cases[] = {
        {"Shopping\r\nmilk", "Shopping (changed elsewhere)\r\nmilk"},
        {"one line", "one line (changed elsewhere)"},
        {"", "(changed elsewhere)"},
        {"\r\nbody", "(changed elsewhere)\r\nbody"},
    };
    for (const auto& [text, marked] : cases) {
        EXPECT_STREQ(MarkChangedElsewhere(String(text)).c_str(), marked) << text;
    }
}

TEST_F(NotesMergeTest, ATextThatGrewFromOursIsTakenWithoutAConflict) {
    struct Case {
        const char* name;
        const char* parent; // what their text grew from
        const char* merged;
    };
    const Case cases[] = {
        {"grew from our text as it is", "c", "c d"},
        {"grew from an older text", "a", "c c d (changed elsewhere)@24"},
    };
    for (const Case& c : cases) {
        NoteStore mine, shared, theirs;
        SharedVersions versions;
        Fill(shared, "1:a");
        versions.RecordShared(shared);
        Fill(mine, "1:c"); // changed here since
        Fill(theirs, "1:c_d");
        Note* their = nullptr;
        ASSERT_TRUE(theirs.GetAt(0, their));
        their->LoadText(String("c d"));
        their->SetParentHash(TextHash(String(c.parent)));
        MergeNotes(mine, theirs, versions, MergeSource::NotesFile);
        EXPECT_EQ(Texts(mine), c.merged) << c.name;
    }
}

// A colour picked on the other side comes as picked, and one of the seven
// chosen there afterwards takes it away here too.
TEST_F(NotesMergeTest, APickedColourComesWithTheRestOfTheNotesLook) {
    const auto only = [](NoteStore& store) {
        Note* note = nullptr;
        EXPECT_TRUE(store.GetAt(0, note));
        return note;
    };
    NoteStore shared, mine, picked, green;
    SharedVersions versions;
    Fill(shared, "1:a");
    versions.RecordShared(shared);
    Fill(mine, "1:a");
    Fill(picked, "1:a");
    only(picked)->SetPickedColour(plat::Colour{100, 150, 200});
    EXPECT_EQ(MergeNotes(mine, picked, versions, MergeSource::NotesFile).changed, 1);
    EXPECT_EQ(only(mine)->GetColour(), (plat::Colour{100, 150, 200}));
    EXPECT_EQ(only(mine)->PickedColour(), std::optional(plat::Colour{100, 150, 200}));
    EXPECT_EQ(only(mine)->TintedColour(), (plat::Colour{204, 229, 255}));

    versions.RecordShared(mine);
    Fill(green, "1:a");
    only(green)->SetColour(plat::Colour{0, 255, 0});
    EXPECT_EQ(MergeNotes(mine, green, versions, MergeSource::NotesFile).changed, 1);
    EXPECT_EQ(only(mine)->GetColour(), (plat::Colour{204, 255, 204}));
    EXPECT_FALSE(only(mine)->PickedColour().has_value());
}
