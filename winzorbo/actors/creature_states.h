#pragma once

#include "playfield/actor_state_ids.h"

// The runs of rows a creature's behaviour treats alike.
constexpr bool swimming_left(int state) {
    return state >= state_swimming_left_0 && state <= state_swimming_left_3;
}
constexpr bool swimming_right(int state) {
    return state >= state_swimming_right_0 && state <= state_swimming_right_3;
}
