/*
 * Builds a cost-to-goal field for the pilots. prepare_nav_field spreads clearance outward from
 * every rock cell and turns it into entry costs. start_nav_build seeds the goal in next_cost.
 * continue_nav_build runs a bucket-queue shortest path for a budget of cells, then swaps next_cost
 * into cost when it is done. Columns wrap; rows stop at the edges.
 */
#include "pilot/nav_field.h"

#include "playfield/playfield_state.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <utility>

namespace {
// Clearance is not tracked past 3: every cell three or more cells from rock pays no wall cost.
constexpr std::uint8_t max_clearance = 3;
// A rocket is one cell wide: beside rock it scrapes the walls, one cell
// further it has room to turn.
constexpr std::uint8_t wall_cost[max_clearance + 1] = {0, 24, 8, 0};
constexpr std::uint8_t goo_cost = 20;
constexpr std::uint8_t rock = std::numeric_limits<std::uint8_t>::max();
// The dearest step: diagonal, beside rock, in goo. The ring of buckets is
// one longer, so that no two costs in flight share a bucket.
constexpr std::uint32_t dearest_step = nav_diagonal_step + 24 + goo_cost;
// The ring is 14+24+20+1 = 59 buckets long. A settled cost c only pushes costs up to c+58, so
// pending costs span at most 59 values, each in its own bucket.
constexpr std::size_t bucket_ring = dearest_step + 1;

// Taken modulo twice so that negatives wrap. With width 40, -1 becomes 39.
int wrapped(int column, int width) {
    return (column % width + width) % width;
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

// Row-major order. The column must already be wrapped and the row in range.
std::size_t index_of(const NavField& field, int column, int row) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(field.width) +
           static_cast<std::size_t>(column);
}
} // namespace

void prepare_nav_field(NavField& field) {
    // Resetting discards any field in use and any build under way, so goal_column goes back to -1.
    field = NavField{};
    field.width = playfield_width;
    field.height = playfield_height;
    std::size_t cells = static_cast<std::size_t>(field.width) * field.height;
    // Every cell starts at the cap; the spread below lowers the cells near rock.
    std::vector<std::uint8_t> clearance(cells, max_clearance);
    field.cost.assign(cells, nav_unreachable);
    field.next_cost.assign(cells, nav_unreachable);
    field.buckets.assign(bucket_ring, {});
    // Distance in cells (the larger of the two axes) from the nearest rock,
    // spread outward from every rock cell at once.
    std::deque<std::pair<int, int>> queue;
    for (int r = 0; r < field.height; ++r) {
        for (int c = 0; c < field.width; ++c) {
            if (cell_kind(c, r) == cell_solid) {
                clearance[index_of(field, c, r)] = 0;
                queue.emplace_back(c, r);
            }
        }
    }
    while (!queue.empty()) {
        auto [c, r] = queue.front();
        queue.pop_front();
        // Every source is at 0 and each step adds 1, so the first visit to a cell gives its least
        // distance over eight neighbours. A cell at 2 is not expanded, since 3 is the cap.
        auto next = static_cast<std::uint8_t>(clearance[index_of(field, c, r)] + 1);
        if (next >= max_clearance) {
            continue;
        }
        for (const Neighbour& n : neighbours) {
            int nc = wrapped(c + n.dc, field.width);
            int nr = r + n.dr;
            // The strict comparison lets each cell be queued only once, at its least distance.
            if (nr >= 0 && nr < field.height && clearance[index_of(field, nc, nr)] > next) {
                clearance[index_of(field, nc, nr)] = next;
                queue.emplace_back(nc, nr);
            }
        }
    }
    field.entry_cost.assign(cells, 0);
    for (int r = 0; r < field.height; ++r) {
        for (int c = 0; c < field.width; ++c) {
            std::size_t i = index_of(field, c, r);
            // A goo cell two from rock costs 8+20 = 28, and a plain cell beside rock costs 24. The
            // largest real cost is 44, so it never equals the rock mark of 255.
            field.entry_cost[i] =
                clearance[i] == 0
                    ? rock
                    : static_cast<std::uint8_t>(wall_cost[clearance[i]] +
                                                (cell_kind(c, r) == cell_goo ? goo_cost : 0));
        }
    }
}

