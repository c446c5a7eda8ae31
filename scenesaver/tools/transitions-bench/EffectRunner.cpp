/*
 * Runs one transition effect against an off-screen window so its drawing can be recorded or timed.
 * EffectRunner holds a patterned picture, a differently patterned old screen, a Window whose
 * screen buffer presents nowhere, and a thread object built over that window. Each public run
 * first restores the old content with ResetScreen, then RunEffect builds a CTransition with a
 * given clock and observer. Record logs copies under PunctualClock, Time measures the bare drawing
 * time under PunctualClock, and Timed runs in real time under CountingClock to count its sleeps.
 */
#include "EffectRunner.h"

#include "platform/DeviceContext.h"
#include "platform/Drawing.h"
#include "scene/Transition.h"

#include <chrono>
#include <optional>
#include <thread>

namespace {

// A picture with something different in every pixel, so that no copy can be
// skipped as a repeat of its neighbour.
QImage Pattern(QSize size, int seed) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // For example, at seed 0 pixel (10, 100) gets red 10, green 300 % 256 = 44 and blue 10
            // ^ 100 = 110.
            row[x] = qRgb((x + seed) % 256, (y * 3 + seed) % 256, (x ^ y) % 256);
        }
    }
    return image;
}

// Time as the fades see it: it only moves when they sleep, so every level is
// drawn and none is skipped.
class PunctualClock : public FadeClock {
public:
    std::int64_t NowMs() override { return now; }
    // Sleeping jumps the time straight to due, never backwards, so no real waiting happens and a
    // run takes only its drawing time.
    void SleepUntilMs(std::int64_t due) override { now = std::max(now, due); }

private:
    std::int64_t now = 0;
};

// The steady clock, counting the wake-ups of a timed effect.
class CountingClock : public FadeClock {
public:
    std::int64_t NowMs() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    // due is read as milliseconds since the steady clock's epoch, the same scale that NowMs
    // returns.
    void SleepUntilMs(std::int64_t due) override {
        ++wakes;
        std::this_thread::sleep_until(
            std::chrono::steady_clock::time_point(std::chrono::milliseconds(due)));
    }
    std::uint64_t wakes = 0;
};

// The fades draw whole frames from the picture; the colour morph draws each
// of its frames from a buffer of red, green and blue bytes.
std::optional<ScreenCopy::Source> WholeFrames(std::uint32_t effect) {
    // Any other effect gets nullopt, which makes DrawingLog log no whole frames for it.
    if (effect == 4 || effect == 65) {
        return ScreenCopy::Picture;
    }
    if (effect == 66) {
        return ScreenCopy::Picture24;
    }
    return std::nullopt;
}

// Logs each copy as it reaches the screen, and counts whole frames.
class DrawingLog : public TransitionObserver {
public:
    DrawingLog(EffectDrawing& drawing, QRect target, std::optional<ScreenCopy::Source> wholeFrames)
        : drawing(drawing), target(target), wholeFrames(wholeFrames) {}

    void OnCopy(const TransitionCopy& copy) override {
        // Copies are clipped to the target's size. For example, with a 640x480 target, a 100x50
        // copy to (-10, 0) keeps 90x50 at (0, 0), and its source rectangle moves right by the same
        // shift of 10.
        const QRect inside = copy.dest.intersected(QRect(QPoint(0, 0), target.size()));
        if (inside.isEmpty()) {
            return;
        }
        const QPoint shift = inside.topLeft() - copy.dest.topLeft();
        drawing.copies.push_back(
            {target.topLeft() + inside.topLeft(), QRect(copy.from + shift, inside.size()),
             copy.source == CopySource::OldContent ? ScreenCopy::OldContent : ScreenCopy::Picture});
        // Counts four bytes per copied pixel, widened to 64 bits before multiplying so the running
        // total does not overflow.
        drawing.bytes += static_cast<std::uint64_t>(inside.width()) *
                         static_cast<std::uint64_t>(inside.height()) * sizeof(QRgb);
    }
    // Called when the effect waits between steps; for whole-frame effects, each wait is logged as
    // one copy of the full target.
    void OnStepWait() override {
        if (!wholeFrames) {
            return;
        }
        ++drawing.frames;
        drawing.copies.push_back(
            {target.topLeft(), QRect(QPoint(0, 0), target.size()), *wholeFrames});
        drawing.bytes += static_cast<std::uint64_t>(target.width()) *
                         static_cast<std::uint64_t>(target.height()) * sizeof(QRgb);
    }

private:
    EffectDrawing& drawing;
    QRect target;
    std::optional<ScreenCopy::Source> wholeFrames;
};

} // namespace

