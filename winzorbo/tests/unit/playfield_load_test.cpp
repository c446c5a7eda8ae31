/*
 * Builds small playfields byte by byte with PlayfieldBytes and checks what open_playfield leaves
 * in the shared game state: the grid of cell kinds, the background, world and solid-mask bitmaps,
 * the actors, the bases and the rocket starts. A cell is 20 pixels square, so column c, row r
 * begins at pixel (20c, 20r). Placements are read row by row as (code, value) pairs, with code 0
 * skipping value columns. The later tests feed faulty playfields and datafiles and expect a
 * failure that names a text id and a path, with nothing left loaded.
 */
#include "playfield_fixture.h"

#include "content/datafile_writer.h"
#include "core/game_state.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/zorbo_objects.h"
#include "playfield/actor_state_ids.h"
#include "playfield/playfield_file.h"
#include "playfield/playfield_loader.h"
#include "playfield/playfield_state.h"
#include "playfield/rocket.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <optional>

namespace {
// The built game data is loaded once for the suite. Each test reseeds the random numbers with 42
// so creature states and timers repeat, and releases the playfield afterwards so the next test
// starts with nothing loaded.
class PlayfieldLoad : public ::testing::Test {
protected:
    static void SetUpTestSuite() { load_built_zorbo_data(); }
    void SetUp() override { zorbo_srand(42); }
    void TearDown() override { release_playfield(); }

    // Writes the playfield under the name test and opens it. An empty result means it loaded;
    // otherwise the failure carries the message's text id and the file's path.
    std::optional<PlayfieldFailure> load(const PlayfieldBytes& playfield) {
        folder.write_playfield("test", playfield);
        return open_playfield("test", "Test");
    }
    void load_ok(const PlayfieldBytes& playfield) {
        auto failure = load(playfield);
        ASSERT_FALSE(failure) << failure->text_id << " " << failure->path;
    }

    PlayfieldFolder folder;
};

TEST_F(PlayfieldLoad, SceneryValuesSetKindsAndDrawTiles) {
    PlayfieldBytes p;
    // With no width or height set, the 12 scenery bytes fill the default 4 by 3 grid row by row.
    // The value 4 is therefore the last cell, column 3 of row 2, whose pixel (65, 45) is checked.
    // Values 254 and 255 give goo and water, while value 1 draws tile 1 and leaves its cell open.
    p.scenery = {0, 1, 254, 255, 3, 254, 254, 0, 0, 0, 0, 4};
    load_ok(p);
    EXPECT_EQ(playfield_width, 4);
    EXPECT_EQ(playfield_height, 3);
    EXPECT_EQ(background_bitmap->w, 80);
    EXPECT_EQ(background_bitmap->h, 60);
    EXPECT_EQ(grid[0][0].kind, cell_open);
    EXPECT_EQ(grid[1][0].kind, cell_open);
    EXPECT_EQ(grid[2][0].kind, cell_goo);
    EXPECT_EQ(grid[3][0].kind, cell_water);
    EXPECT_EQ(getpixel(background_bitmap, 5, 5), 0);
    EXPECT_EQ(getpixel(background_bitmap, 25, 5), 11);   // tile 1
    EXPECT_EQ(getpixel(background_bitmap, 65, 15), 253); // water
    EXPECT_EQ(getpixel(background_bitmap, 5, 25), 13);   // tile 3
    EXPECT_EQ(getpixel(background_bitmap, 65, 45), 20);  // value 4 reaches FAST
    // Goo cells use the 2x2 pattern by column and row parity.
    for (auto [column, row] : {std::pair{2, 0}, std::pair{1, 1}, std::pair{2, 1}}) {
        BITMAP* expected = create_bitmap(20, 20);
        clear_to_color(expected, 0);
        // Each goo cell is drawn alone on a cleared tile for comparison; for example, column 1,
        // row 1 uses obj_goo + 1 + 2 = obj_goo + 3.
        draw_rle_sprite(expected, zorbo_object<RLE_SPRITE>(obj_goo + column % 2 + 2 * (row % 2)), 0,
                        0);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                ASSERT_EQ(getpixel(background_bitmap, 20 * column + x, 20 * row + y),
                          getpixel(expected, x, y));
            }
        }
        destroy_bitmap(expected);
    }
    // The world starts as a copy of the background; nothing solid.
    EXPECT_EQ(getpixel(world_bitmap, 25, 5), 11);
    EXPECT_EQ(getpixel(solid_mask, 25, 5), 0);
}

