/*
 * Scales draws of the C library generator into a chosen integer range, and reads two clocks whose
 * values serve as seeds.
 */
#include "scene/RandomRange.h"

#include "platform/CrtRandom.h"

#include <chrono>
#include <cmath>
#include <ctime>

CRandomRange::CRandomRange(std::uint32_t seed) {
    if (seed == 0) {
        seed = static_cast<std::uint32_t>(std::time(nullptr));
    }
    crt_srand(seed);
    // The second seed shifts the first seed up eight bits and fills the low byte from the first
    // draw made under it.
    crt_srand((seed << 8) | (static_cast<std::uint32_t>(crt_rand()) & 0xFF));
}

bool CRandomRange::SetRange(int newLow, int newHigh) {
    if (newLow == 0 && newHigh == 0) {
        newHigh = CRT_RAND_MAX;
    } else if (!(newLow < newHigh)) {
        return false;
    }
    low = newLow;
    high = newHigh;
    // For 0 to 9 the factor is 10 / CRT_RAND_MAX, so a draw of CRT_RAND_MAX gives 10, one past
    // high.
    factor = (static_cast<double>(high) + 1.0 - low) / CRT_RAND_MAX;
    return true;
}

int CRandomRange::Next() {
    return static_cast<int>(std::trunc(crt_rand() * factor)) + low;
}

std::uint32_t TickCount() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps only the low 32 bits, so the count wraps after about 49.7 days.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

std::uint32_t MillisecondOfSecond() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000);
}
