/*
 * Tests the player's playfield folder: how its path follows from the data-home and home values,
 * how maps found there join the shipped catalogue, and how broken ones are handled. A good map is
 * listed under its header's names, while a broken one gets its problem text and a greyed menu
 * item. A broken map is kept out of the random and every-playfield sequences, and when picked it
 * is reported on standard error without opening a playfield. The UserFolder fixture lists the
 * shipped playfields before the player's, and in TearDown lists them again on their own.
 */
#include "playfield_fixture.h"
#include "scripted_player.h"

#include "core/program_directory.h"
#include "maps/user_playfields.h"
#include "menus/game_menus.h"
#include "menus/playfield_menu.h"
#include "playfield/playfield_catalogue.h"
#include "playfield/playfield_state.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// An absolute data home gets winzorbo/playfields appended; a missing, empty or relative one falls
// back to .local/share/winzorbo/playfields under the home, and a missing or relative home gives
// the empty string.
TEST(UserPlayfields, TheFolderFollowsTheDataHomeOrTheHome) {
    struct Case {
        const char* data_home;
        const char* home;
        std::string folder;
    } cases[] = {
        {"/data", "/home/p", "/data/winzorbo/playfields"},
        {nullptr, "/home/p", "/home/p/.local/share/winzorbo/playfields"},
        {"", "/home/p", "/home/p/.local/share/winzorbo/playfields"},
        {"relative", "/home/p", "/home/p/.local/share/winzorbo/playfields"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(user_playfield_folder(c.data_home, c.home), c.folder)
            << (c.data_home ? c.data_home : "(none)") << " " << (c.home ? c.home : "(none)");
    }
}

constexpr const char* header = "magic IZRB\n"
                               "list standard\n"
                               "swedish Min bana\n"
                               "english My field\n"
                               "datafile caves\n"
                               "theme cave\n"
                               "map\n";

// A small cave the shipped "caves" graphics draw: both starts on ground.
const std::string good_map = std::string(header) + "##########\n"
                                                   "#........#\n"
                                                   "#........#\n"
                                                   "#.1....2.#\n"
                                                   "##########\n";
// The same with a character no map knows, on line 10 of the file.
const std::string bad_map = std::string(header) + "##########\n"
                                                  "#........#\n"
                                                  "#..Q.....#\n"
                                                  "#.1....2.#\n"
                                                  "##########\n";

// The shipped playfields, then a player's folder with a good and a broken
// map (and a file that is no map); the catalogue as the game lists it.
class UserFolder : public ::testing::Test {
protected:
    // The folder's name joins the run's random seed and the process id, so runs side by side use
    // different folders; shipped is counted before the player's folder is listed, so it excludes
    // the player's maps.
    void SetUp() override {
        folder =
            fs::temp_directory_path() /
            ("winzorbo-user-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + std::to_string(getpid()));
        fs::create_directories(folder);
        std::ofstream(folder / "mine.map") << good_map;
        std::ofstream(folder / "bad.map") << bad_map;
        std::ofstream(folder / "notes.txt") << "not a map\n";
        set_program_directory(WINZORBO_BUILT_DATA);
        list_playfields(data_path("scn"), false);
        shipped = playfield_count();
        list_user_playfields(folder.string());
    }
    // Listing only the shipped playfields again drops the entries that point into the folder just
    // removed.
    void TearDown() override {
        fs::remove_all(folder);
        list_playfields(data_path("scn"), false);
    }

    // Finds a player's map by its full path in menu order; -1 when it was not listed.
    int index_of(const std::string& file) const {
        for (int i = 0; i < playfield_count(); ++i) {
            if (playfield_in_menu_order(i).map_path == (folder / file).string()) {
                return i;
            }
        }
        return -1;
    }

    fs::path folder;
    int shipped = 0;
};

TEST_F(UserFolder, MapsAreListedWithTheirNamesAndBrokenOnesWithTheirProblem) {
    // Two more, not three: notes.txt is not listed.
    EXPECT_EQ(playfield_count(), shipped + 2);
    int good = index_of("mine.map");
    int bad = index_of("bad.map");
    ASSERT_GE(good, 0);
    ASSERT_GE(bad, 0);
    const PlayfieldEntry& mine = playfield_in_menu_order(good);
    EXPECT_STREQ(mine.english_name, "My field");
    EXPECT_STREQ(mine.swedish_name, "Min bana");
    EXPECT_EQ(mine.problem, "");
    const PlayfieldEntry& broken = playfield_in_menu_order(bad);
    // Though its header is the same as the good map's, a broken map is named after its file
    // without the extension.
    EXPECT_STREQ(broken.english_name, "bad");
    EXPECT_EQ(broken.problem, "bad.map: unknown map character 'Q' at line 10, column 4");
    EXPECT_EQ(user_playfield_kind(mine), game_shooting);
    EXPECT_EQ(user_playfield_kind(broken), std::nullopt);

    load_built_zorbo_data(); // the menu's font
    build_playfield_menu();
    // Playfield items start at playfield_menu_first in the catalogue's menu order, so the same
    // index finds the broken map's item.
    const MenuItem& item = playfield_menu.items[playfield_menu_first + bad];
    EXPECT_TRUE(item.greyed);
    EXPECT_EQ(item.note, broken.problem);
    EXPECT_FALSE(playfield_menu.items[playfield_menu_first + good].greyed);
}

TEST_F(UserFolder, AGoodMapOpensFromItsTextAndABrokenOneIsNeverDrawn) {
    load_built_zorbo_data();
    const PlayfieldEntry& mine = playfield_in_menu_order(index_of("mine.map"));
    auto failure = open_user_playfield(mine, "My field");
    EXPECT_FALSE(failure) << failure->path;
    // Ten by five: the good map's ten columns and five rows.
    EXPECT_EQ(playfield_width, 10);
    EXPECT_EQ(playfield_height, 5);
    release_playfield();

    int bad = index_of("bad.map");
    // Fifty draws from each random item, none of which may start with the broken map.
    for (int item : {random_from_all_item, random_standard_item}) {
        for (int draw = 0; draw < 50; ++draw) {
            MatchSequence sequence;
            ASSERT_TRUE(choose_sequence(item, sequence));
            EXPECT_NE(sequence.playfields[0], bad);
        }
    }
    MatchSequence every;
    ASSERT_TRUE(choose_sequence(every_playfield_item, every));
    // Every shipped playfield and the good map, without the broken one.
    EXPECT_EQ(every.count, shipped + 1);
}

// Picked, the broken map is said on standard error with its path, a box
// shows it, and the game goes on in the menu: no match was played.
TEST_F(UserFolder, PickingABrokenMapSaysWhyAndTheGameGoesOn) {
    ScriptedPlayer player;
    build_playfield_menu();
    ::testing::internal::CaptureStderr();
    start_matches(playfield_menu_first + index_of("bad.map"));
    std::string said = ::testing::internal::GetCapturedStderr();
    // The message has the program's prefix and the catalogue's problem text, and the next check
    // wants the map's full path in it as well.
    EXPECT_NE(said.find("WinZorbo: bad.map: unknown map character 'Q' at line 10, column 4\n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find((folder / "bad.map").string()), std::string::npos) << said;
    EXPECT_EQ(playfield_data, nullptr);
}
} // namespace