TEST_F(PlayfieldLoad, SkipPairsAndSolidTiles) {
    PlayfieldBytes p;
    p.width = 7;
    p.height = 4;
    // Row 1 skips 5 columns, places solid tile 1 at column 5, then skips 1. Row 2 skips 2, skips
    // 0, places solid tile 2 at column 2, skips 0, places solid tile 0 at column 3, then skips 9,
    // past the width of 7, and still loads.
    p.placements = {{}, {{0, 5}, {2, 1}, {0, 1}}, {{0, 2}, {0, 0}, {2, 2}, {0, 0}, {2, 0}, {0, 9}}};
    load_ok(p);
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(grid[column][1].kind, cell_open) << column;
    }
    EXPECT_EQ(grid[5][1].kind, cell_solid);
    EXPECT_EQ(grid[6][1].kind, cell_open);
    // Pixel (105, 25) lies in column 5, row 1. The solid tile shows in both the mask and the
    // background, while column 4 beside it stays 0 in the mask.
    EXPECT_EQ(getpixel(solid_mask, 105, 25), 21);
    EXPECT_EQ(getpixel(background_bitmap, 105, 25), 21);
    EXPECT_EQ(getpixel(solid_mask, 95, 25), 0);
    // (0, 0) keeps the column: tiles 2 and 0 land in columns 2 and 3.
    EXPECT_EQ(grid[2][2].kind, cell_solid);
    EXPECT_EQ(grid[3][2].kind, cell_solid);
    EXPECT_EQ(getpixel(solid_mask, 45, 45), 22);
    EXPECT_EQ(getpixel(solid_mask, 65, 45), 20);
}

TEST_F(PlayfieldLoad, WaterBlocksAndEdges) {
    PlayfieldBytes p;
    p.width = 3;
    p.scenery = {0, 255, 0, 0, 0, 0, 0, 0, 0};
    // Code 10 places a water block: value 1 a half block whose half depends on the cell above,
    // value 0 a full block. Row 0 has a half block at column 0 under the open top edge. Row 1 has
    // a half block at column 1 under the water of cell (1, 0), and a full block at column 2.
    p.placements = {{{10, 1}, {0, 2}}, {{0, 1}, {10, 1}, {10, 0}}};
    load_ok(p);
    // Open above: the lower half is water and the wave seen from above.
    EXPECT_EQ(grid[0][0].kind, cell_water);
    EXPECT_EQ(getpixel(background_bitmap, 5, 5), 0);
    EXPECT_EQ(getpixel(background_bitmap, 5, 15), 253);
    // Water above: the upper half, with the wave seen from below.
    EXPECT_EQ(grid[1][1].kind, cell_water);
    EXPECT_EQ(getpixel(background_bitmap, 25, 25), 253);
    EXPECT_EQ(getpixel(background_bitmap, 25, 35), 0);
    EXPECT_EQ(getpixel(background_bitmap, 45, 35), 253); // full block
    // Only the two half blocks make actors, one each; the full block makes none. The second actor
    // starts mid-cell at y 30. The checks allow a range of states and timers rather than one
    // value.
    ASSERT_EQ(actor_count, 2);
    EXPECT_EQ(actors[0].x, 0);
    EXPECT_EQ(actors[0].y, 0);
    EXPECT_GE(actors[0].state, 6);
    EXPECT_LE(actors[0].state, 11);
    EXPECT_EQ(actors[1].x, 20);
    EXPECT_EQ(actors[1].y, 30);
    EXPECT_GE(actors[1].state, 12);
    EXPECT_LE(actors[1].state, 17);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GE(actors[i].timer, 1);
        EXPECT_LE(actors[i].timer, 4);
        EXPECT_EQ(actors[i].held, 0);
    }
}

