/*
 * Flies a copy of a rocket one frame through the shared frame steps. Its step set's crash test
 * checks rock only. A scoped guard mutes the game's sounds while it lives.
 */
#include "pilot/flight_prediction.h"

#include "playfield/rocket.h"
#include "rocket/rocket_step.h"
#include "shots/shots.h"
#include "sound/game_sounds.h"

namespace {
// A copy flown ahead fires nothing and carries nothing; it only crashes.
class PredictionSteps final : public RocketFrameSteps {
public:
    bool crash_test(Rocket& copy) override { return crashes_into_rock(copy); }
};
} // namespace

bool predict_frame(Rocket& copy, int input) {
    copy.input = input;
    PredictionSteps steps;
    if (!steer_rocket(copy, steps)) {
        return false;
    }
    // Only a copy that survived steering is settled.
    settle_rocket(copy, false);
    return true;
}

QuietPrediction::QuietPrediction() {
    mute_game_sounds(true);
}

QuietPrediction::~QuietPrediction() {
    mute_game_sounds(false);
}
