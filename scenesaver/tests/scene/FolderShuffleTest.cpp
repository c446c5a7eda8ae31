// The shuffled order of a live folder, as photos come and go: every photo
// the folder holds is shown once before any comes again, also when photos
// are added half way through a round; a photo taken away is never drawn; an
// unfinished walk never starts a new round; the round survives a restart
// through its saved text.

#include "scene/FolderShuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>

namespace {

CFolderShuffle::Random Seeded(std::uint32_t seed) {
    auto generator = std::make_shared<std::mt19937>(seed);
    return [generator](std::uint32_t bound) {
        return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(*generator);
    };
}

std::vector<std::string> Photos(const std::string& prefix, int count) {
    std::vector<std::string> photos;
    for (int i = 0; i < count; ++i) {
        photos.push_back("/photos/" + prefix + std::to_string(i) + ".jpg");
    }
    return photos;
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the folder holds for a while, and how many photos are drawn then.
struct Stretch {
    std::vector<std::string> folder;
    bool walkComplete = true;
    int draws = 0;
    bool noneAfter = false; // one more draw finds nothing to show
};

struct Case {
    const char* name;
    std::vector<Stretch> stretches;
};

} // namespace

TEST(FolderShuffle, NoPhotoAgainBeforeEveryPhotoTheFolderHoldsHasShown) {
    const auto five = Photos("a", 5);
    const auto seven = Joined(Photos("a", 4), Photos("new", 3));
    const auto three = Photos("b", 3);
    const std::vector<Case> cases = {
        {"a steady folder, round after round", {{five, true, 23}}},
        {"photos added half way through a round", {{Photos("a", 4), true, 2}, {seven, true, 19}}},
        {"photos taken away half way", {{Photos("c", 6), true, 2}, {Photos("c", 3), true, 10}}},
        {"all taken away, then others come",
         {{Photos("d", 3), true, 2}, {{}, true, 0, true}, {Photos("e", 2), true, 5}}},
        {"an unfinished walk starts no new round",
         {{three, false, 3, true},
          {Joined(three, Photos("late", 2)), false, 2, true},
          {Joined(three, Photos("late", 2)), true, 6}}},
        {"a folder of one photo", {{Photos("one", 1), true, 4}}},
        {"an empty folder", {{{}, true, 0, true}, {{}, false, 0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto random = Seeded(7);
        std::string saved;
        std::set<std::string> round;
        std::string previous;
        for (const Stretch& stretch : c.stretches) {
            const std::set<std::string> folder(stretch.folder.begin(), stretch.folder.end());
            // A photo gone from the folder no longer belongs to the round.
            std::erase_if(round, [&](const std::string& p) { return !folder.contains(p); });
            const auto draw = [&] {
                // Every draw is a run of its own: the round comes from the text.
                CFolderShuffle shuffle;
                shuffle.Restore(saved);
                const std::optional<std::string> next =
                    shuffle.Draw(stretch.folder, stretch.walkComplete, random);
                if (next) {
                    shuffle.Shown(*next);
                    saved = shuffle.Save();
                }
                return next;
            };
            for (int i = 0; i < stretch.draws; ++i) {
                const std::optional<std::string> next = draw();
                ASSERT_TRUE(next.has_value()) << "draw " << i;
                EXPECT_TRUE(folder.contains(*next)) << *next << " is not in the folder";
                if (round.contains(*next)) {
                    EXPECT_EQ(round, folder) << *next << " came again before every photo";
                    round.clear();
                }
                if (folder.size() > 1) {
                    EXPECT_NE(*next, previous) << "twice running";
                }
                round.insert(*next);
                previous = *next;
            }
            if (stretch.noneAfter) {
                EXPECT_FALSE(draw().has_value());
            }
        }
    }
}

TEST(FolderShuffle, ARoundThatCannotBeReadStartsAfresh) {
    const auto photos = Photos("f", 4);
    for (const std::string text :
         {"", "round", "round zz 12", "shuffle 4 0 1 2 3", "round - 1 2 x", "round 12 -"}) {
        CFolderShuffle shuffle;
        shuffle.Restore(text);
        EXPECT_EQ(shuffle.ShownCount(), 0U) << text;
        const auto next = shuffle.Draw(photos, true, Seeded(1));
        ASSERT_TRUE(next.has_value()) << text;
        EXPECT_NE(std::find(photos.begin(), photos.end(), *next), photos.end()) << text;
    }
    // A saved round read back is the same round: only the photos not shown
    // in it come next.
    CFolderShuffle shuffle;
    shuffle.Shown(photos[0]);
    shuffle.Shown(photos[2]);
    CFolderShuffle again;
    again.Restore(shuffle.Save());
    EXPECT_EQ(again.ShownCount(), 2U);
    for (std::uint32_t seed = 0; seed < 8; ++seed) {
        const auto next = again.Draw(photos, true, Seeded(seed));
        ASSERT_TRUE(next.has_value());
        EXPECT_TRUE(*next == photos[1] || *next == photos[3]) << *next;
    }
}

TEST(FolderShuffle, APhotoOnAnotherScreenComesOnlyWhenNoOtherCan) {
    const auto photos = Photos("a", 4);
    const std::set<std::string> elsewhere = {photos[0], photos[2]};
    const auto busy = [&](const std::string& path) { return elsewhere.contains(path); };
    CFolderShuffle shuffle;
    const auto random = Seeded(5);
    std::set<std::string> drawn;
    for (int i = 0; i < 2; ++i) {
        const std::optional<std::string> next = shuffle.Draw(photos, true, random, busy);
        ASSERT_TRUE(next);
        drawn.insert(*next);
        shuffle.Shown(*next);
    }
    EXPECT_EQ(drawn, (std::set<std::string>{photos[1], photos[3]}));
    // Only busy ones are left in the round: one of them comes.
    const std::optional<std::string> next = shuffle.Draw(photos, true, random, busy);
    ASSERT_TRUE(next);
    EXPECT_TRUE(elsewhere.contains(*next));
}