TEST_F(PlayfieldLoad, ConveyorsAndBumpers) {
    PlayfieldBytes p;
    p.width = 8;
    p.height = 4;
    // Code 11 lays a conveyor and code 12 a bumper numbered by its value. Actors follow placement
    // order, so the conveyors are actors 0 and 1 and bumper k is actor 2 + k.
    p.placements = {{},
                    {{11, 0}, {11, 5}, {0, 6}},
                    {{12, 0}, {12, 1}, {12, 2}, {12, 3}, {12, 4}, {12, 5}, {12, 6}, {12, 7}}};
    load_ok(p);
    ASSERT_EQ(actor_count, 10);
    EXPECT_EQ(grid[0][1].kind, cell_conveyor);
    // Conveyor value 0 runs at -1 with actor state 0; value 5 at column 1 runs at +1 with state 3.
    // Each conveyor actor sits at y 30, mid-cell in row 1.
    EXPECT_EQ(grid[0][1].conveyor_direction, -1);
    EXPECT_EQ(actors[0].state, 0);
    EXPECT_EQ(actors[0].y, 30);
    EXPECT_EQ(grid[1][1].conveyor_direction, 1);
    EXPECT_EQ(actors[1].state, 3);
    EXPECT_EQ(actors[1].x, 20);
    // Resting timers follow the bumper number modulo 4: bumpers 0 and 4 start at 1999, bumpers 1
    // and 5 at 2999, and so on.
    const int timers[8] = {1999, 2999, 3999, 4999, 1999, 2999, 3999, 4999};
    for (int bumper = 0; bumper < 8; ++bumper) {
        const Cell& cell = grid[bumper][2];
        EXPECT_EQ(cell.kind, cell_bumper + bumper);
        ASSERT_EQ(cell.bumper_actor, 2 + bumper);
        EXPECT_EQ(actors[cell.bumper_actor].state, bumper_resting_state(bumper));
        EXPECT_EQ(actors[cell.bumper_actor].timer, timers[bumper]);
        EXPECT_EQ(actors[cell.bumper_actor].x, 20 * bumper);
        EXPECT_EQ(actors[cell.bumper_actor].y, 40);
    }
}

TEST_F(PlayfieldLoad, BasesMarkTheirCellsAndGetSigns) {
    PlayfieldBytes p;
    p.width = 6;
    p.height = 5;
    // Code 13 places the base numbered by its value: base 1 at column 1 and base 0 at column 4 of
    // row 1, and base 2 at column 0 of row 3. Each base marks a block of kind 110 plus its number,
    // from one column left of it to one column right, over its row and the next.
    p.placements = {{}, {{0, 1}, {13, 1}, {0, 2}, {13, 0}, {0, 1}}, {}, {{13, 2}, {0, 5}}};
    load_ok(p);
    EXPECT_EQ(base_count, 3);
    EXPECT_EQ(base_sites[1].x, 20);
    EXPECT_EQ(base_sites[1].y, 20);
    // Each base gets its own actor, with states 4 apart by base number: 34, 38 and 42.
    EXPECT_EQ(actors[base_sites[1].actor].state, 38);
    EXPECT_EQ(actors[base_sites[1].actor].timer, 2);
    EXPECT_EQ(actors[base_sites[0].actor].state, 34);
    EXPECT_EQ(actors[base_sites[2].actor].state, 42);
    for (int column = 0; column <= 2; ++column) {
        EXPECT_EQ(grid[column][1].kind, 111);
        EXPECT_EQ(grid[column][2].kind, 111);
    }
    for (int column = 3; column <= 5; ++column) {
        EXPECT_EQ(grid[column][1].kind, 110);
        EXPECT_EQ(grid[column][2].kind, 110);
    }
    // Base 2 in the corner: its cells beyond the playfield are left alone.
    EXPECT_EQ(grid[0][3].kind, 112);
    EXPECT_EQ(grid[1][3].kind, 112);
    // Column -1 is read as open, not as grid memory.
    EXPECT_EQ(cell_kind(-1, 3), cell_open);
    // The sign under base 1 is drawn on the background at (x - 10, y + 28).
    RLE_SPRITE* sign = zorbo_object<RLE_SPRITE>(obj_sign0 + 1);
    int drawn = 0;
    for (int y = 0; y < sign->h; ++y) {
        for (int x = 0; x < sign->w; ++x) {
            // Base 1 sits at (20, 20), so its sign starts at (10, 48). More than half of the
            // sign's rectangle being non-zero shows it was drawn, allowing for transparent pixels.
            drawn += getpixel(background_bitmap, 10 + x, 48 + y) != 0;
        }
    }
    EXPECT_GT(drawn, sign->w * sign->h / 2);
}

