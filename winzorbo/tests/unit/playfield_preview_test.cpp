/*
 * Checks the playfield preview. read_playfield_preview turns a compiled playfield file into a grid
 * of preview cells, preview_place fits that grid inside the menu's frame, and the playfield menu
 * draws it for the selected item. The first tests compile small maps from text and compare the
 * preview as rows of letters. The fixture tests drive the real playfield menu over the shipped
 * playfields with a scripted player, reading the drawn surface each time the menu waits.
 */
#include "playfield_fixture.h"
#include "scripted_player.h"

#include "core/game_state.h"
#include "core/program_directory.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "maps/map_compiler.h"
#include "menus/game_menus.h"
#include "menus/menu.h"
#include "menus/playfield_menu.h"
#include "menus/playfield_preview_box.h"
#include "playfield/playfield_catalogue.h"
#include "playfield/playfield_file.h"
#include "playfield/playfield_preview.h"

#include <algorithm>
#include <allegro.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {
// Builds a playfield file from map rows by adding a fixed header and running parse, check and
// compile; any problem fails the test. googletest streams the message only on failure, so
// problems.front() is never called on an empty list.
std::vector<std::uint8_t> compiled(const std::string& rows) {
    std::vector<std::string> problems;
    MapSource map = parse_map("magic IZRB\nlist standard\nswedish P\nenglish P\n"
                              "datafile caves\nmap\n" +
                                  rows,
                              problems);
    check_map(map, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    return compile_map(map);
}

// One letter a preview cell, as the rows below write them.
char letter(PreviewCell cell) {
    // A cell with no letter makes at() throw, so the test errors rather than printing a wrong
    // letter.
    static const std::map<PreviewCell, char> letters = {
        {preview_open, '.'}, {preview_rock, '#'},    {preview_water, '~'},   {preview_goo, '%'},
        {preview_base, 'B'}, {preview_start_1, '1'}, {preview_start_2, '2'},
    };
    return letters.at(cell);
}

// Rows go top to bottom and columns left to right, so the strings line up with the map text.
std::vector<std::string> preview_rows(const PlayfieldPreview& preview) {
    std::vector<std::string> rows;
    for (int row = 0; row < preview.height; ++row) {
        std::string line;
        for (int column = 0; column < preview.width; ++column) {
            line += letter(preview.at(column, row));
        }
        rows.push_back(line);
    }
    return rows;
}

TEST(PlayfieldPreview, EachCellShowsWhatARocketMeetsThere) {
    // Metal, conveyors and bumpers are ground like rock; scenery, creatures
    // and a water surface are what they stand in; a swimmer is water.
    std::vector<std::uint8_t> bytes = compiled("################\n"
                                               "#:|vx*..........\n"
                                               "#..A......B.OHX.\n"
                                               "#.........<.RL..\n"
                                               "#.===....###.w~#\n"
                                               "#1.......2...~S#\n"
                                               "######%%%#######\n"
                                               "################\n");
    // The size is passed with the bytes so a short buffer can be refused.
    auto preview = read_playfield_preview(bytes.data(), bytes.size());
    ASSERT_TRUE(preview);
    std::vector<std::string> expected = {
        "################", //
        "#...............", //
        "#..B......B.....", //
        "#.........#.##..", //
        "#.###....###.~~#", //
        "#1.......2...~~#", //
        "######%%%#######", //
        "################",
    };
    EXPECT_EQ(preview_rows(*preview), expected);
}

TEST(PlayfieldPreview, AFileCutShortGivesNone) {
    std::vector<std::uint8_t> bytes = compiled("######\n"
                                               "#1..2#\n"
                                               "######\n");
    ASSERT_TRUE(read_playfield_preview(bytes.data(), bytes.size()));
    // Sizes from none up to two bytes short, one of them cut inside the scenery, must each give no
    // preview rather than a partial one.
    for (std::size_t size :
         {std::size_t{0}, std::size_t{10}, playfield_scenery_offset + 5, bytes.size() - 2}) {
        EXPECT_FALSE(read_playfield_preview(bytes.data(), size)) << size << " bytes";
    }
}

TEST(PlayfieldPreview, ThePictureKeepsTheShapeAndSitsInTheMiddleOfTheFrame) {
    struct Case {
        int wide;
        int high;
    } cases[] = {{40, 30}, {120, 60}, {64, 84}, {80, 40}, {255, 1}, {1, 255}, {1, 1}, {255, 255}};
    // The room is the frame's inner size less a margin on each side; one side of the picture must
    // fill it.
    int room_wide = preview_frame.right - preview_frame.left + 1 - 2 * preview_frame_margin;
    int room_high = preview_frame.bottom - preview_frame.top + 1 - 2 * preview_frame_margin;
    for (const Case& c : cases) {
        PreviewPlace place = preview_place(c.wide, c.high);
        SCOPED_TRACE(std::to_string(c.wide) + "x" + std::to_string(c.high));
        EXPECT_GT(place.x, preview_frame.left);
        EXPECT_GT(place.y, preview_frame.top);
        EXPECT_LT(place.x + place.width - 1, preview_frame.right);
        EXPECT_LT(place.y + place.height - 1, preview_frame.bottom);
        // One side fills the room; the other keeps the shape within a pixel
        // (a line of cells keeps one pixel at least).
        if (place.width == room_wide) {
            EXPECT_NEAR(std::max(1.0, static_cast<double>(place.width) * c.high / c.wide),
                        place.height, 1.0);
        } else {
            EXPECT_EQ(place.height, room_high);
            EXPECT_NEAR(std::max(1.0, static_cast<double>(place.height) * c.wide / c.high),
                        place.width, 1.0);
        }
        // Centred: the margins either side differ by at most a pixel.
        int left = place.x - preview_frame.left;
        int right = preview_frame.right - (place.x + place.width - 1);
        int top = place.y - preview_frame.top;
        int bottom = preview_frame.bottom - (place.y + place.height - 1);
        EXPECT_LE(std::abs(left - right), 1);
        EXPECT_LE(std::abs(top - bottom), 1);
    }
}

// The shipped playfields in the playfield menu, as a person moving down its
// list sees it: each playfield's picture beside the list, its starts and
// bases where the map has them; the choices that are no one playfield show
// none.
class PlayfieldMenuPreview : public ::testing::Test {
protected:
    // Reads the shipped data and the playfields of scn, swaps in the game's own texts (restored in
    // TearDown), and opens the playfield menu at its first item.
    void SetUp() override {
        set_program_directory(WINZORBO_BUILT_DATA);
        list_playfields(data_path("scn"), false);
        load_built_zorbo_data();
        previous_texts = texts;
        load_texts(); // the game's own, so that the list has its real widths
        set_up_menus();
        assign_menu_texts();
        build_playfield_menu();
        playfield_menu.remembered = 0;
        current_menu = nullptr;
        go_to_menu(&playfield_menu);
    }
    void TearDown() override { texts = previous_texts; }

    TextTable previous_texts;
    ScriptedPlayer player;
};

// Palette indices 224 to 255, taken here as the interface colours of the list's letters and
// markers.
constexpr int first_interface_colour = 224;
constexpr int last_interface_colour = 255;

// The pixel the picture gives a cell (its top left).
std::pair<int, int> pixel_of(const PlayfieldPreview& preview, int column, int row) {
    PreviewPlace place = preview_place(preview.width, preview.height);
    return {place.x + column * place.width / preview.width,
            place.y + row * place.height / preview.height};
}

TEST_F(PlayfieldMenuPreview, TheSelectedPlayfieldIsDrawnBesideTheList) {
    // What one wait showed: the selected item, whether the frame's top row and left column are all
    // frame colour, and how many start and base cells have their colour at the pixel the picture
    // gives them.
    struct Seen {
        int item;
        bool frame;
        int starts_found = 0;
        int bases_found = 0;
        int bases_in_map = 0;
    };
    std::vector<Seen> seen;
    int frame_wide = preview_frame.right - preview_frame.left + 1;
    int frame_high = preview_frame.bottom - preview_frame.top + 1;
    // Runs at each wait of the scripted player; waits outside the playfield menu record nothing.
    player.on_wait = [&] {
        if (current_menu != &playfield_menu) {
            return;
        }
        Seen look{selection, count_colour(surface, preview_frame.left, preview_frame.top,
                                          frame_wide, 1, preview_frame_colour) == frame_wide &&
                                 count_colour(surface, preview_frame.left, preview_frame.top, 1,
                                              frame_high, preview_frame_colour) == frame_high};
        // Only the playfield_count() items from playfield_menu_first are playfields; the others
        // are checked just for having no frame.
        int index = selection - playfield_menu_first;
        if (index >= 0 && index < playfield_count()) {
            std::vector<std::uint8_t> bytes;
            // The file is read and previewed again here, so the drawn pixels are compared with
            // what the file itself gives.
            ASSERT_TRUE(read_whole_file(
                playfield_file_path(playfield_in_menu_order(index).base_name), bytes));
            auto preview = read_playfield_preview(bytes.data(), bytes.size());
            ASSERT_TRUE(preview);
            for (int row = 0; row < preview->height; ++row) {
                for (int column = 0; column < preview->width; ++column) {
                    PreviewCell cell = preview->at(column, row);
                    auto [x, y] = pixel_of(*preview, column, row);
                    if (cell == preview_start_1 || cell == preview_start_2) {
                        int colour = preview_start_colours[cell == preview_start_2 ? 1 : 0];
                        look.starts_found += getpixel(surface, x, y) == colour ? 1 : 0;
                    } else if (cell == preview_base) {
                        ++look.bases_in_map;
                        look.bases_found += getpixel(surface, x, y) == preview_base_colour;
                    }
                }
            }
        }
        seen.push_back(look);
    };
    // Moving down count - 1 times visits every item, then Escape leaves. The size check below
    // expects exactly one wait per item.
    for (int i = 0; i < playfield_menu.count - 1; ++i) {
        player.type({KEY_DOWN});
    }
    player.type({KEY_ESC});
    run_menu(true);

    ASSERT_EQ(static_cast<int>(seen.size()), playfield_menu.count);
    int flag_playfields = 0;
    for (const Seen& look : seen) {
        SCOPED_TRACE("item " + std::to_string(look.item));
        bool a_playfield = look.item >= playfield_menu_first &&
                           look.item < playfield_menu_first + playfield_count();
        // The frame must show for playfield items and for nothing else.
        EXPECT_EQ(look.frame, a_playfield);
        if (a_playfield) {
            // Both starts must be drawn in their colours, and every base in the map must be drawn.
            EXPECT_EQ(look.starts_found, 2);
            EXPECT_EQ(look.bases_found, look.bases_in_map);
            flag_playfields += look.bases_in_map > 0 ? 1 : 0;
        }
    }
    // At least one shipped playfield has bases, so the base check is not empty.
    EXPECT_GT(flag_playfields, 0);
}

TEST_F(PlayfieldMenuPreview, NothingOfTheListLiesUnderTheFrame) {
    // The list drawn without the picture, every item selected in turn, in
    // both languages: no letter and no marker (the interface colours; the
    // title picture behind them has the others) where the frame goes.
    int frame_wide = preview_frame.right - preview_frame.left + 1;
    int frame_high = preview_frame.bottom - preview_frame.top + 1;
    // Both languages are checked because the item texts, and so the list's widths, change with the
    // language; the menu is rebuilt after each change.
    for (int language : {language_swedish, language_english}) {
        settings.language = language;
        assign_menu_texts();
        build_playfield_menu();
        playfield_menu.decoration = nullptr;
        playfield_menu.remembered = 0;
        current_menu = nullptr;
        go_to_menu(&playfield_menu);
        int looks = 0;
        player.on_wait = [&] {
            if (current_menu != &playfield_menu) {
                return;
            }
            ++looks;
            // None of the 32 interface colours may appear anywhere in the frame's rectangle.
            for (int colour = first_interface_colour; colour <= last_interface_colour; ++colour) {
                EXPECT_EQ(count_colour(surface, preview_frame.left, preview_frame.top, frame_wide,
                                       frame_high, colour),
                          0)
                    << "colour " << colour << ", item " << int{selection} << ", language "
                    << language;
            }
        };
        for (int i = 0; i < playfield_menu.count - 1; ++i) {
            player.type({KEY_DOWN});
        }
        player.type({KEY_ESC});
        run_menu(true);
        // One look per item shows every item was selected and checked.
        EXPECT_EQ(looks, playfield_menu.count);
    }
}

} // namespace
