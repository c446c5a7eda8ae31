/*
 * Both players' rockets, and the flag that their shown figures changed.
 */
#include "playfield/rocket.h"

Rocket rockets[2];
bool rocket_status_changed = false;