TEST_F(PlayfieldLoad, CreaturesAndStartPositions) {
    // Unusual values are stored in the settings to show each rocket copies its controls: column 1
    // to rockets[1] and column 0 to rockets[0].
    settings.controls[action_gas][1] = 1234;
    settings.controls[action_left][0] = KEY_Z;
    PlayfieldBytes p;
    p.width = 5;
    p.default_starts = false;
    // With default_starts off, starts come only from code 255, whose value picks the rocket. Row 0
    // holds creature codes 14 to 18 in columns 0 to 4. Row 1 puts rocket 1's start at column 2 and
    // rocket 0's at column 4. Row 2 repeats code 18 and holds the unknown code 77.
    p.placements = {{{14, 0}, {15, 0}, {16, 0}, {17, 0}, {18, 0}},
                    {{0, 2}, {255, 1}, {0, 1}, {255, 0}},
                    {{18, 0}, {77, 3}, {0, 3}}};
    // Code 18 picks one of two states from zorbo_rand() % 2. Seeding 7, drawing two values and
    // seeding 7 again replays that sequence, so the test expects the loader's two code 18 choices
    // to follow these draws in placement order.
    zorbo_srand(7);
    int first_carrier = zorbo_rand() % 2 == 0 ? 79 : 74;
    int second_carrier = zorbo_rand() % 2 == 0 ? 79 : 74;
    zorbo_srand(7);
    load_ok(p);
    ASSERT_EQ(actor_count, 6);
    // Some creatures are offset within their cell: the code 16 creature at column 2 starts at x
    // 36, and each code 18 creature sits 4 pixels lower, at y 4 in row 0 and y 44 in row 2.
    const Actor expected[6] = {
        {0, 0, 2, 50, 0},  {20, 0, 500, 56, 0},          {36, 0, 4, 62, 0},
        {60, 0, 1, 71, 0}, {80, 4, 4, first_carrier, 0}, {0, 44, 4, second_carrier, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(actors[i].x, expected[i].x) << i;
        EXPECT_EQ(actors[i].y, expected[i].y) << i;
        EXPECT_EQ(actors[i].timer, expected[i].timer) << i;
        EXPECT_EQ(actors[i].state, expected[i].state) << i;
        EXPECT_EQ(actors[i].held, 0) << i;
    }
    // An unknown code (77) takes its cell and nothing else.
    EXPECT_EQ(grid[1][2].kind, cell_open);
    // A start is the top-left pixel of its cell: column 2, row 1 gives (40, 20).
    EXPECT_EQ(rockets[1].start_x, 40);
    EXPECT_EQ(rockets[1].start_y, 20);
    EXPECT_EQ(rockets[0].start_x, 80);
    EXPECT_EQ(rockets[0].start_y, 20);
    EXPECT_EQ(rockets[1].controls[action_gas], 1234);
    EXPECT_EQ(rockets[0].controls[action_left], KEY_Z);
}

TEST_F(PlayfieldLoad, OutsideTheGridIsOpen) {
    PlayfieldBytes p;
    // Every cell is water, so any cell inside the 4 by 3 grid reads water and anything outside
    // must read open.
    p.scenery = std::vector<std::uint8_t>(12, 255);
    load_ok(p);
    EXPECT_EQ(cell_kind(0, 0), cell_water);
    EXPECT_EQ(cell_kind(3, 2), cell_water);
    for (auto [column, row] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{4, 0}, std::pair{0, 3},
                               std::pair{255, 255}, std::pair{-100000, 7}, std::pair{1000000, 1}}) {
        EXPECT_EQ(cell_kind(column, row), cell_open) << column << "," << row;
    }
    // cell_kind_at takes pixels. Division that truncates toward zero would put x -5 in column 0,
    // which is water, so open here shows negative pixels stay off the grid. Pixel 79 is the last
    // of column 3 and 80 is the first past the grid.
    EXPECT_EQ(cell_kind_at(-5, 5), cell_open);
    EXPECT_EQ(cell_kind_at(5, -5), cell_open);
    EXPECT_EQ(cell_kind_at(79, 59), cell_water);
    EXPECT_EQ(cell_kind_at(80, 59), cell_open);
}

