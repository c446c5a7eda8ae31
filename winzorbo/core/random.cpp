/*
 * A single global linear congruential generator whose state also serves as a readable position.
 */
#include "core/random.h"

#include <cstdint>

namespace {
std::uint32_t state = 1;
}

void zorbo_srand(unsigned int seed) {
    state = seed;
}

unsigned int zorbo_rand_position() {
    return state;
}

int zorbo_rand() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fffu);
}
