// The deck a photo show takes its pictures from: what it says comes next is
// what the next show takes, in list order or shuffled, every picture once a
// pass.

#include "scene/PictureDeck.h"
#include "PlaybackSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Pictures with names of their own, which the shuffle's key is made from.
struct Pictures {
    explicit Pictures(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            items.push_back(std::make_unique<CPictureItem>());
            items.back()->m_fileName = "photo" + std::to_string(i) + ".jpg";
            set.push_back(items.back().get());
        }
    }
    std::vector<std::unique_ptr<CPictureItem>> items;
    std::vector<CPictureItem*> set;
};

struct DeckCase {
    const char* name;
    bool shuffled;
    std::size_t count;
};

class PictureDeckTest : public ::testing::TestWithParam<DeckCase> {
protected:
    Pictures made{GetParam().count};
    const std::vector<CPictureItem*>& pictures = made.set;
    TestPlayback playback;
};

TEST_P(PictureDeckTest, UpcomingIsWhatIsTakenAndEachPassShowsEveryPictureOnce) {
    CPictureDeck deck(pictures, GetParam().shuffled);
    for (int pass = 0; pass < 3; ++pass) {
        std::set<CPictureItem*> seen;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            CPictureItem* const upcoming = deck.Upcoming(playback);
            // Asking again draws nothing new.
            ASSERT_EQ(deck.Upcoming(playback), upcoming);
            CPictureItem* const taken = deck.Take(playback);
            ASSERT_EQ(taken, upcoming) << "pass " << pass << " show " << i;
            EXPECT_TRUE(seen.insert(taken).second) << "pass " << pass << " show " << i;
            if (!GetParam().shuffled) {
                EXPECT_EQ(taken, pictures[i]);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, PictureDeckTest,
                         ::testing::Values(DeckCase{"InTurn", false, 5},
                                           DeckCase{"Shuffled", true, 7},
                                           DeckCase{"ShuffledOfTwo", true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PictureDeck, APictureOnlyMadeReadyIsShownAtTheNextRun) {
    const Pictures pictures(5);
    TestPlayback playback; // its saved state outlives each run's deck
    CPictureDeck firstRun(pictures.set, true);
    firstRun.Take(playback);
    CPictureItem* const readied = firstRun.Upcoming(playback);
    // The saver stops here; the next run goes on with the picture readied.
    CPictureDeck nextRun(pictures.set, true);
    EXPECT_EQ(nextRun.Take(playback), readied);
}

TEST(PictureDeck, AnEmptySetGivesNoPicture) {
    TestPlayback playback;
    CPictureDeck deck({}, true);
    EXPECT_EQ(deck.Upcoming(playback), nullptr);
    EXPECT_EQ(deck.Take(playback), nullptr);
}

} // namespace
