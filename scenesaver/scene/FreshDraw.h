#pragma once

#include <cstdint>

// A draw from 0 to bound - 1 for what differs from show to show (the
// direction of a motion, a shuffled order); not the C library's generator,
// whose sequence the classic scene items depend on. 0 for a bound of 0.
std::uint32_t FreshDraw(std::uint32_t bound);
