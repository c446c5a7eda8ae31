/*
 * Each thread seeds one generator of its own once, from random_device.
 */
#include "scene/FreshDraw.h"

#include <random>

std::uint32_t FreshDraw(std::uint32_t bound) {
    thread_local std::mt19937 generator{std::random_device{}()};
    return bound == 0 ? 0 : std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(generator);
}
