/*
 * Fades the source bitmap at the target point in from black or out to it, drawing one dimming
 * level per frame. Fade picks TimedFade, which derives each level from elapsed time, or else a
 * fixed number of milliseconds per level taken from m_setting. Both read time from the
 * transition's clock when one is set, otherwise from SteadyClock. A fade in ends with FullCopy,
 * and a fade out that is not stopping ends with the target filled black.
 */
#include "platform/DeviceContext.h"
#include "platform/Drawing.h"
#include "scene/Transition.h"
#include "scene/TransitionFamilies.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

namespace {

class SteadyClock : public FadeClock {
public:
    std::int64_t NowMs() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void SleepUntilMs(std::int64_t due) override {
        const auto wait = due - NowMs();
        // A due time already past returns at once, so a late frame goes on to the next level
        // without waiting.
        if (wait > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        }
    }
};

// The source bitmap at the target point with every colour byte v shown as
// v * level / 256.
void DrawLevel(CTransition& t, int level) {
    const QImage& source = t.m_sourceBitmap;
    const QPoint at(t.X, t.Y);
    t.m_screen->DrawWith(QRect(at, source.size()),
                         [&](QImage& screen) { DrawImageDimmed(screen, at, source, level); });
    if (t.m_observer != nullptr) {
        t.m_observer->OnStepWait();
    }
}

} // namespace

// A timed fade draws one level a frame, the level its time has reached,
// and ends at the end of its time.
void TimedFade(CTransition& t, bool in, FadeClock& clock) {
    constexpr int LEVELS = 256;
    const std::int64_t duration = t.m_durationMs;
    const std::int64_t start = clock.NowMs();
    for (std::int64_t now = start; !t.IsStopping(); now = clock.NowMs()) {
        const std::int64_t elapsed = now - start;
        if (elapsed >= duration) {
            break;
        }
        // The level is the share of the duration gone, in 256ths: 500 ms into 1000 gives 128.
        const auto level =
            static_cast<int>(std::min<std::int64_t>(LEVELS - 1, elapsed * LEVELS / duration));
        DrawLevel(t, in ? level : LEVELS - 1 - level);
        // The start of the next frame, in whole milliseconds rounded up so
        // that the wake-up lies inside it.
        const std::int64_t frame = elapsed * FRAMES_PER_SECOND / 1000 + 1;
        const std::int64_t next = (frame * 1000 + FRAMES_PER_SECOND - 1) / FRAMES_PER_SECOND;
        // Capping at the duration makes the last sleep wake at the end, so the next pass breaks
        // out.
        clock.SleepUntilMs(start + std::min(next, duration));
    }
}

void Fade(CTransition& t, bool in) {
    constexpr int LEVELS = 256;
    // A setting of 500 gives 6 ms a level when fading in, about 1.5 s for all 256. From 1100 up
    // for a fade in, or 1200 up for a fade out, the count is zero or less, and only the final
    // state is drawn.
    const int perLevel = (in ? 11 : 12) - static_cast<int>(t.m_setting) / 100;
    SteadyClock steady;
    FadeClock& clock = t.m_clock != nullptr ? *t.m_clock : steady;
    if (!t.m_sourceBitmap.isNull() && t.IsTimed()) {
        TimedFade(t, in, clock);
    } else if (!t.m_sourceBitmap.isNull() && perLevel > 0) {
        const std::int64_t start = clock.NowMs();
        for (int k = 0; k < LEVELS && !t.IsStopping();) {
            DrawLevel(t, in ? k : LEVELS - 1 - k);
            const std::int64_t next = start + static_cast<std::int64_t>(k + 1) * perLevel;
            const std::int64_t now = clock.NowMs();
            if (now < next) {
                clock.SleepUntilMs(next);
                ++k;
            } else {
                // When behind time, this jumps to the level the clock has reached, always at least
                // one on. At 6 ms a level, 100 ms in resumes at level 16.
                k = static_cast<int>(std::max<std::int64_t>(k + 1, (now - start) / perLevel));
            }
        }
    }
    if (in) {
        t.FullCopy();
    } else if (!t.IsStopping()) {
        t.m_screen->FillSolidRect(QRect(t.X, t.Y, t.w, t.h), qRgb(0, 0, 0));
    }
}
