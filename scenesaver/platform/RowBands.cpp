/*
 * Splits a pass over rows into up to four bands sized by pixel count; band 0 runs on the caller's
 * thread and the rest on Qt's global pool, joined by a latch.
 */
#include "platform/RowBands.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <latch>

namespace {
// Below this many pixels in a band, a worker's wake-up costs more than it
// saves.
constexpr long long LEAST_PIXELS_PER_BAND = 256 * 1024;
constexpr int MOST_BANDS = 4;
} // namespace

void ForRowBands(int rows, long long pixelsPerRow,
                 const std::function<void(int first, int end)>& pass) {
    if (rows <= 0) {
        return;
    }
    const long long pixels = static_cast<long long>(rows) * std::max(1LL, pixelsPerRow);
    // Example: 1080 rows of 1920 pixels make 7 bands' worth, capped at 4, so bands start at rows
    // 0, 270, 540 and 810.
    const int bands = static_cast<int>(std::clamp<long long>(
        std::min<long long>(pixels / LEAST_PIXELS_PER_BAND, QThread::idealThreadCount()), 1,
        std::min(MOST_BANDS, rows)));
    if (bands == 1) {
        pass(0, rows);
        return;
    }
    const auto bandStart = [&](int band) {
        return static_cast<int>(static_cast<long long>(rows) * band / bands);
    };
    std::latch done(bands - 1);
    QThreadPool* pool = QThreadPool::globalInstance();
    for (int band = 1; band < bands; ++band) {
        const int first = bandStart(band);
        const int end = bandStart(band + 1);
        pool->start([&pass, &done, first, end] {
            pass(first, end);
            done.count_down();
        });
    }
    pass(0, bandStart(1));
    // Workers hold pass and done by reference, so this wait must come before the function returns.
    done.wait();
}