class EffectRunner::Window : public CSceneWindow {
public:
    // Black at the requested size, with a presenter that does nothing, so all drawing stays in
    // memory.
    explicit Window(QSize size) {
        screen.Resize(size, qRgb(0, 0, 0));
        screen.SetPresenter([] {});
    }
    CScreenBuffer& Screen() override { return screen; }
    void SetBackgroundColor(std::uint32_t, std::uint32_t) override {}
    std::uint32_t BackgroundColor() const override { return 0; }
    bool IsMuted() const override { return true; }
    void SetLink(const std::string&, std::int32_t) override {}
    void ClearLink() override {}

    CScreenBuffer screen;
};

// Seeds 0 and 101 make the picture and the old content differ in red and green at every pixel.
EffectRunner::EffectRunner(QSize screenSize)
    : picture(Pattern(screenSize, 0)), oldContent(Pattern(screenSize, 101)),
      window(std::make_unique<Window>(screenSize)),
      thread(window.get(), &scene, &calibrationCount, false) {}

EffectRunner::~EffectRunner() = default;

void EffectRunner::ResetScreen() {
    {
        // The buffer is written under its lock; TakeDirty afterwards clears the area the reset
        // marked, so the effect starts with nothing pending.
        auto lock = window->screen.Lock();
        CopyImageRect(window->screen.Image(), QPoint(0, 0), oldContent, oldContent.rect());
    }
    window->screen.TakeDirty();
}

void EffectRunner::RunEffect(std::uint32_t effect, TransitionObserver* observer, FadeClock& clock,
                             std::uint32_t durationMs) {
    QImage work = MakeBitmap(picture.size(), qRgb(0, 0, 0));
    CTransition transition(effect, Target(), qRgb(0, 0, 0), nullptr, picture, work);
    // Effects 4 and 65 also get the picture as m_sourceBitmap; these are the same two effects that
    // WholeFrames logs as Picture.
    if (effect == 4 || effect == 65) {
        transition.m_sourceBitmap = picture;
    }
    transition.m_clock = &clock;
    transition.m_observer = observer;
    transition.m_durationMs = durationMs;
    CDC dc(window->screen);
    CPoint point{0, 0};
    // Effect speed 100, as fast as a scene can ask for.
    transition.Run(dc, thread, point, 1100.0 - 100.0, QPoint(0, 0));
}

EffectDrawing EffectRunner::Record(std::uint32_t effect) {
    EffectDrawing drawing;
    DrawingLog log(drawing, Target(), WholeFrames(effect));
    ResetScreen();
    PunctualClock clock;
    // durationMs is left out here, so RunEffect's default value applies.
    RunEffect(effect, &log, clock);
    return drawing;
}

double EffectRunner::Time(std::uint32_t effect) {
    ResetScreen();
    PunctualClock clock;
    const auto start = std::chrono::steady_clock::now();
    RunEffect(effect, nullptr, clock);
    // This is the wall time of the run alone, since no PunctualClock sleep really waits.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

TimedEffect EffectRunner::Timed(std::uint32_t effect, std::uint32_t durationMs) {
    ResetScreen();
    CountingClock clock;
    const auto start = std::chrono::steady_clock::now();
    // Real sleeps make the elapsed time follow durationMs, and wakes tells how many times the
    // effect waited.
    RunEffect(effect, nullptr, clock, durationMs);
    return TimedEffect{
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
        clock.wakes};
}
