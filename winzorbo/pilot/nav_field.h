#pragma once

#include <cstdint>
#include <vector>

// How far each cell of the playfield is from a goal for a rocket flying
// there: a shortest-path field over the grid (eight neighbours, no corner
// cutting, wrapping at the sides as rockets do), with rock impassable and a
// cost for cells near rock that keeps paths in the middle of tunnels.
//
// A new field is built a slice at a time while the old one stays in use,
// so that a pilot's frame costs about the same on the largest playfield as
// on a small one.
struct NavField {
    int width = 0; // in cells
    int height = 0;
    int goal_column = -1; // of the field in use
    int goal_row = -1;
    std::vector<std::uint32_t> cost; // in use; unreachable: nav_unreachable

    // Read from the playfield once: the cost of entering each cell beyond
    // the step itself (near rock, goo), or rock.
    std::vector<std::uint8_t> entry_cost;
    // The build under way.
    bool building = false;
    int next_goal_column = -1;
    int next_goal_row = -1;
    std::vector<std::uint32_t> next_cost;
    std::vector<std::vector<int>> buckets; // cells by cost, round a ring
    std::uint32_t bucket_cost = 0;
    int pending = 0;
};

constexpr std::uint32_t nav_unreachable = 0xffffffffu;
// One cell across, straight and diagonally.
constexpr std::uint32_t nav_step = 10;
constexpr std::uint32_t nav_diagonal_step = 14;

// Reads the playfield's rock into the field (once per loaded playfield).
void prepare_nav_field(NavField& field);

// Starts building the field toward the goal cell (held inside the
// playfield); the field in use stays until the new one is complete.
void start_nav_build(NavField& field, int goal_column, int goal_row);

// Settles up to cells more cells of the build under way; true when it is
// complete and in use (or none was under way).
bool continue_nav_build(NavField& field, int cells);

// The whole build at once.
void build_nav_field(NavField& field, int goal_column, int goal_row);

// The cost at the cell under world pixel (x, y); outside the playfield or
// in rock, nav_unreachable.
std::uint32_t nav_cost_at(const NavField& field, int x, int y);
