#pragma once

#include <cstdint>
#include <vector>

// How far each cell of the playfield is from a goal for a rocket flying
// there: a shortest-path field over the grid (eight neighbours, no corner
// cutting, wrapping at the sides as rockets do), with rock impassable and a
// cost for cells near rock that keeps paths in the middle of tunnels.
struct NavField {
    int width = 0; // in cells
    int height = 0;
    int goal_column = -1;
    int goal_row = -1;
    std::vector<std::uint8_t> clearance; // cells to the nearest rock, at most 3
    std::vector<std::uint32_t> cost;     // unreachable: nav_unreachable
};

constexpr std::uint32_t nav_unreachable = 0xffffffffu;
// One cell across, straight and diagonally.
constexpr std::uint32_t nav_step = 10;
constexpr std::uint32_t nav_diagonal_step = 14;

// Reads the playfield's rock into the field (once per loaded playfield).
void prepare_nav_field(NavField& field);

// The costs from every cell to the goal cell (held inside the playfield).
void build_nav_field(NavField& field, int goal_column, int goal_row);

// The cost at the cell under world pixel (x, y); outside the playfield or
// in rock, nav_unreachable.
std::uint32_t nav_cost_at(const NavField& field, int x, int y);
