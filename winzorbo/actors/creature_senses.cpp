/*
 * Gives the creature behaviours their sense of the playfield (cell kinds, solid pixels, nearby
 * rockets) and their splash sound by forwarding to playfield and sound code.
 */
#include "actors/creature_senses.h"

#include "playfield/playfield_state.h"
#include "playfield/rocket.h"
#include "playfield/solid_mask_probe.h"
#include "sound/game_sounds.h"

#include <cstdlib>

bool cell_is(int x, int y, std::int32_t kind) {
    return cell_kind_at(x, y) == kind;
}

bool mask_set(int x, int y) {
    return mask_not_clear(x, y);
}

// Square test, strict on both axes: with reach 22 a rocket 21 pixels off counts, one 22 off does
// not.
bool within_reach(const Rocket& rocket, const Actor& actor, int reach) {
    return std::abs(rocket.x - actor.x) < reach && std::abs(rocket.y - actor.y) < reach;
}

void creature_splash() {
    play_game_sound(sound_splash);
}
