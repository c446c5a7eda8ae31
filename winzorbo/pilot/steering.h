#pragma once

struct Rocket;

// How a plan thrusts: never, toward its heading, or only against a fall.
enum ThrustMode { thrust_off, thrust_on, thrust_hover, thrust_mode_count };

// The turn bit (or none) that brings the nose round to heading the short way.
int turn_towards(int direction, int heading);

// Direction steps between two directions, the short way.
int steps_between(int direction, int heading);

// The input a plan gives in a frame: turn toward its heading, and thrust by
// its mode. A landed rocket cannot turn; it lifts off first.
int plan_input(const Rocket& rocket, int heading, ThrustMode mode);

// Past the part of a plan it committed to, a rocket holds itself: going
// fast, it turns its tail into its course and brakes; slower, it hovers,
// upright on its way, nose on the plan's heading in a fight.
int tail_input(const Rocket& rocket, int heading, bool engaging);

// The direction step nearest the way (dx, dy) on the screen, y downward.
int heading_along(double dx, double dy);

// The direction step nearest the line from (x1, y1) to (x2, y2).
int heading_to(int x1, int y1, int x2, int y2);
