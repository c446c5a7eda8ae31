#pragma once

struct Rocket;

// The steps a match takes inside a rocket's frame that are not the rocket's
// own. A copy flown ahead by the computer pilot fires nothing and carries no
// flag; only its crash test counts.
class RocketFrameSteps {
public:
    RocketFrameSteps() = default;
    RocketFrameSteps(const RocketFrameSteps&) = delete;
    RocketFrameSteps& operator=(const RocketFrameSteps&) = delete;
    virtual ~RocketFrameSteps() = default;

    // After the turn and before the thrust: a shot leaves along the nose as
    // it is after this frame's turn.
    virtual void fire(Rocket&) {}
    // After the thrust and before the crash test.
    virtual void place_flags(Rocket&) {}
    // True when the rocket has crashed into rock.
    virtual bool crash_test(Rocket&) = 0;
};

// A rocket's own part of a frame once its input bits are set: the turn, the
// thrust, the crash test and the side wrap, with the match's steps between
// them. False when it crashed.
bool steer_rocket(Rocket& rocket, RocketFrameSteps& steps);

// The start of the next frame up to the controls: movement through the
// medium, then what the cell does to the rocket. The match moves both
// rockets before either meets its cell (the flag rules sit between), so it
// calls the two parts itself; a copy flown ahead runs them together.
void settle_rocket(Rocket& rocket, bool touch_actors);
