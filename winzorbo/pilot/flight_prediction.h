#pragma once

struct Rocket;

// One frame of a copy of a rocket flown ahead with the game's own physics:
// this input through turning, thrust, the crash test and the side wrap,
// then the next frame's movement and cell effects (gravity, water, goo,
// conveyors, bumpers, landing and bouncing by the style). Nothing outside
// the copy changes, and the caller mutes the sounds. False when the copy
// crashed into rock.
bool predict_frame(Rocket& copy, int input);

// Mutes the game's sounds while it lives.
class QuietPrediction {
public:
    QuietPrediction();
    ~QuietPrediction();
    QuietPrediction(const QuietPrediction&) = delete;
    QuietPrediction& operator=(const QuietPrediction&) = delete;
};