// One refused file: the text id expected, the end of the path the failure must name, and the bytes
// written as scn/test.zrb. Text 19 comes with the playfield file's path and text 18 with the
// datafile's.
struct Refusal {
    const char* label;
    int text_id;
    const char* path_end;
    std::vector<std::uint8_t> bytes;
};

// Serialises a default playfield after one change, so each refusal differs from a loadable file in
// a single respect.
std::vector<std::uint8_t> with(void (*change)(PlayfieldBytes&)) {
    PlayfieldBytes p;
    change(p);
    return p.bytes();
}

// Truncates the default playfield's bytes to length, for files that end early.
std::vector<std::uint8_t> cut(std::size_t length) {
    auto bytes = PlayfieldBytes().bytes();
    bytes.resize(length);
    return bytes;
}

std::vector<Refusal> refusals() {
    auto oversized = PlayfieldBytes().bytes();
    // One byte over the size limit: a valid file padded with zeros.
    oversized.resize(max_playfield_file_size + 1, 0);
    auto whole = PlayfieldBytes().bytes();
    // Faults of the playfield file give text 19: files cut short or oversized, a wrong magic, a
    // zero width or height, and 26-character names without a terminator. Faults of the datafile
    // give text 18: a name with .., a slash, no terminator or nothing at all, a missing file, a
    // file with no BAK object, and tiles of palette kind or past the end. Bad tiles name
    // scn/tiles.dat, the default datafile.
    return {
        {"56 bytes", 19, "scn/test.zrb", cut(56)},
        {"no size bytes", 19, "scn/test.zrb", cut(68)},
        {"scenery cut", 19, "scn/test.zrb", cut(69 + 11)},
        {"placements cut", 19, "scn/test.zrb", cut(whole.size() - 1)},
        {"oversized", 19, "scn/test.zrb", oversized},
        {"magic", 19, "scn/test.zrb", with([](PlayfieldBytes& p) { p.magic = "izrb"; })},
        {"empty width", 19, "scn/test.zrb", with([](PlayfieldBytes& p) { p.width = 0; })},
        {"empty height", 19, "scn/test.zrb", with([](PlayfieldBytes& p) { p.height = 0; })},
        {"unterminated name", 19, "scn/test.zrb",
         with([](PlayfieldBytes& p) { p.swedish = std::string(26, 'x'); })},
        {"unterminated english", 19, "scn/test.zrb",
         with([](PlayfieldBytes& p) { p.english = std::string(26, 'x'); })},
        {"datafile parent", 18, "scn/test.zrb",
         with([](PlayfieldBytes& p) { p.datafile = "..tiles"; })},
        {"datafile slash", 18, "scn/test.zrb",
         with([](PlayfieldBytes& p) { p.datafile = "a/tiles"; })},
        {"datafile unterminated", 18, "scn/test.zrb",
         with([](PlayfieldBytes& p) { p.datafile = "tilestiles"; })},
        {"datafile empty", 18, "scn/test.zrb", with([](PlayfieldBytes& p) { p.datafile = ""; })},
        {"datafile missing", 18, "scn/nothere.dat",
         with([](PlayfieldBytes& p) { p.datafile = "nothere"; })},
        {"datafile without BAK", 18, "scn/nobak.dat",
         with([](PlayfieldBytes& p) { p.datafile = "nobak"; })},
        {"scenery tile of palette kind", 18, "scn/tiles.dat",
         with([](PlayfieldBytes& p) { p.scenery = {7}; })},
        {"scenery tile beyond", 18, "scn/tiles.dat",
         with([](PlayfieldBytes& p) { p.scenery = {8}; })},
        {"solid tile of palette kind", 18, "scn/tiles.dat", with([](PlayfieldBytes& p) {
             // Code 2 places solid tile 3, refused as of palette kind with the datafile's path.
             p.placements = {{}, {{2, 3}, {0, 3}}};
         })},
        {"solid tile beyond", 18, "scn/tiles.dat", with([](PlayfieldBytes& p) {
             p.placements = {{}, {{2, 200}, {0, 3}}};
         })},
        {"no start for player 2", 19, "scn/test.zrb", with([](PlayfieldBytes& p) {
             p.default_starts = false;
             // Only the start with value 0 is given, so the second player's start is missing.
             p.placements = {{{255, 0}, {0, 3}}};
         })},
        {"no start at all", 19, "scn/test.zrb",
         with([](PlayfieldBytes& p) { p.default_starts = false; })},
        {"start for a third player", 19, "scn/test.zrb", with([](PlayfieldBytes& p) {
             // The default starts are kept, and a start with value 2 is one player too many.
             p.placements = {{{255, 2}, {0, 1}}};
         })},
        {"bumper 8", 19, "scn/test.zrb", with([](PlayfieldBytes& p) {
             // Bumper numbers run 0 to 7, so 8 is refused.
             p.placements = {{}, {{12, 8}, {0, 3}}};
         })},
        {"base 3", 19, "scn/test.zrb", with([](PlayfieldBytes& p) {
             // Base numbers run 0 to 2, so 3 is refused.
             p.placements = {{}, {{13, 3}, {0, 3}}};
         })},
        {"one base", 19, "scn/test.zrb", with([](PlayfieldBytes& p) {
             // Fewer than two bases are refused.
             p.placements = {{}, {{13, 0}, {0, 3}}};
         })},
        {"base twice", 19, "scn/test.zrb", with([](PlayfieldBytes& p) {
             // The same base number may not appear twice.
             p.placements = {{}, {{13, 0}, {13, 0}, {13, 1}, {0, 1}}};
         })},
        {"1020 actors", 19, "scn/test.zrb", with([](PlayfieldBytes& p) {
             // Four rows of 255 code 15 creatures make 1020 actors, past max_actors, which four
             // rows of 250 fill exactly in the test below.
             p.width = 255;
             p.height = 6;
             std::vector<std::pair<int, int>> row(255, {15, 0});
             p.placements = {{}, row, row, row, row};
         })},
        {"1004 creatures", 19, "scn/test.zrb", with([](PlayfieldBytes& p) {
             // The same limit reached with the other creature codes mixed: four rows of 251, 1004
             // creatures in all.
             p.width = 251;
             p.height = 6;
             std::vector<std::pair<int, int>> row;
             const int creatures[] = {14, 16, 17, 18};
             for (int column = 0; column < p.width; ++column) {
                 row.emplace_back(creatures[column % 4], 0);
             }
             p.placements = {{}, row, row, row, row};
         })},
    };
}

