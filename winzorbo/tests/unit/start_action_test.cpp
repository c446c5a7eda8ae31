#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/game_style.h"
#include "core/pilot_level.h"
#include "core/random.h"
#include "core/settings.h"
#include "match/match_state.h"
#include "menus/game_menus.h"
#include "menus/playfield_menu.h"
#include "playfield/playfield_catalogue.h"
#include "playfield/playfield_state.h"
#include "playfield/shipped_playfield_check.h"
#include "playfield_fixture.h"
#include "scripted_player.h"
#include "sound/sound_layer.h"
#include "view/cameras.h"
#include "view/start_banner.h"

#include <allegro.h>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace {
// Four playfields told apart by their width: three standard, one special.
class StartAction : public ::testing::Test {
protected:
    void SetUp() override {
        write("pa", 4, 0);
        write("pb", 5, 0);
        write("pc", 6, 0);
        write("pd", 7, 1);
        list_playfields(folder.path() + "/scn", false);
        ASSERT_EQ(playfield_total, 4);
        headless_match = true;
        set_up_menus();
        assign_menu_texts();
    }
    void TearDown() override {
        headless_match = false;
        match_pilots[0] = match_pilots[1] = pilot_player;
    }

    void write(const std::string& base, int width, int list, bool bases = false) {
        PlayfieldBytes bytes;
        bytes.width = width;
        bytes.list = static_cast<std::uint8_t>(list);
        bytes.english = base;
        if (bases) {
            bytes.placements = {{}, {{13, 0}, {0, 1}, {13, 1}}};
        }
        folder.write_playfield(base, bytes);
    }
    int width_of(int index) {
        std::string base = playfield_in_menu_order(index).base_name;
        return 4 + (base[1] - 'a');
    }
    // Leaves each match in its first frame and notes its width and target.
    void leave_matches_at_once() {
        player.on_wait = [this] {
            if (playfield_data) {
                played.push_back({playfield_width, match.target});
                key[KEY_ESC] = 1;
                frame_counter = 10; // the frame ends; the next one sees Escape
            }
        };
    }

    PlayfieldFolder folder;
    MarkedTexts marked;
    ScriptedPlayer player;
    std::vector<std::pair<int, int>> played; // width, target
};

TEST_F(StartAction, EveryItemChoosesItsPlayfieldsAndTarget) {
    struct Case {
        int item;
        bool plays;
        std::vector<int> playfields;
        int target;
    } cases[] = {
        // Seed 1 draws 41 first: 41 mod 4 = 1, 41 mod 3 = 2, 41 mod 1 = 0.
        {0, true, {1}, 3}, {1, true, {2}, 3}, {2, true, {3}, 3}, {3, true, {0, 1, 2, 3}, 1},
        {4, false, {}, 0}, {5, true, {0}, 3}, {8, true, {3}, 3}, {9, false, {}, 0}, // back
    };
    for (const Case& c : cases) {
        zorbo_srand(1);
        MatchSequence sequence;
        ASSERT_EQ(choose_sequence(c.item, sequence), c.plays) << c.item;
        if (!c.plays) {
            continue;
        }
        EXPECT_EQ(std::vector<int>(sequence.playfields, sequence.playfields + sequence.count),
                  c.playfields)
            << c.item;
        EXPECT_EQ(sequence.target, c.target) << c.item;
    }
}

TEST_F(StartAction, ThePlayfieldMenuListsEveryPlayfieldBetweenTheChoicesAndBack) {
    settings.language = language_english;
    build_playfield_menu();
    std::vector<std::string> expected = {"E48", "E49", "E50", "E51", "---------------"};
    for (int i = 0; i < 4; ++i) {
        expected.push_back(playfield_in_menu_order(i).english_name);
    }
    expected.push_back("E5");
    ASSERT_EQ(playfield_menu.count, static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(playfield_menu.items[i].text, expected[i]);
    }
    EXPECT_EQ(playfield_menu.title, "E45");
    EXPECT_EQ(playfield_menu.parent, &main_menu);
}

TEST_F(StartAction, AStyleOpensThePlayfieldMenu) {
    current_menu = &play_menu;
    selection = 0;
    player.type({KEY_DOWN, KEY_ENTER});
    run_menu(true);
    EXPECT_EQ(game_style, style_lenient);
    EXPECT_EQ(current_menu, &playfield_menu);
    current_menu = &play_menu;
    selection = 0;
    player.type({KEY_ENTER});
    run_menu(true);
    EXPECT_EQ(game_style, style_bouncy);
}

