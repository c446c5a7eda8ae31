#pragma once

#include "playfield/game_kind.h"

struct MatchState {
    GameKind kind = game_shooting;
    int target = 3;
    int totals[2] = {0, 0}; // the caller's running totals before this match
    bool first_pass = true;
    bool over = false;
};

extern MatchState match;

// When true the match runs without a screen to wait on: no timer, no waits,
// no message boxes (replays, benchmarks, tests).
extern bool headless_match;