void start_nav_build(NavField& field, int goal_column, int goal_row) {
    if (field.width <= 0 || field.height <= 0) {
        return;
    }
    // A goal outside the playfield is moved to the nearest edge cell.
    goal_column = std::clamp(goal_column, 0, field.width - 1);
    goal_row = std::clamp(goal_row, 0, field.height - 1);
    // Only next_cost is cleared: cost stays usable while the build runs.
    std::fill(field.next_cost.begin(), field.next_cost.end(), nav_unreachable);
    for (auto& bucket : field.buckets) {
        bucket.clear();
    }
    std::size_t goal = index_of(field, goal_column, goal_row);
    field.next_cost[goal] = 0;
    // pending counts every bucket entry, stale ones included.
    field.buckets[0].push_back(static_cast<int>(goal));
    field.bucket_cost = 0;
    field.pending = 1;
    field.next_goal_column = goal_column;
    field.next_goal_row = goal_row;
    field.building = true;
}

bool continue_nav_build(NavField& field, int cells) {
    if (!field.building) {
        return true;
    }
    // Dial's way: the buckets hold the cells by cost, each settled when its
    // bucket comes round.
    while (field.pending > 0 && cells > 0) {
        // bucket_cost only rises; each empty bucket moves it up by one.
        auto& bucket = field.buckets[field.bucket_cost % bucket_ring];
        if (bucket.empty()) {
            field.bucket_cost += 1;
            continue;
        }
        int index = bucket.back();
        bucket.pop_back();
        field.pending -= 1;
        std::uint32_t cost = field.bucket_cost;
        auto at = static_cast<std::size_t>(index);
        // A cell pushed again at a lower cost leaves its older entry behind. That stale entry is
        // dropped here without using up any of the budget.
        if (cost != field.next_cost[at]) {
            continue;
        }
        // Only cells actually settled count against the budget.
        cells -= 1;
        int c = index % field.width;
        int r = index / field.width;
        for (const Neighbour& n : neighbours) {
            int nc = wrapped(c + n.dc, field.width);
            int nr = r + n.dr;
            if (nr < 0 || nr >= field.height) {
                continue;
            }
            std::size_t next = index_of(field, nc, nr);
            std::uint8_t entry = field.entry_cost[next];
            if (entry == rock) {
                continue;
            }
            // No squeezing diagonally between two rock corners.
            if (n.dc != 0 && n.dr != 0 &&
                (field.entry_cost[index_of(field, nc, r)] == rock ||
                 field.entry_cost[index_of(field, c, nr)] == rock)) {
                // Stepping (+1,+1) from (c,r) checks (c+1,r) and (c,r+1), using the wrapped
                // column.
                continue;
            }
            // Going diagonally from the goal into a cell beside rock costs 0+14+24 = 38.
            std::uint32_t reached = cost + n.step + entry;
            if (reached < field.next_cost[next]) {
                field.next_cost[next] = reached;
                field.buckets[reached % bucket_ring].push_back(static_cast<int>(next));
                field.pending += 1;
            }
        }
    }
    // Not finished yet: cost still holds the previous field.
    if (field.pending > 0) {
        return false;
    }
    // The swap leaves the old field in next_cost; the next start clears it.
    field.cost.swap(field.next_cost);
    field.goal_column = field.next_goal_column;
    field.goal_row = field.next_goal_row;
    field.building = false;
    return true;
}

void build_nav_field(NavField& field, int goal_column, int goal_row) {
    start_nav_build(field, goal_column, goal_row);
    // A budget of the largest int runs the build to the end in one call.
    continue_nav_build(field, std::numeric_limits<int>::max());
}

std::uint32_t nav_cost_at(const NavField& field, int x, int y) {
    // Negatives are turned away before dividing, because integer division would round -5 toward
    // zero, into column 0.
    if (x < 0 || y < 0) {
        return nav_unreachable;
    }
    int c = x / cell_pixels;
    int r = y / cell_pixels;
    if (c >= field.width || r >= field.height) {
        return nav_unreachable;
    }
    return field.cost[index_of(field, c, r)];
}