TEST_F(StartAction, RandomChoicesAreDrawnAnewForEveryRepetition) {
    zorbo_srand(1);
    leave_matches_at_once();
    for (int again = 0; again < 5; ++again) {
        player.type({KEY_ENTER}); // play again
    }
    player.type({KEY_RIGHT, KEY_ENTER}); // back to the menu
    std::vector<std::string> log;
    sound_record(&log);
    build_playfield_menu();
    start_matches(0);
    sound_record(nullptr);
    EXPECT_FALSE(player.ran_out);
    ASSERT_EQ(played.size(), 6u);
    EXPECT_EQ(played[0].first, width_of(1)); // 41 mod 4
    std::set<int> widths;
    for (auto [width, target] : played) {
        widths.insert(width);
        EXPECT_EQ(target, 3);
    }
    EXPECT_GE(widths.size(), 2u);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "song_stop"); // the menu music
    EXPECT_EQ(log.back(), "song_play");  // and again after
}

TEST_F(StartAction, EveryPlayfieldInTurnPlaysEachToOnePoint) {
    leave_matches_at_once();
    player.type({KEY_RIGHT, KEY_ENTER});
    build_playfield_menu();
    start_matches(3);
    std::vector<std::pair<int, int>> expected;
    for (int i = 0; i < 4; ++i) {
        expected.push_back({width_of(i), 1});
    }
    EXPECT_EQ(played, expected);
}

// A playfield damaged after it was listed is said (the box, and standard
// error with its path) and passed over; the others play and the game goes
// on to the results.
TEST_F(StartAction, ADamagedPlayfieldIsSaidAndPassedOver) {
    // Cut short after it was listed: the header reads, the grid does not.
    std::string damaged = folder.path() + "/scn/pb.zrb";
    std::filesystem::resize_file(damaged, std::filesystem::file_size(damaged) - 10);
    settings.language = language_english;
    leave_matches_at_once();
    // Between the matches, with no playfield loaded, Space goes down and up.
    int box_waits = 0;
    auto leave_match = player.on_wait;
    player.on_wait = [&] {
        if (playfield_data) {
            leave_match();
        } else if (box_waits < 3) {
            key[KEY_SPACE] = box_waits == 1 ? 1 : 0;
            box_waits += 1;
        }
    };
    player.type({KEY_RIGHT, KEY_ENTER});
    build_playfield_menu();
    testing::internal::CaptureStderr();
    start_matches(3);
    std::string said = testing::internal::GetCapturedStderr();
    // The run goes on past it to the end (and the results).
    std::vector<std::pair<int, int>> expected = {{4, 1}, {6, 1}, {7, 1}};
    ASSERT_GE(played.size(), expected.size());
    played.resize(expected.size());
    EXPECT_EQ(played, expected);
    EXPECT_EQ(box_waits, 3);
    EXPECT_NE(said.find("WinZorbo: E19 pb.zrb\n"), std::string::npos) << said;
    EXPECT_NE(said.find("WinZorbo: " + damaged + "\n"), std::string::npos) << said;
}

TEST_F(StartAction, ADamagedShippedPlayfieldIsGreyedWithItsMessageFromTheStart) {
    std::string damaged = folder.path() + "/scn/pb.zrb";
    std::filesystem::resize_file(damaged, std::filesystem::file_size(damaged) - 10);
    settings.language = language_english;
    testing::internal::CaptureStderr();
    check_shipped_playfields();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("WinZorbo: E19 pb.zrb\n"), std::string::npos) << said;
    EXPECT_EQ(said.find("pa.zrb"), std::string::npos) << said; // the intact ones are not said

    build_playfield_menu();
    int damaged_index = -1;
    for (int i = 0; i < 4; ++i) {
        const MenuItem& item = playfield_menu.items[playfield_menu_first + i];
        bool is_damaged = playfield_in_menu_order(i).base_name == std::string("pb");
        damaged_index = is_damaged ? i : damaged_index;
        EXPECT_EQ(item.greyed, is_damaged) << item.text;
        EXPECT_EQ(item.note, is_damaged ? "E19 pb.zrb" : "") << item.text;
    }
    // Never drawn at random.
    for (int draw = 0; draw < 40; ++draw) {
        MatchSequence sequence;
        ASSERT_TRUE(choose_sequence(random_standard_item, sequence));
        EXPECT_NE(std::string(playfield_in_menu_order(sequence.playfields[0]).base_name), "pb");
    }
    // Picked, it is said in the box and no match starts.
    int box_waits = 0;
    player.on_wait = [&] {
        EXPECT_EQ(playfield_data, nullptr);
        key[KEY_SPACE] = box_waits == 1 ? 1 : 0;
        box_waits += 1;
        if (box_waits > 3) {
            key[KEY_SPACE] = 0;
        }
    };
    player.type({KEY_RIGHT, KEY_ENTER}); // should the results come: Menu
    testing::internal::CaptureStderr();
    ASSERT_GE(damaged_index, 0);
    start_matches(playfield_menu_first + damaged_index);
    said = testing::internal::GetCapturedStderr();
    EXPECT_GE(box_waits, 3);
    EXPECT_NE(said.find("WinZorbo: E19 pb.zrb\n"), std::string::npos) << said;
}

