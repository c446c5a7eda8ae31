// The shuffled order of a photo show: every photo once before any again, no
// photo twice in a row where one order ends and the next begins, and the
// place kept across runs through the saved text.

#include "scene/ShuffleOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

CShuffleOrder::Random Seeded(std::uint32_t seed) {
    auto generator = std::make_shared<std::mt19937>(seed);
    return [generator](std::uint32_t bound) {
        return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(*generator);
    };
}

TEST(ShuffleOrder, EveryPhotoOnceARoundAndNoRepeatAcrossRoundsOrRuns) {
    for (const std::uint32_t count : {1U, 2U, 3U, 10U, 57U}) {
        const auto random = Seeded(count);
        std::string saved;
        std::uint32_t previous = count; // none yet
        for (int round = 0; round < 30; ++round) {
            std::set<std::uint32_t> seen;
            for (std::uint32_t i = 0; i < count; ++i) {
                // Each show is a run of its own: the place comes from the text.
                CShuffleOrder order(count);
                order.Restore(saved);
                const std::uint32_t next = order.Next(random);
                saved = order.Save();
                ASSERT_LT(next, count);
                EXPECT_TRUE(seen.insert(next).second) << count << " round " << round;
                if (count > 1) {
                    EXPECT_NE(next, previous) << count << " round " << round;
                }
                previous = next;
            }
            EXPECT_EQ(seen.size(), count);
        }
    }
}

// With 12 photos a new order once put the last photo of the old one second.
TEST(ShuffleOrder, NoPhotoOfAPassesLastQuarterComesInTheNextOnesFirstQuarter) {
    for (const std::uint32_t count : {2U, 4U, 5U, 12U, 40U}) {
        const std::uint32_t quarter = std::max(1U, count / 4);
        const auto random = Seeded(count * 31);
        std::string saved;
        std::vector<std::uint32_t> pass;
        std::set<std::uint32_t> lastQuarter;
        for (int round = 0; round < 200; ++round) {
            pass.clear();
            for (std::uint32_t i = 0; i < count; ++i) {
                CShuffleOrder order(count);
                order.Restore(saved);
                pass.push_back(order.Next(random));
                saved = order.Save();
            }
            for (std::uint32_t i = 0; i < quarter; ++i) {
                EXPECT_EQ(lastQuarter.count(pass[i]), 0U)
                    << count << " photos, round " << round << ", place " << i;
            }
            lastQuarter = std::set<std::uint32_t>(pass.end() - quarter, pass.end());
        }
    }
}

TEST(ShuffleOrder, OrdersDifferFromRunToRun) {
    std::set<std::vector<std::uint32_t>> orders;
    const auto random = Seeded(7);
    for (int run = 0; run < 20; ++run) {
        CShuffleOrder order(8);
        order.Next(random);
        orders.insert(order.Order());
    }
    EXPECT_GT(orders.size(), 15U);
}

TEST(ShuffleOrder, SavedTextThatDoesNotFitStartsANewOrder) {
    struct Case {
        const char* name;
        std::string text;
        bool kept;
    };
    const Case cases[] = {
        {"its own", "4 1 2 0 3 1", true},
        {"another count", "5 1 2 0 3 1 4", false},
        {"a place past the end", "4 5 2 0 3 1", false},
        {"an index twice", "4 1 2 0 2 1", false},
        {"an index too large", "4 1 2 0 3 9", false},
        {"cut short", "4 1 2 0", false},
        {"no numbers", "shuffle", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        CShuffleOrder order(4);
        order.Restore(c.text);
        EXPECT_EQ(order.Position(), c.kept ? 1U : 0U) << c.name;
        EXPECT_EQ(order.Order().empty(), !c.kept) << c.name;
        if (c.kept) {
            EXPECT_EQ(order.Next(Seeded(1)), 0U) << c.name << ": the place goes on";
        }
    }
}

// Order "4 1 2 0 3 1": 2 shown, then 0, 3 and 1 to come.
TEST(ShuffleOrder, APictureOnAnotherScreenIsPassedOverAndCountedOnceShownThere) {
    struct Case {
        const char* name;
        std::set<std::uint32_t> busy;
        std::uint32_t next;
        bool newOrder; // every one left is busy: the next order starts early
    };
    const Case cases[] = {
        {"none busy", {}, 0, false},
        {"the next busy", {0}, 3, false},
        {"all but the last", {0, 3}, 1, false},
        {"every one left", {0, 3, 1}, 2, true},
        {"every picture", {0, 1, 2, 3}, 0, false},
    };
    for (const Case& c : cases) {
        CShuffleOrder order(4);
        order.Restore("4 1 2 0 3 1");
        const std::uint32_t next =
            order.Next(Seeded(3), [&](std::uint32_t index) { return c.busy.contains(index); });
        EXPECT_EQ(next, c.next) << c.name;
        EXPECT_EQ(order.Position(), c.newOrder ? 1U : 2U) << c.name;
        // Still one order of every picture, the passed over ones to come.
        std::vector<std::uint32_t> sorted = order.Order();
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<std::uint32_t>{0, 1, 2, 3})) << c.name;
    }

    // The busy one, shown on its screen, comes no more in this order.
    CShuffleOrder order(4);
    order.Restore("4 1 2 0 3 1");
    order.MarkShown(3);
    order.MarkShown(2); // shown already
    std::set<std::uint32_t> rest;
    for (int i = 0; i < 2; ++i) {
        rest.insert(order.Next(Seeded(4)));
    }
    EXPECT_EQ(rest, (std::set<std::uint32_t>{0, 1}));
}

} // namespace
