#include "pilot/nav_field.h"

#include "playfield/playfield_state.h"

#include <algorithm>
#include <deque>
#include <queue>
#include <utility>

namespace {
constexpr std::uint8_t max_clearance = 3;
// A rocket is one cell wide: beside rock it scrapes the walls, one cell
// further it has room to turn.
constexpr std::uint32_t wall_cost[max_clearance + 1] = {0, 24, 8, 0};
constexpr std::uint32_t goo_cost = 20;

int wrapped(int column, int width) {
    return (column % width + width) % width;
}

bool rock(int column, int row) {
    return cell_kind(column, row) == cell_solid;
}

struct Neighbour {
    int dc, dr;
    std::uint32_t step;
};
constexpr Neighbour neighbours[8] = {
    {1, 0, nav_step},           {-1, 0, nav_step},           {0, 1, nav_step},
    {0, -1, nav_step},          {1, 1, nav_diagonal_step},   {1, -1, nav_diagonal_step},
    {-1, 1, nav_diagonal_step}, {-1, -1, nav_diagonal_step},
};
} // namespace

void prepare_nav_field(NavField& field) {
    field.width = playfield_width;
    field.height = playfield_height;
    field.goal_column = field.goal_row = -1;
    std::size_t cells = static_cast<std::size_t>(field.width) * field.height;
    field.clearance.assign(cells, max_clearance);
    field.cost.assign(cells, nav_unreachable);
    // Distance in cells (the larger of the two axes) from the nearest rock,
    // spread outward from every rock cell at once.
    std::deque<std::pair<int, int>> queue;
    for (int r = 0; r < field.height; ++r) {
        for (int c = 0; c < field.width; ++c) {
            if (rock(c, r)) {
                field.clearance[static_cast<std::size_t>(r) * field.width + c] = 0;
                queue.emplace_back(c, r);
            }
        }
    }
    while (!queue.empty()) {
        auto [c, r] = queue.front();
        queue.pop_front();
        std::uint8_t next = field.clearance[static_cast<std::size_t>(r) * field.width + c] + 1;
        if (next >= max_clearance) {
            continue;
        }
        for (const Neighbour& n : neighbours) {
            int nc = wrapped(c + n.dc, field.width);
            int nr = r + n.dr;
            if (nr < 0 || nr >= field.height) {
                continue;
            }
            std::uint8_t& cell = field.clearance[static_cast<std::size_t>(nr) * field.width + nc];
            if (cell > next) {
                cell = next;
                queue.emplace_back(nc, nr);
            }
        }
    }
}

void build_nav_field(NavField& field, int goal_column, int goal_row) {
    if (field.width <= 0 || field.height <= 0) {
        return;
    }
    goal_column = std::clamp(goal_column, 0, field.width - 1);
    goal_row = std::clamp(goal_row, 0, field.height - 1);
    field.goal_column = goal_column;
    field.goal_row = goal_row;
    std::fill(field.cost.begin(), field.cost.end(), nav_unreachable);
    using Entry = std::pair<std::uint32_t, int>; // cost, cell index
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    int goal = goal_row * field.width + goal_column;
    field.cost[static_cast<std::size_t>(goal)] = 0;
    open.emplace(0, goal);
    while (!open.empty()) {
        auto [cost, index] = open.top();
        open.pop();
        if (cost != field.cost[static_cast<std::size_t>(index)]) {
            continue;
        }
        int c = index % field.width;
        int r = index / field.width;
        for (const Neighbour& n : neighbours) {
            int nc = wrapped(c + n.dc, field.width);
            int nr = r + n.dr;
            if (nr < 0 || nr >= field.height) {
                continue;
            }
            std::size_t next = static_cast<std::size_t>(nr) * field.width + nc;
            if (field.clearance[next] == 0) {
                continue;
            }
            // No squeezing diagonally between two rock corners.
            if (n.dc != 0 && n.dr != 0 &&
                (field.clearance[static_cast<std::size_t>(r) * field.width + nc] == 0 ||
                 field.clearance[next - static_cast<std::size_t>(nc) +
                                 static_cast<std::size_t>(c)] == 0)) {
                continue;
            }
            std::uint32_t step = n.step + wall_cost[field.clearance[next]];
            if (cell_kind(nc, nr) == cell_goo) {
                step += goo_cost;
            }
            if (cost + step < field.cost[next]) {
                field.cost[next] = cost + step;
                open.emplace(cost + step, static_cast<int>(next));
            }
        }
    }
}

std::uint32_t nav_cost_at(const NavField& field, int x, int y) {
    if (x < 0 || y < 0) {
        return nav_unreachable;
    }
    int c = x / cell_pixels;
    int r = y / cell_pixels;
    if (c >= field.width || r >= field.height) {
        return nav_unreachable;
    }
    return field.cost[static_cast<std::size_t>(r) * field.width + c];
}
