// Two copies of the notes, each in a home of its own, kept together by a
// sync tool: it copies each saved notes file to the other side by a
// temporary file and a rename, and where both sides saved since it last
// ran it keeps the loser as a conflict copy beside the winner on both
// sides, as Syncthing does. Each side merges what lands in its folder
// through its folder watch. The users type, add and delete notes on both
// sides at random.

#include "NotesHomeTest.h"
#include "ScriptedUser.h"
#include "notes/NotesKeeper.h"

#include <gtest/gtest.h>

#include <iostream>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>

using plat::String;

namespace {

struct Side {
    explicit Side(const char* sideName) : name(sideName) {}
    std::string name;
    TestFolder home;
    std::string documents = home.Join("Documents");
    ScriptedUser user;
    std::unique_ptr<NotesKeeper> keeper;

    std::string NotesPath() const { return documents + "/Noterix.notes"; }
    std::string FileText() const {
        return TestFolder::FileExists(NotesPath()) ? TestFolder::ReadFile(NotesPath()) : "";
    }
    void Start() {
        std::filesystem::create_directories(documents);
        ScopedHome scoped(home.Path());
        keeper = std::make_unique<NotesKeeper>(user);
        ASSERT_TRUE(keeper->StartUp());
    }
    std::vector<Note*> Notes() const {
        std::vector<Note*> notes;
        Note* note = nullptr;
        for (std::size_t i = 0; keeper->Store().GetAt(i, note); ++i) {
            notes.push_back(note);
        }
        return notes;
    }
};

// Puts bytes in place as sync tools do: a temporary, then a rename.
void Deliver(const std::string& folder, const std::string& name, const std::string& bytes) {
    const std::string temporary = folder + "/.syncthing." + name + ".tmp";
    TestFolder::WriteFile(temporary, bytes);
    std::filesystem::rename(temporary, folder + "/" + name);
}

class SyncTool {
public:
    SyncTool(Side& a, Side& b) : a_(a), b_(b) {}

    // One pass; true when it put anything in place.
    bool Run() {
        const std::string inA = a_.FileText();
        const std::string inB = b_.FileText();
        const bool changedA = inA != last_;
        const bool changedB = inB != last_;
        if (!changedA && !changedB) {
            return false;
        }
        if (changedA && changedB && inA != inB) {
            // Both saved since the last pass: one wins, the other becomes a
            // conflict copy on both sides.
            const bool aWins = (conflicts_ % 2) == 0;
            const std::string& loser = aWins ? inB : inA;
            const std::string name =
                "Noterix.sync-conflict-20261213-1200" + std::to_string(conflicts_++) + "-X.notes";
            Deliver(a_.documents, name, loser);
            Deliver(b_.documents, name, loser);
            last_ = aWins ? inA : inB;
            Deliver(aWins ? b_.documents : a_.documents, "Noterix.notes", last_);
            return true;
        }
        last_ = changedA ? inA : inB;
        if (inA != inB) {
            Deliver(changedA ? b_.documents : a_.documents, "Noterix.notes", last_);
        }
        return true;
    }

    int Conflicts() const { return conflicts_; }

private:
    Side& a_;
    Side& b_;
    std::string last_;
    int conflicts_ = 0;
};

class SyncSimulationTest : public NotesHomeTest {};

} // namespace

