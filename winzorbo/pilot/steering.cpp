#include "pilot/steering.h"

#include "core/control_bits.h"
#include "playfield/rocket.h"
#include "rocket/direction_tables.h"

#include <algorithm>
#include <cmath>

namespace {
// Off its heading by more than this many steps, a plan that thrusts waits
// until the nose is round (a landed rocket lifts off at once).
constexpr int thrust_within_steps = 4;
// Faster than this, the tail of a plan brakes.
constexpr double brake_speed = 3.0;
} // namespace

int turn_towards(int direction, int heading) {
    int clockwise = (heading - direction + direction_count) % direction_count;
    if (clockwise == 0) {
        return 0;
    }
    return clockwise <= direction_count / 2 ? input_right : input_left;
}

int steps_between(int direction, int heading) {
    int clockwise = (heading - direction + direction_count) % direction_count;
    return std::min(clockwise, direction_count - clockwise);
}

int plan_input(const Rocket& rocket, int heading, ThrustMode mode) {
    int input = turn_towards(rocket.direction, heading);
    int off = steps_between(rocket.direction, heading);
    bool thrust = false;
    if (mode == thrust_on) {
        thrust = off <= thrust_within_steps || rocket.landed == rocket_landed;
    } else if (mode == thrust_hover) {
        // Against gravity while falling, whichever way it points but down.
        thrust = rocket.vy > 0.0 &&
                 steps_between(rocket.direction, direction_down) > thrust_within_steps;
        thrust = thrust || (rocket.landed == rocket_landed && heading != rocket.direction);
    }
    return thrust ? input | input_gas : input;
}

int heading_along(double dx, double dy) {
    constexpr double step = 3.14159265358979323846 / 12.0; // 15 degrees
    int heading = static_cast<int>(std::lround(std::atan2(dx, -dy) / step));
    return (heading % direction_count + direction_count) % direction_count;
}

int heading_to(int x1, int y1, int x2, int y2) {
    return heading_along(static_cast<double>(x2 - x1), static_cast<double>(y2 - y1));
}

int tail_input(const Rocket& rocket, int heading, bool engaging) {
    if (std::hypot(rocket.vx, rocket.vy) > brake_speed) {
        return plan_input(rocket, heading_along(-rocket.vx, -rocket.vy), thrust_on);
    }
    return plan_input(rocket, engaging ? heading : direction_up, thrust_hover);
}
