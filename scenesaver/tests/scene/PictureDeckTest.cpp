// The deck a photo show takes its pictures from: what it says comes next is
// what the next show takes, in list order or shuffled, every picture once a
// pass.

#include "scene/PictureDeck.h"
#include "PlaybackSupport.h"
#include "platform/ShowingNow.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <map>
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

// Screens of their own, each playing the set through a deck of its own,
// which share the saved place (one user's state) and what is on the screens
// (one runtime folder), as the savers on a display's monitors do.
class SharedScreensPlayback : public TestPlayback {
public:
    SharedScreensPlayback(std::map<std::string, std::string>& shared, std::string runtime)
        : shared(shared), runtime(std::move(runtime)) {}
    std::string ReadSavedState(const std::string& key) override {
        const auto found = shared.find(key);
        return found != shared.end() ? found->second : std::string();
    }
    void SaveState(const std::string& key, const std::string& text) override { shared[key] = text; }
    std::unique_ptr<CShowingNow> ShowingNow(const std::string& key) override {
        return std::make_unique<CShowingNow>(key, runtime);
    }

private:
    std::map<std::string, std::string>& shared;
    std::string runtime;
};

class PictureDeckOnScreens : public ::testing::TestWithParam<DeckCase> {
protected:
    QTemporaryDir runtime;
};

// Three screens take turns, each readying its next picture while another
// shows, as their transitions overlap: a picture is never on two screens or
// readied by one while another shows it. Shuffled, the screens share one
// order: a picture comes again only after most of the others (a few ready
// on the screens at a pass's end may move into the next), where screens
// each on their own would repeat one another's pictures at once.
TEST_P(PictureDeckOnScreens, NoPictureIsOnTwoScreensAndTheScreensShareOnePass) {
    constexpr std::size_t SCREENS = 3;
    const std::size_t count = GetParam().count;
    const Pictures pictures(count);
    std::map<std::string, std::string> shared;
    std::vector<std::unique_ptr<SharedScreensPlayback>> playbacks;
    std::vector<std::unique_ptr<CPictureDeck>> decks;
    std::vector<CPictureItem*> onScreen(SCREENS, nullptr);
    for (std::size_t screen = 0; screen < SCREENS; ++screen) {
        playbacks.push_back(std::make_unique<SharedScreensPlayback>(
            shared, runtime.filePath("SceneSaver").toStdString()));
        decks.push_back(std::make_unique<CPictureDeck>(pictures.set, GetParam().shuffled));
    }
    std::map<CPictureItem*, std::size_t> lastShown;
    for (std::size_t turn = 0; turn < 6 * count; ++turn) {
        const std::size_t screen = turn % SCREENS;
        CPictureItem* const taken = decks[screen]->Take(*playbacks[screen]);
        onScreen[screen] = taken;
        CPictureItem* const upcoming = decks[screen]->Upcoming(*playbacks[screen]);
        for (std::size_t other = 0; other < SCREENS; ++other) {
            if (other != screen) {
                ASSERT_NE(onScreen[other], taken) << "turn " << turn;
                ASSERT_NE(onScreen[other], upcoming) << "turn " << turn;
            }
        }
        if (GetParam().shuffled && lastShown.contains(taken)) {
            EXPECT_GE(turn - lastShown[taken], count - 2 * SCREENS) << "turn " << turn;
        }
        lastShown[taken] = turn;
    }
    EXPECT_EQ(lastShown.size(), count) << "every picture came";
}

INSTANTIATE_TEST_SUITE_P(Orders, PictureDeckOnScreens,
                         ::testing::Values(DeckCase{"InTurn", false, 9},
                                           DeckCase{"Shuffled", true, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