TEST_F(PlayfieldLoad, RefusesFaultyFilesWithTheirMessage) {
    // nobak.dat has music and a palette but no BAK object, for the refusal that names it.
    DatafileWriter without_bak;
    without_bak.add_binary("MUSIC", {});
    PALETTE palette{};
    without_bak.add_palette("PAL", palette);
    ASSERT_TRUE(without_bak.write(folder.path() + "/scn/nobak.dat"));
    for (const Refusal& refusal : refusals()) {
        // Every refusal is written to the same file, replacing the previous bytes.
        folder.write("scn/test.zrb", refusal.bytes);
        auto failure = open_playfield("test", "Test");
        ASSERT_TRUE(failure) << refusal.label;
        EXPECT_EQ(failure->text_id, refusal.text_id) << refusal.label;
        EXPECT_EQ(failure->path, folder.path() + "/" + refusal.path_end) << refusal.label;
        // Nothing stays loaded after a refusal.
        EXPECT_EQ(playfield_data, nullptr) << refusal.label;
        EXPECT_EQ(world_bitmap, nullptr) << refusal.label;
    }
}

TEST_F(PlayfieldLoad, AThousandActorsStillLoad) {
    PlayfieldBytes p;
    p.width = 250;
    p.height = 6;
    // Four rows of 250 code 15 creatures give exactly max_actors, the most that load.
    std::vector<std::pair<int, int>> row(250, {15, 0});
    p.placements = {{}, row, row, row, row};
    load_ok(p);
    EXPECT_EQ(actor_count, max_actors);
}

