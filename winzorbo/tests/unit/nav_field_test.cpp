/*
 * Tests for the goal-based cost field that pilots read: each small text grid is drawn onto a test
 * playfield, a field is prepared and built from a goal cell, and costs are read back by pixel
 * position. The expected costs show that the playfield wraps across its width, that rock is never
 * entered and that diagonal steps never pass a rock corner. A further test checks that a build run
 * in slices leaves the previous costs and goal in place until it finishes, and then matches a
 * build done in one call.
 */
#include "field_fixture.h"
#include "pilot/nav_field.h"
#include "playfield/playfield_state.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Small grids drawn as text ('#' rock, '~' goo, '.' open) with the costs a
// pilot must see from the goal. A step costs 10 across, 14 diagonally; a
// cell next to rock costs 24 more to enter, one further 8 more; goo 20 more.
namespace {
// One cell to probe and the cost it must hold, or nav_unreachable.
struct Expected {
    int column;
    int row;
    std::uint32_t cost;
};

struct NavCase {
    const char* name;
    std::vector<std::string> rows;
    int goal_column;
    int goal_row;
    std::vector<Expected> costs;
};

// Marks '#' as solid and '~' as goo, leaving every other character open; the grid's size comes
// from the field the caller made, not from the rows.
void draw(TestField& field, const std::vector<std::string>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            int column = static_cast<int>(c);
            int row = static_cast<int>(r);
            if (rows[r][c] == '#') {
                field.solid(column, row);
            } else if (rows[r][c] == '~') {
                field.kind(column, row, cell_goo);
            }
        }
    }
}

// Takes the width from the first row, so every case needs at least one row and rows of equal
// length.
int width_of(const NavCase& c) {
    return static_cast<int>(c.rows[0].size());
}
int height_of(const NavCase& c) {
    return static_cast<int>(c.rows.size());
}

// Reads by pixel, not by cell, at a point offset into the cell, so the test also covers how
// nav_cost_at maps pixels to cells.
std::uint32_t cost_of(const NavField& field, int column, int row) {
    return nav_cost_at(field, column * cell_pixels + 5, row * cell_pixels + 15);
}

// Open row: cell 6 is 40 and not 60 because the row wraps, 0 to 9 to 8 to 7 to 6. Rock row: cell 3
// is 20+10+8 = 38 and cell 4 is 38+10+24 = 72; cell 6 gets the same 72 around the wrap.
const NavCase nav_cases[] = {
    {"open row: straight steps, and the sides meet",
     {".........."},
     0,
     0,
     {{0, 0, 0}, {1, 0, 10}, {4, 0, 40}, {5, 0, 50}, {6, 0, 40}, {9, 0, 10}}},
    {"open field: diagonal steps",
     {"..........", "..........", "..........", ".........."},
     0,
     0,
     {{1, 1, 14}, {2, 2, 28}, {3, 1, 34}, {3, 3, 42}}},
    {"goo costs more to enter", {"..~......."}, 0, 0, {{1, 0, 10}, {2, 0, 40}, {3, 0, 50}}},
    {"near rock costs more, rock is never entered",
     {".....#...."},
     0,
     0,
     {{2, 0, 20}, {3, 0, 38}, {4, 0, 72}, {5, 0, nav_unreachable}, {6, 0, 72}, {7, 0, 38}}},
    {"no corner cut past one rock corner",
     {"..", "#."},
     0,
     0,
     {{1, 0, 34}, {1, 1, 68}, {0, 1, nav_unreachable}}},
    {"no squeeze between two rock corners", {".#", "#."}, 0, 0, {{1, 1, nav_unreachable}}},
};
} // namespace

TEST(NavField, CostsFromTheGoalOnSmallGrids) {
    for (const NavCase& c : nav_cases) {
        SCOPED_TRACE(c.name);
        TestField field(width_of(c), height_of(c));
        draw(field, c.rows);
        NavField nav;
        prepare_nav_field(nav);
        // A fresh field for each case, so no cost carries over from an earlier grid.
        build_nav_field(nav, c.goal_column, c.goal_row);
        for (const Expected& e : c.costs) {
            EXPECT_EQ(cost_of(nav, e.column, e.row), e.cost) << e.column << "," << e.row;
        }
    }
}

// Pixel positions past any edge, including one just beyond the last column or row, must give
// nav_unreachable.
TEST(NavField, OutsideThePlayfieldIsUnreachable) {
    TestField field(4, 3);
    NavField nav;
    prepare_nav_field(nav);
    build_nav_field(nav, 0, 0);
    EXPECT_EQ(nav_cost_at(nav, -1, 5), nav_unreachable);
    EXPECT_EQ(nav_cost_at(nav, 5, -1), nav_unreachable);
    EXPECT_EQ(nav_cost_at(nav, 4 * cell_pixels, 5), nav_unreachable);
    EXPECT_EQ(nav_cost_at(nav, 5, 3 * cell_pixels), nav_unreachable);
}

// A field built a slice at a time keeps the old one in use until it is
// whole, and then equals one built at once.
TEST(NavField, ABuildInSlicesKeepsTheOldFieldUntilItIsWhole) {
    TestField field(12, 6);
    draw(field, {"............", "...#........", "...#..~~....", "...#........", "............",
                 "............"});
    NavField sliced;
    prepare_nav_field(sliced);
    build_nav_field(sliced, 0, 0);
    // Keeps a copy of the finished costs to show that the sliced build does not touch them part
    // way through.
    std::vector<std::uint32_t> first = sliced.cost;
    start_nav_build(sliced, 10, 4);
    // Five units of work are not enough for a 12 by 6 grid, so the first call must report that the
    // build is unfinished.
    EXPECT_FALSE(continue_nav_build(sliced, 5));
    EXPECT_EQ(sliced.cost, first);
    EXPECT_EQ(sliced.goal_column, 0);
    // Continues until the call returns true, which is when the new costs and goal take effect.
    while (!continue_nav_build(sliced, 5)) {
    }
    NavField whole;
    prepare_nav_field(whole);
    build_nav_field(whole, 10, 4);
    EXPECT_EQ(sliced.cost, whole.cost);
    EXPECT_EQ(sliced.goal_column, 10);
    EXPECT_EQ(sliced.goal_row, 4);
}
