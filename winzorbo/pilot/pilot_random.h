#pragma once

#include <cstdint>

// A pilot's own sequence, apart from the game's, so that a match flown by
// pilots and the same match replayed from their recorded bits are one match.
struct PilotRandom {
    std::uint32_t state = 1;
    std::uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    // From -n to n.
    int spread(int n) { return n > 0 ? below(2 * n + 1) - n : 0; }
};