TEST_F(PlayfieldLoad, MissingFileIsRefused) {
    // A file that is not there is refused as a playfield fault, text 19, naming the path that was
    // looked for.
    auto failure = open_playfield("missing", "Missing");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->text_id, 19);
    EXPECT_EQ(failure->path, folder.path() + "/scn/missing.zrb");
}
} // namespace

namespace {
// A datafile with the three markers where FAST is not a tile.
void write_datafile_with_fast(const std::string& path, bool fast_is_sprite) {
    // Only FAST varies: either an 8-bit 20 by 20 sprite cleared to colour 5, or four bytes of
    // binary.
    DatafileWriter writer;
    writer.add_binary("MUSIC", {});
    writer.add_binary("BAK", {});
    if (fast_is_sprite) {
        BITMAP* tile = create_bitmap_ex(8, 20, 20);
        clear_to_color(tile, 5);
        writer.add_sprite("FAST", tile);
        destroy_bitmap(tile);
    } else {
        writer.add_binary("FAST", {1, 2, 3, 4});
    }
    PALETTE palette{};
    writer.add_palette("PAL", palette);
    ASSERT_TRUE(writer.write(path));
}

TEST_F(PlayfieldLoad, AFastObjectThatIsNoTileIsRefusedWithTheDatafileMessage) {
    // The divider column draws FAST even when no solid tile is placed.
    write_datafile_with_fast(folder.path() + "/scn/odd.dat", false);
    PlayfieldBytes p;
    p.datafile = "odd";
    // No solid tile is placed, yet the binary FAST is refused with text 18 and the datafile's
    // path, and nothing stays loaded.
    auto failure = load(p);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->text_id, 18);
    EXPECT_EQ(failure->path, folder.path() + "/scn/odd.dat");
    EXPECT_EQ(playfield_data, nullptr);

    write_datafile_with_fast(folder.path() + "/scn/odd.dat", true);
    // Rewriting FAST as a sprite lets the same playfield load.
    load_ok(p);
}

TEST_F(PlayfieldLoad, TheLoadingBoxIsDrawnInColoursThatShow) {
    // After the intro's fades the interface colours are black.
    PALETTE black{};
    set_palette(black);
    // The surface is swapped for a cleared 640 by 480 bitmap so the box can be read back, and
    // restored at the end.
    BITMAP* previous = surface;
    surface = create_bitmap(640, 480);
    clear_bitmap(surface);
    load_texts();
    ASSERT_TRUE(open_playfield("missing", "Missing")); // the box, then the refusal
    PALETTE now;
    get_palette(now);
    const RGB* interface = zorbo_object<RGB>(obj_palette_interface);
    int text_pixels = 0;
    // The box's text is looked for in rows 130 to 180. Colour 254 must appear there and be set to
    // the interface palette's entry 254, which is non-black.
    for (int y = 130; y <= 180; ++y) {
        for (int x = 0; x < 640; ++x) {
            text_pixels += getpixel(surface, x, y) == 254;
        }
    }
    EXPECT_GT(text_pixels, 0);
    EXPECT_EQ(now[254].r, interface[254].r);
    EXPECT_EQ(now[254].g, interface[254].g);
    EXPECT_EQ(now[254].b, interface[254].b);
    EXPECT_GT(now[254].r + now[254].g + now[254].b, 0);
    destroy_bitmap(surface);
    surface = previous;
}
} // namespace
