#pragma once

// The window's scaling, timed on an X server of its own at 3840x2160: a
// full picture drawn each frame and shown, once in Allegro's own 640x480
// window (the peer) and once scaled to the whole screen, sharp and smooth.
// Prints its table, or why it could not measure.
void print_scaling_costs(const char* program);

// The measuring side, in a process of its own started by
// print_scaling_costs with this argument: Allegro goes on X there.
constexpr const char* scaling_child_argument = "--scaling-child";
int run_scaling_child();
