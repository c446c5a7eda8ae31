#pragma once

#include "scene/SceneValues.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>

class CDC;
class CPlayback;

enum class CopySource { Picture, OldContent };

// One block transfer an effect asked for, in target-rectangle coordinates,
// before it is cut to the rectangle.
struct TransitionCopy {
    QRect dest;
    QPoint from;
    CopySource source = CopySource::Picture;
    bool operator==(const TransitionCopy&) const = default;
};

// Watches an effect at work: every copy it asks for and every step wait.
class TransitionObserver {
public:
    virtual ~TransitionObserver() = default;
    virtual void OnCopy(const TransitionCopy& copy) = 0;
    virtual void OnStepWait() = 0;
};

// The time the fades and the timed transitions pace themselves by, in
// milliseconds.
class FadeClock {
public:
    virtual ~FadeClock() = default;
    virtual std::int64_t NowMs() = 0;
    virtual void SleepUntilMs(std::int64_t due) = 0;
};

class CTransition;
// What one effect draws. Null for ids that draw nothing.
using TransitionEffect = void (*)(CTransition& transition);

// How an effect's steps build the picture up, which decides whether a timed
// run may leave steps out.
enum class StepDrawing {
    // Each step adds pixels to what the steps before it drew: leaving one out
    // would leave its pixels out of the picture, so every step is drawn,
    // unless the effect says of a step that the one after it covers it
    // (NextStepCovered).
    Cumulative,
    // Each step but the last redraws everything the steps before it drew,
    // so the screen after step k is the same whether steps 1 to k-1 were
    // drawn or not: a timed run draws only the last step due in each frame.
    // The last step may finish the picture from the one before it (the
    // halves overshoot by a line), so both are always drawn.
    Absolute,
};

// Builds a picture up on screen step by step with one transition effect. One
// object per show; the effects read what they need from it.
class CTransition {
public:
    CTransition(std::uint32_t effect, const QRect& target, QRgb background, const QImage* icon,
                const QImage& source, QImage& work);

    // Runs the effect with the step setting a (1100 - effect speed) at the
    // target point. A source offset moves the target point to 0 on that axis,
    // in the caller's point too.
    void Run(CDC& screen, CPlayback& playback, CPoint& targetPoint, double setting,
             QPoint sourceOffset);

    // True once the saver is stopping: from then on nothing more is drawn.
    bool IsStopping() const;

    // The pause between two steps of an effect. A timed transition waits
    // instead until its step is due; see PaceStep.
    void StepWait() { StepWait(m_setting); }
    void StepWait(double setting);
    // For effects that know their number of steps before they start; the
    // others are counted by a run that draws nothing.
    void ExpectSteps(std::uint64_t steps) { m_totalSteps = steps; }
    bool IsTimed() const { return m_durationMs > 0; }
    // The run that counts the steps draws nothing: an effect with millions
    // of copies may skip them and only wait.
    bool IsCounting() const { return m_counting; }

    // Copies cw by ch pixels from (sx, sy) of the picture or the old content
    // to (dx, dy) of the target rectangle. Only the part inside the rectangle
    // is drawn, so rows that start left of or above it stay safe. Once the
    // saver is stopping nothing is drawn: the effect runs out at once instead
    // of holding up the exit (a full-screen diagonal band makes millions of
    // copies).
    void Copy(int dx, int dy, int cw, int ch, CopySource from, int sx, int sy);
    // A copy that a later copy of the same step covers before the step's
    // wait: it is accounted for like any other, but never drawn.
    void CoveredCopy(int dx, int dy, int cw, int ch, CopySource from, int sx, int sy);
    // A copy that no later step draws over: drawn even in a step that a timed
    // run leaves out.
    void FinalCopy(int dx, int dy, int cw, int ch, CopySource from, int sx, int sy);
    // For an effect whose steps add up but some of which redraw all the step
    // before them drew (pushes within one strip, a growing staircase whose
    // finished strips are final copies): said before a wait, the step after
    // the wait is covered by the one after it, so that a timed run may leave
    // it out as it does the steps of an absolute effect.
    void NextStepCovered(bool covered) { m_nextCovered = covered; }
    // The whole picture in place, what most effects end with.
    void FullCopy() { Copy(0, 0, w, h, CopySource::Picture, 0, 0); }
    // Keeps what the screen shows under the target rectangle now, for the
    // effects that move the old content out.
    void TakeOldContent();

    std::uint32_t m_effect;
    QRect m_target;
    QRgb m_background;
    const QImage* m_icon; // icons only
    const QImage& m_source;
    QImage& m_work;
    QImage m_sourceBitmap; // for the fades
    QImage m_old;          // the old content, for the effects that use it
    TransitionObserver* m_observer = nullptr;
    FadeClock* m_clock = nullptr; // null: the steady clock
    // 0: each step waits by the setting; otherwise the whole effect lasts
    // this long, its steps spread evenly over the time and drawn together
    // frame by frame.
    std::uint32_t m_durationMs = 0;

    // Valid while Run() is running.
    CDC* m_screen = nullptr;
    CPlayback* m_playback = nullptr;
    double m_setting = 0;
    int X = 0;
    int Y = 0;
    int w = 0;
    int h = 0;

private:
    void RunTimed(TransitionEffect effect);
    void PaceStep();
    std::int64_t NowMs();

    bool m_counting = false; // the counting run draws and waits for nothing
    std::uint64_t m_totalSteps = 0;
    std::uint64_t m_stepsDone = 0;
    std::int64_t m_startMs = 0;
    bool m_mayLeaveOut = false; // a timed run of an effect whose steps are absolute
    bool m_leaveOut = false;    // the step under way is covered before the frame shows
    bool m_nextCovered = false; // the effect says the next step is covered by its successor
    bool m_finalCopy = false;   // the copy under way is drawn even in a step left out
};

// Fills the work bitmap with the background and copies the picture onto it
// from the source offset; icons are first drawn over the background.
void PrepareWorkBitmap(QImage& work, const QImage& source, const QImage* icon, QRgb background,
                       QPoint sourceOffset);

TransitionEffect EffectFor(std::uint32_t id);
// Cumulative for ids that draw nothing.
StepDrawing StepDrawingOf(std::uint32_t id);

inline constexpr std::uint32_t FIRST_EFFECT = 4;
inline constexpr std::uint32_t LAST_EFFECT = 76;

// The two fades work on the whole picture and place it themselves; every
// other effect is clipped to the screen.
inline constexpr std::uint32_t EFFECT_FADE_IN = 4;
inline constexpr std::uint32_t EFFECT_FADE_OUT = 65;
// Steps every colour value one level toward the picture's.
inline constexpr std::uint32_t EFFECT_COLOUR_MORPH = 66;

// The frame rate timed transitions and motion are drawn at.
inline constexpr int FRAMES_PER_SECOND = 60;

inline constexpr bool IsTransition(std::uint32_t effect) {
    return effect >= FIRST_EFFECT && effect <= LAST_EFFECT;
}
inline constexpr bool IsFade(std::uint32_t effect) {
    return effect == EFFECT_FADE_IN || effect == EFFECT_FADE_OUT;
}
