#include "pilot/flight_prediction.h"

#include "core/game_style.h"
#include "playfield/rocket.h"
#include "rocket/rocket_motion.h"
#include "rocket/surface_contact.h"
#include "shots/shots.h"
#include "sound/game_sounds.h"

bool predict_frame(Rocket& copy, int input) {
    copy.input = input;
    rotate_rocket(copy);
    thrust_rocket(copy);
    if (game_style != style_bouncy && core_in_rock(copy)) {
        return false;
    }
    wrap_rocket(copy);
    move_rocket(copy);
    apply_cell_effects(copy, false);
    return true;
}

QuietPrediction::QuietPrediction() {
    mute_game_sounds(true);
}

QuietPrediction::~QuietPrediction() {
    mute_game_sounds(false);
}