TEST_F(StartAction, TheSeparatorAndAnEmptyListDoNothingAndTheMenuStays) {
    // Without special playfields the third choice has nothing to draw from.
    std::string scn = folder.path() + "/scn/pd.zrb";
    std::remove(scn.c_str());
    list_playfields(folder.path() + "/scn", false);
    ASSERT_EQ(special_playfields.count, 0);
    build_playfield_menu();
    for (int item : {separator_item, 2}) {
        current_menu = &playfield_menu;
        selection = static_cast<std::int8_t>(item);
        std::vector<std::string> log;
        sound_record(&log);
        player.type({KEY_ENTER});
        EXPECT_EQ(run_menu(true), 1);
        sound_record(nullptr);
        EXPECT_EQ(current_menu, &playfield_menu) << item;
        EXPECT_EQ(selection, item);
        EXPECT_TRUE(log.empty()) << item; // the music went on
        EXPECT_TRUE(played.empty());
    }
}

TEST_F(StartAction, MoreThanTwentyFourPlayfieldsListTheFirstTwentyFour) {
    for (int i = 0; i < 26; ++i) {
        write("q" + std::to_string(100 + i), 4, 0);
    }
    list_playfields(folder.path() + "/scn", false);
    ASSERT_EQ(playfield_total, 30);
    settings.language = language_english;
    build_playfield_menu();
    EXPECT_EQ(playfield_menu.count, 30);
    EXPECT_EQ(playfield_menu.items[29].text, "E5");
    EXPECT_EQ(playfield_menu.items[28].text, playfield_in_menu_order(23).english_name);
    // The random choice and the whole run still reach all thirty.
    MatchSequence sequence;
    ASSERT_TRUE(choose_sequence(3, sequence));
    EXPECT_EQ(sequence.count, 30);
}
} // namespace

namespace {
// pb and pd play for flags, pa and pc are shooting playfields.
class PlayAlone : public StartAction {
protected:
    void SetUp() override {
        StartAction::SetUp();
        write("pb", 5, 0, true);
        write("pd", 7, 1, true);
        list_playfields(folder.path() + "/scn", false);
        // Each match noted with what it was played in, then left at once.
        player.on_wait = [this] {
            if (playfield_data) {
                seen.push_back({playfield_width, game_style, match_pilots[0], match_pilots[1]});
                key[KEY_ESC] = 1;
                frame_counter = 10;
            }
        };
    }
    struct Seen {
        int width;
        GameStyle style;
        PilotLevel first, second;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;

