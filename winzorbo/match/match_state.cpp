#include "match/match_state.h"

// The one match state and headless flag shared by match code.
MatchState match;
bool headless_match = false;
