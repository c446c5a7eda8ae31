#pragma once

// The nose direction in 24 steps of 15 degrees clockwise from straight up:
// S is the rightward part, C the downward part (-1 straight up). Written out
// from the exact values so that every platform flies the same.
constexpr int direction_count = 24;
constexpr int direction_up = 0;
constexpr int direction_right = 6;
constexpr int direction_down = 12;
constexpr int direction_left = 18;

// How far off upright (or off square to a wall or ceiling) a nose may be
// for a landing in the strict style, and for riding a conveyor: three steps
// of 15 degrees either way, on floors two to the left and three to the right.
constexpr int landing_tilt = 3;
constexpr int floor_tilt_left = 2;

// True when direction lies from first to last, turning clockwise.
constexpr bool direction_between(int direction, int first, int last) {
    if (first <= last) {
        return direction >= first && direction <= last;
    }
    return direction >= first || direction <= last;
}

// Upright within what a floor or a conveyor accepts.
constexpr bool nearly_upright(int direction) {
    return direction_between(direction, direction_count - floor_tilt_left,
                             direction_up + landing_tilt);
}

namespace direction_detail {
constexpr double s15 = 0.25881904510252074;
constexpr double s30 = 0.5;
constexpr double s45 = 0.7071067811865476;
constexpr double s60 = 0.8660254037844386;
constexpr double s75 = 0.9659258262890683;
} // namespace direction_detail

constexpr double direction_sin[direction_count] = {
    0.0,
    direction_detail::s15,
    direction_detail::s30,
    direction_detail::s45,
    direction_detail::s60,
    direction_detail::s75,
    1.0,
    direction_detail::s75,
    direction_detail::s60,
    direction_detail::s45,
    direction_detail::s30,
    direction_detail::s15,
    0.0,
    -direction_detail::s15,
    -direction_detail::s30,
    -direction_detail::s45,
    -direction_detail::s60,
    -direction_detail::s75,
    -1.0,
    -direction_detail::s75,
    -direction_detail::s60,
    -direction_detail::s45,
    -direction_detail::s30,
    -direction_detail::s15,
};

// C(d) = -S(d + 6): the sine a quarter turn ahead, pointing down.
namespace direction_detail {
constexpr auto quarter_turn_ahead() {
    struct Table {
        double values[direction_count];
    } table{};
    for (int d = 0; d < direction_count; ++d) {
        table.values[d] = -direction_sin[(d + 6) % direction_count];
    }
    return table;
}
inline constexpr auto cos_table = quarter_turn_ahead();
} // namespace direction_detail

inline constexpr const double (&direction_cos)[direction_count] =
    direction_detail::cos_table.values;
