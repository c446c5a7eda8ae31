#include "scene/Transition.h"

#include "platform/DeviceContext.h"
#include "platform/Drawing.h"
#include "scene/Playback.h"

#include <algorithm>
#include <chrono>
#include <utility>

CTransition::CTransition(std::uint32_t effect, const QRect& target, QRgb background,
                         const QImage* icon, const QImage& source, QImage& work)
    : m_effect(effect), m_target(target), m_background(background), m_icon(icon), m_source(source),
      m_work(work) {}

void PrepareWorkBitmap(QImage& work, const QImage& source, const QImage* icon, QRgb background,
                       QPoint sourceOffset) {
    FillImageRect(work, work.rect(), background);
    if (icon != nullptr && !icon->isNull()) {
        QImage over = MakeBitmap(source.size(), background);
        DrawImageBlended(over, QPoint(0, 0), *icon);
        CopyImageRect(work, QPoint(0, 0), over, QRect(sourceOffset, work.size()));
        return;
    }
    CopyImageRect(work, QPoint(0, 0), source, QRect(sourceOffset, work.size()));
}

void CTransition::Run(CDC& screen, CPlayback& playback, CPoint& targetPoint, double setting,
                      QPoint sourceOffset) {
    PrepareWorkBitmap(m_work, m_source, m_icon, m_background, sourceOffset);
    if (sourceOffset.x() != 0) {
        targetPoint.x = 0;
    }
    if (sourceOffset.y() != 0) {
        targetPoint.y = 0;
    }
    m_screen = &screen;
    m_playback = &playback;
    m_setting = setting;
    X = targetPoint.x;
    Y = targetPoint.y;
    w = m_target.width();
    h = m_target.height();
    if (const TransitionEffect effect = EffectFor(m_effect)) {
        if (IsTimed()) {
            RunTimed(effect);
        } else {
            effect(*this);
        }
    }
    m_screen = nullptr;
    m_playback = nullptr;
}

void CTransition::Copy(int dx, int dy, int cw, int ch, CopySource from, int sx, int sy) {
    const QRect wanted(dx, dy, cw, ch);
    if (m_observer != nullptr) {
        m_observer->OnCopy(TransitionCopy{wanted, QPoint(sx, sy), from});
    }
    const QRect inside = wanted.intersected(QRect(0, 0, w, h));
    if (inside.isEmpty() || m_counting || (m_leaveOut && !m_finalCopy) || IsStopping()) {
        return;
    }
    const QImage& image = from == CopySource::Picture ? m_work : m_old;
    const QPoint shift = inside.topLeft() - wanted.topLeft();
    m_screen->BitBlt(QPoint(X, Y) + inside.topLeft(), image,
                     QRect(QPoint(sx, sy) + shift, inside.size()));
}

void CTransition::CoveredCopy(int dx, int dy, int cw, int ch, CopySource from, int sx, int sy) {
    if (m_observer != nullptr) {
        m_observer->OnCopy(TransitionCopy{QRect(dx, dy, cw, ch), QPoint(sx, sy), from});
    }
}

void CTransition::FinalCopy(int dx, int dy, int cw, int ch, CopySource from, int sx, int sy) {
    m_finalCopy = true;
    Copy(dx, dy, cw, ch, from, sx, sy);
    m_finalCopy = false;
}

void CTransition::TakeOldContent() {
    m_old = m_screen->Copy(QRect(X, Y, w, h));
}

bool CTransition::IsStopping() const {
    return m_playback != nullptr && m_playback->IsStopping();
}

void CTransition::StepWait(double setting) {
    if (m_counting) {
        ++m_totalSteps;
        return;
    }
    if (m_observer != nullptr) {
        m_observer->OnStepWait();
    }
    if (IsTimed()) {
        PaceStep();
    } else if (m_playback != nullptr) {
        m_playback->CalibratedWait(setting, 1000.0);
    }
}

std::int64_t CTransition::NowMs() {
    if (m_clock != nullptr) {
        return m_clock->NowMs();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The fades pace their 256 levels by the clock themselves and the morph
// knows its steps; every other effect is first run without drawing to count
// its steps, then for real.
void CTransition::RunTimed(TransitionEffect effect) {
    // The time counts from here: what the count costs is part of the
    // duration, not added to it.
    m_startMs = NowMs();
    if (!IsFade(m_effect) && m_effect != EFFECT_COLOUR_MORPH) {
        m_totalSteps = 0;
        m_counting = true;
        TransitionObserver* observer = std::exchange(m_observer, nullptr);
        effect(*this);
        m_observer = observer;
        m_counting = false;
    }
    m_stepsDone = 0;
    m_mayLeaveOut = StepDrawingOf(m_effect) == StepDrawing::Absolute;
    m_leaveOut = false;
    m_nextCovered = false;
    effect(*this);
    m_leaveOut = false;
}

// Step n of N is due at n/N of the duration. Steps due in a frame that has
// begun are drawn at once; for a later frame the wait is to that frame's
// start, so that many small steps cost one wake-up a frame, and the last
// step, due at the end, is never late by more than the drawing. An effect
// whose steps are absolute, or one that says the next step is covered,
// draws only the last step due in a frame: one that the next step covers
// before the frame is shown is left out, which spares the effects that
// redraw their whole moving area every step from drawing it hundreds of
// times a frame. The last two steps are always drawn,
// and so is whatever the effect draws after them.
void CTransition::PaceStep() {
    ++m_stepsDone;
    m_leaveOut = false;
    const bool effectSaysCovered = std::exchange(m_nextCovered, false);
    const bool nextCovered = m_mayLeaveOut || effectSaysCovered;
    if (m_totalSteps == 0) {
        return;
    }
    const auto dueMs = [&](std::uint64_t step) {
        return m_startMs + static_cast<std::int64_t>(static_cast<double>(m_durationMs) *
                                                     static_cast<double>(step) /
                                                     static_cast<double>(m_totalSteps));
    };
    // Frames counted in whole numbers: frame f starts at the first
    // millisecond at or after f / FRAMES_PER_SECOND seconds, so that a
    // wake-up at its start lies inside it.
    const auto frameOf = [&](std::int64_t at) {
        return (at - m_startMs) * FRAMES_PER_SECOND / 1000;
    };
    const std::int64_t due = dueMs(std::min(m_stepsDone, m_totalSteps));
    std::int64_t now = NowMs();
    if (frameOf(due) > frameOf(now)) {
        const std::int64_t wake =
            m_startMs + (frameOf(due) * 1000 + FRAMES_PER_SECOND - 1) / FRAMES_PER_SECOND;
        if (m_clock != nullptr) {
            m_clock->SleepUntilMs(wake);
        } else if (m_playback != nullptr) {
            m_playback->WaitUntil(
                std::chrono::steady_clock::time_point(std::chrono::milliseconds(wake)));
        }
        now = NowMs();
    }
    // The next step's own pacing will not wait when it is due in the frame
    // under way, so the step after it follows at once.
    const std::uint64_t next = m_stepsDone + 1;
    m_leaveOut = nextCovered && next + 1 < m_totalSteps && frameOf(dueMs(next)) <= frameOf(now);
}
