/*
 * Turns a calibrated animation wait into a poll count and a duration, and sleeps in slices so a
 * stop ends a sleep quickly; the sleep and the stop test come in as callbacks.
 */
#include "scene/Timing.h"

#include <cmath>

std::uint32_t CalibratedPollCount(double setting, double scale, std::uint32_t count) {
    if (scale == 0.0) {
        return 0;
    }
    const double polls = std::trunc((1.0 - setting / scale) * count * scale * 0.00001);
    // Catches zero, negative and NaN results alike.
    if (!(polls > 0.0)) {
        return 0;
    }
    if (polls >= 4294967295.0) {
        return 0xFFFFFFFFu;
    }
    return static_cast<std::uint32_t>(polls);
}

std::chrono::nanoseconds CalibratedWaitTime(double setting, double scale, std::uint32_t count) {
    const std::uint32_t polls = CalibratedPollCount(setting, scale, count);
    if (count == 0 || polls == 0) {
        return std::chrono::nanoseconds(0);
    }
    // Example: count 1000000, setting 500, scale 1000 gives 5000 polls, so 0.005 s.
    const double seconds = static_cast<double>(polls) / count;
    return std::chrono::nanoseconds(static_cast<std::int64_t>(seconds * 1e9));
}

void SleepInChunks(std::uint32_t milliseconds,
                   const std::function<bool(std::chrono::milliseconds)>& sleepChunk,
                   const std::function<bool()>& isStopping) {
    constexpr std::uint32_t chunk = 100;
    for (std::uint32_t done = 0; done < milliseconds / chunk; ++done) {
        if (isStopping() || sleepChunk(std::chrono::milliseconds(chunk))) {
            return;
        }
    }
    // Example: 250 ms sleeps 100, 100, then 50.
    if (milliseconds % chunk != 0 && !isStopping()) {
        sleepChunk(std::chrono::milliseconds(milliseconds % chunk));
    }
}