TEST_F(SyncSimulationTest, TwoSidesKeepEveryEditAndEndAlike) {
    NotFirstRun();
    Side a("A"), b("B");
    ASSERT_NO_FATAL_FAILURE(a.Start());
    ASSERT_NO_FATAL_FAILURE(b.Start());
    SyncTool tool(a, b);
    std::mt19937 random(20261213);
    int nextWord = 0;
    std::set<std::string> typed;   // every word typed into a note
    std::set<std::string> dropped; // words in notes a user deleted on the side that had them
    // The notes typed into on each side since both sides last held the same
    // text of them (an edit not saved yet may wait rounds), and how many
    // were typed into on both meanwhile: each may become one note marked as
    // changed elsewhere, no more.
    using GuidBytes = std::array<std::uint8_t, 16>;
    std::map<std::string, std::set<GuidBytes>> typedInto;
    std::size_t typedOnBoth = 0;
    std::set<GuidBytes> marked; // every note ever marked

    auto edit = [&](Side& side) {
        const std::vector<Note*> notes = side.Notes();
        const int what = static_cast<int>(random() % 8);
        if (notes.empty() || what == 0) {
            const std::string word = side.name + std::to_string(nextWord++);
            side.keeper->CreateNote().SetText(String(word.c_str()));
            typed.insert(word);
        } else if (what == 1 && notes.size() > 3) {
            Note* gone = notes[random() % notes.size()];
            std::string text = gone->PeekText().c_str();
            for (std::size_t at = 0; at < text.size();) {
                const std::size_t end = std::min(text.find_first_of(" \r\n", at), text.size());
                dropped.insert(text.substr(at, end - at));
                at = end + 1;
            }
            side.keeper->Store().Delete(gone);
        } else if (what == 2) {
            Note* moved = notes[random() % notes.size()];
            moved->SetPosition(static_cast<std::int32_t>(random() % 800),
                               static_cast<std::int32_t>(random() % 600));
        } else {
            Note* note = notes[random() % notes.size()];
            const std::string word = side.name + std::to_string(nextWord++);
            note->SetText(String((std::string(note->PeekText().c_str()) + " " + word).c_str()));
            typed.insert(word);
            typedInto[side.name].insert(note->PeekGuid().Bytes());
        }
    };
    // The tool runs and each side merges what landed, saving what it has
    // that the file lacks, until nothing moves.
    auto settle = [&] {
        for (int pass = 0; pass < 20; ++pass) {
            const bool moved = tool.Run();
            const bool mergedA = a.keeper->DispatchFolderChanges();
            const bool mergedB = b.keeper->DispatchFolderChanges();
            if (!moved && !mergedA && !mergedB) {
                return;
            }
        }
        ADD_FAILURE() << "the two sides never settled";
    };

    // Once both sides hold the same text of a note, the edits typed into it
    // are settled; and every note marked as changed elsewhere is counted.
    auto account = [&] {
        std::set<GuidBytes> typedHere = typedInto[a.name];
        typedHere.insert(typedInto[b.name].begin(), typedInto[b.name].end());
        for (const GuidBytes& guid : typedHere) {
            const Note* inA = a.keeper->Store().Find(plat::Guid(guid));
            const Note* inB = b.keeper->Store().Find(plat::Guid(guid));
            if (inA != nullptr && inB != nullptr && inA->PeekText() == inB->PeekText()) {
                const std::size_t onA = typedInto[a.name].erase(guid);
                const std::size_t onB = typedInto[b.name].erase(guid);
                typedOnBoth += onA * onB;
            }
        }
        for (Note* note : a.Notes()) {
            if (std::string(note->PeekText().c_str()).find("(changed elsewhere)") !=
                std::string::npos) {
                marked.insert(note->PeekGuid().Bytes());
            }
        }
    };

    constexpr int rounds = 200;
    for (int round = 0; round < rounds; ++round) {
        for (Side* side : {&a, &b}) {
            const int edits = static_cast<int>(random() % 3);
            for (int i = 0; i < edits; ++i) {
                edit(*side);
            }
        }
        // Sometimes one side saves before the tool runs, sometimes both do.
        switch (random() % 3) {
        case 0:
            ASSERT_TRUE(a.keeper->SaveNow()) << round;
            break;
        case 1:
            ASSERT_TRUE(b.keeper->SaveNow()) << round;
            break;
        default:
            ASSERT_TRUE(a.keeper->SaveNow()) << round;
            ASSERT_TRUE(b.keeper->SaveNow()) << round;
            break;
        }
        settle();
        ASSERT_FALSE(HasFailure()) << "round " << round;
        account();
    }
    // Both save whatever they still have, and the tool brings them together.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(a.keeper->SaveNow());
        settle();
        ASSERT_TRUE(b.keeper->SaveNow());
        settle();
    }
    account();

    auto contents = [](const Side& side) {
        std::multiset<std::string> texts;
        for (Note* note : side.Notes()) {
            texts.insert(note->PeekText().c_str());
        }
        return texts;
    };
    EXPECT_EQ(contents(a), contents(b));
    for (const Side* side : {&a, &b}) {
        std::string all;
        for (const std::string& text : contents(*side)) {
            all += " " + text + " ";
        }
        for (std::string text : {std::string("\r\n")}) {
            for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text)) {
                all.replace(at, text.size(), " ");
            }
        }
        for (const std::string& word : typed) {
            if (dropped.count(word) == 0) {
                EXPECT_NE(all.find(" " + word + " "), std::string::npos)
                    << word << " is missing on side " << side->name;
            }
        }
        EXPECT_TRUE(side->user.alerts.empty()) << side->name;
        // Every conflict copy was merged and is gone.
        for (const auto& entry : std::filesystem::directory_iterator(side->documents)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".sync-conflict-"), std::string::npos) << name;
        }
    }
    EXPECT_GT(tool.Conflicts(), 0); // the simulation did meet conflicts
    EXPECT_LE(marked.size(), typedOnBoth);
    std::cout << typed.size() << " words typed, " << dropped.size() << " in deleted notes, "
              << tool.Conflicts() << " conflict copies, " << contents(a).size()
              << " notes at the end, " << marked.size() << " marked as changed elsewhere for "
              << typedOnBoth << " notes typed into on both sides before they met\n";
    a.keeper->Quit();
    b.keeper->Quit();
}
