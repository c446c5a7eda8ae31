#pragma once

#include "playfield/playfield_state.h"
#include "playfield/rocket.h"

#include <cmath>

struct Brain;

// What a pilot sees when it looks: where to go, where creatures are, where
// the shots in the air will be, and whether a shot of its own would hit.

inline int centre_x(const Rocket& rocket) {
    return rocket.x + cell_pixels / 2;
}
inline int centre_y(const Rocket& rocket) {
    return rocket.y + cell_pixels / 2;
}
inline double distance(int x1, int y1, int x2, int y2) {
    return std::hypot(static_cast<double>(x2 - x1), static_cast<double>(y2 - y1));
}

// No rock on the straight line between the two points.
bool line_of_sight(int x1, int y1, int x2, int y2);

// A shot fired now meets the other rocket (as judged, with the error) before
// it meets rock or leaves sight.
bool shot_would_hit(const Rocket& shooter, const Rocket& target, int error_x, int error_y);

// The heading nearest the nose from which a shot would hit; -1 for none.
int find_aim_heading(const Brain& brain, const Rocket& me, const Rocket& target);

// Cells where creatures are now, with a cell around them; and whether the
// rocket is in one.
void mark_danger(Brain& brain);
bool in_danger(const Brain& brain, const Rocket& rocket);

// The shots in the air flown ahead once a look, for every plan to meet.
void foresee_shots(Brain& brain, const Rocket& me);

// How many of the shots foreseen for frame k of the look ahead meet the
// copy, with a little room for the difference a frame's order makes.
int shots_meeting(const Brain& brain, const Rocket& copy, int k);

struct Goal {
    int column = 0;
    int row = 0;
    bool engage = false; // the goal is the other rocket itself
};

// Within this many pixels and in sight, the other rocket is fought.
constexpr int engage_range = 260;

// What player p goes for: the flags by the rules of the game, otherwise (and
// when the other rocket carries what is ours) the other rocket. A rocket
// that has not fired for a while (other_threatens false) is no reason to
// fight before taking a flag, nor is any rocket when fights_for_flags is
// false (unless it carries ours).
Goal choose_goal(int player, bool other_threatens, bool fights_for_flags);
