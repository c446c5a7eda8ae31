/*
 * Tests FolderWatch, which reports changed names in one watched folder through a callback run from
 * DispatchPending. Seen pairs a watch with a set that the callback fills, so each check clears the
 * set, makes one change, and expects one dispatch naming the file and then nothing further.
 * Writes, renames into place, moves from another folder and removals must be reported. Changes
 * elsewhere and changes after Stop must not. Watching a missing folder fails and pushes one error
 * onto ErrorStateStack.
 */
#include "TestFolder.h"
#include "plat/ErrorStack.h"
#include "plat/FolderWatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

// The callback captures this, so the set must live as long as the watch, which holding both as
// members ensures.
struct Seen {
    std::set<std::string> names;
    plat::FolderWatch watch;
    bool Watch(const std::string& folder) {
        return watch.Watch(plat::FileSpec(plat::String(folder.c_str())),
                           [this](const plat::String& name) { names.insert(name.c_str()); });
    }
};

} // namespace

TEST(FolderWatch, TellsOfWhatSyncToolsAndWritersDoAndOfNothingElse) {
    TestFolder folder;
    TestFolder elsewhere;
    Seen seen;
    ASSERT_TRUE(seen.Watch(folder.Path()));
    // DispatchPending reports whether it delivered anything, so false means nothing was queued.
    EXPECT_FALSE(seen.watch.DispatchPending()); // a quiet folder has nothing to tell

    struct Case {
        const char* name;
        std::function<void()> change;
        const char* seenName;
    };
    const Case cases[] = {
        {"written in place", [&] { TestFolder::WriteFile(folder.Join("notes"), "one"); }, "notes"},
        {"renamed into place",
         [&] {
             TestFolder::WriteFile(folder.Join(".notes.tmp"), "two");
             std::filesystem::rename(folder.Join(".notes.tmp"), folder.Join("notes"));
         },
         "notes"},
        {"moved in from another folder",
         [&] {
             TestFolder::WriteFile(elsewhere.Join("copy"), "three");
             std::filesystem::rename(elsewhere.Join("copy"), folder.Join("copy"));
         },
         "copy"},
        {"removed", [&] { std::filesystem::remove(folder.Join("copy")); }, "copy"},
    };
    for (const Case& c : cases) {
        // Emptied first so each case checks only the names its own change produced.
        seen.names.clear();
        c.change();
        EXPECT_TRUE(seen.watch.DispatchPending()) << c.name;
        EXPECT_EQ(seen.names.count(c.seenName), 1u) << c.name;
        // A second dispatch straight after must find nothing left, so one change is not reported
        // twice.
        EXPECT_FALSE(seen.watch.DispatchPending()) << c.name;
    }
    // A change in another folder is none of its business.
    TestFolder::WriteFile(elsewhere.Join("other"), "x");
    EXPECT_FALSE(seen.watch.DispatchPending());
    seen.watch.Stop();
    TestFolder::WriteFile(folder.Join("notes"), "after");
    // After Stop, a write in the folder delivers nothing.
    EXPECT_FALSE(seen.watch.DispatchPending());
}

TEST(FolderWatch, AFolderThatIsNotThereIsAnError) {
    TestFolder folder;
    Seen seen;
    EXPECT_FALSE(seen.Watch(folder.Join("missing")));
    // Exactly one error is pushed, then cleared so it cannot leak into later tests that read the
    // stack.
    EXPECT_EQ(plat::ErrorStateStack::Get().Count(), 1u);
    plat::ErrorStateStack::Get().Clear();
    EXPECT_FALSE(seen.watch.IsWatching());
}