    // Main menu, Play alone, then the keys in its menu; the results screen
    // goes back to the menu.
    void play_alone_with(std::initializer_list<int> keys) {
        current_menu = &main_menu;
        selection = 1;
        alone_menu.remembered = 0;
        player.type({KEY_ENTER});
        run_menu(true);
        ASSERT_EQ(current_menu, &alone_menu);
        for (int scancode : keys) {
            player.type({scancode});
        }
        player.type({KEY_RIGHT, KEY_ENTER});
        while (seen.empty() && !player.ran_out) {
            run_menu(true);
        }
    }
};

TEST_F(PlayAlone, DrawsOnlyPlayfieldsOfTheKindChosen) {
    const struct {
        AlonePlayfields kind;
        std::set<int> widths;
    } cases[] = {
        {alone_shooting, {4, 6}},
        {alone_flags, {5, 7}},
        {alone_any, {4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        AloneChoice choice;
        choice.playfields = c.kind;
        std::set<int> widths;
        zorbo_srand(3);
        for (int i = 0; i < 40; ++i) {
            MatchSequence sequence;
            ASSERT_TRUE(choose_alone_sequence(choice, sequence));
            ASSERT_EQ(sequence.count, 1);
            widths.insert(width_of(sequence.playfields[0]));
        }
        EXPECT_EQ(widths, c.widths) << c.kind;
    }
    // Without a playfield of that kind any playfield plays.
    for (const char* base : {"pb", "pd"}) {
        std::remove((folder.path() + "/scn/" + base + ".zrb").c_str());
    }
    list_playfields(folder.path() + "/scn", false);
    AloneChoice flags;
    flags.playfields = alone_flags;
    MatchSequence sequence;
    EXPECT_TRUE(choose_alone_sequence(flags, sequence));
}

TEST_F(PlayAlone, TheFirstTimeIsLenientOnAShootingPlayfieldAgainstTheEasyComputer) {
    // As a file without [alone] (or no file) reads.
    set_config_data("", 0);
    read_settings(settings);
    assign_menu_texts();       // in the language read
    game_style = style_strict; // what the game starts with
    play_alone_with({KEY_ENTER});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].width == 4 || seen[0].width == 6) << seen[0].width;
    EXPECT_EQ(seen[0].style, style_lenient);
    EXPECT_EQ(seen[0].first, pilot_player);
    EXPECT_EQ(seen[0].second, pilot_easy);
    // The menu showed the choice it played.
    EXPECT_EQ(alone_menu.items[0].text, "E" + std::to_string(text_alone_fly));
    EXPECT_EQ(alone_menu.items[1].text,
              "E" + std::to_string(text_alone_style) + " E" + std::to_string(text_style_lenient));
    EXPECT_EQ(alone_menu.items[2].text,
              "E" + std::to_string(text_alone_level) + " E" + std::to_string(text_level_easy));
    EXPECT_EQ(alone_menu.items[3].text, "E" + std::to_string(text_alone_playfields) + " E" +
                                            std::to_string(text_playfields_shooting));
    // After the match the settings' own pilots fly again.
    EXPECT_FALSE(playing_alone.has_value());
}

TEST_F(PlayAlone, LaterItPlaysWhatThePlayerChoseLastAndTheSettingsKeepIt) {
    settings.pilots[0] = pilot_hard; // the settings' pilots do not fly alone
    settings.alone = AloneChoice{};
    // Style to Bouncy, the computer to normal, flag playfields, then fly.
    play_alone_with(
        {KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_ENTER, KEY_HOME, KEY_ENTER});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].width == 5 || seen[0].width == 7) << seen[0].width;
    EXPECT_EQ(seen[0].style, style_bouncy);
    EXPECT_EQ(seen[0].first, pilot_player);
    EXPECT_EQ(seen[0].second, pilot_normal);
    EXPECT_EQ(settings.alone, (AloneChoice{style_bouncy, pilot_normal, alone_flags}));
}

// The banner's frame (colour 254) stands at the top of the lone player's
// view while the first 100 frames are drawn, and the view covers it after;
// the rest of the top row of the view never has it.
TEST_F(PlayAlone, TheBannerMarksTheLonePlayersViewForTheFirstThreeSeconds) {
    settings.alone = AloneChoice{};
    struct Sample {
        int frame;
        bool marked, beside;
    };
    std::vector<Sample> samples;
    int frames = 0;
    player.on_wait = [&] {
        if (!playfield_data) {
            return;
        }
        ++frames;
        if (frames == 2 || frames == start_banner_frames || frames == start_banner_frames + 5) {
            // The banner's top left corner, and the view's own left edge.
            samples.push_back({frames,
                               getpixel(surface, start_banner_left(0), start_banner_top) == 254,
                               getpixel(surface, left_view_x + 8, start_banner_top) == 254});
        }
        if (frames > start_banner_frames + 5) {
            key[KEY_ESC] = 1;
        }
        frame_counter = 10;
    };
    player.type({KEY_RIGHT, KEY_ENTER});
    play_alone();
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_TRUE(samples[0].marked);
    EXPECT_TRUE(samples[1].marked);
    EXPECT_FALSE(samples[2].marked);
    for (const Sample& sample : samples) {
        EXPECT_FALSE(sample.beside) << sample.frame;
    }
}
} // namespace
