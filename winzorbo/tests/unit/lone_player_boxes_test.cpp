#include "core/pilot_level.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/text_ids.h"
#include "match/match_flow.h"
#include "screens/results.h"
#include "scripted_player.h"

#include <gtest/gtest.h>
#include <string>

namespace {
std::string marked(int id) {
    return "E" + std::to_string(id);
}

// Against the computer the boxes speak of "you" and "the computer", on
// whichever side the player flies; otherwise they name players by number.
TEST(LonePlayerBoxes, RoundAndResultsSayYouOrTheComputer) {
    MarkedTexts texts_marked;
    settings.language = language_english;
    const PilotLevel before[2] = {match_pilots[0], match_pilots[1]};
    const struct {
        PilotLevel first, second;
        int you; // lone_player()
        std::string round_won_by_first, round_won_by_second, first_wins_3_1, second_wins_1_3;
    } cases[] = {
        {pilot_player, pilot_easy, 0, marked(text_you_win_round), marked(text_computer_wins_round),
         marked(text_you_win), marked(text_computer_wins)},
        {pilot_hard, pilot_player, 1, marked(text_computer_wins_round), marked(text_you_win_round),
         marked(text_computer_wins), marked(text_you_win)},
        // Two players, two computers, or the idle rocket of a replay: numbers.
        {pilot_player, pilot_player, -1, "E21 1", "E21 2", "", ""},
        {pilot_normal, pilot_hard, -1, "E21 1", "E21 2", "", ""},
        {pilot_player, pilot_idle, -1, "E21 1", "E21 2", "", ""},
    };
    for (const auto& c : cases) {
        match_pilots[0] = c.first;
        match_pilots[1] = c.second;
        EXPECT_EQ(lone_player(), c.you) << c.first << "," << c.second;
        EXPECT_EQ(round_winner_line(0), c.round_won_by_first) << c.first << "," << c.second;
        EXPECT_EQ(round_winner_line(1), c.round_won_by_second) << c.first << "," << c.second;
        if (c.you >= 0) {
            EXPECT_EQ(results_remark(3, 1), c.first_wins_3_1);
            EXPECT_EQ(results_remark(1, 3), c.second_wins_1_3);
            EXPECT_EQ(results_remark(2, 2), marked(text_draw));
        } else {
            // The numbered remarks, drawn as always.
            zorbo_srand(1);
            EXPECT_EQ(results_remark(5, 1), "E24 1");
        }
    }
    match_pilots[0] = before[0];
    match_pilots[1] = before[1];
}
} // namespace
