#include "scene/PictureOnScreen.h"
#include "platform/DeviceContext.h"
#include "scene/ColorResolve.h"
#include "scene/FreshDraw.h"
#include "scene/PictureItem.h"
#include "scene/Playback.h"
#include "scene/Positions.h"

namespace {
// How many motion paths a show chooses from.
constexpr std::uint32_t PAN_ZOOM_DRAWS = 0x10000;
} // namespace

// The picture's last colour: the block with its colour for this run.
void CPictureOnScreen::TakeColor(CColorSpec& color) {
    const COLORREF resolved = ResolveColor(color);
    m_lastColor.CopyFrom(color);
    m_lastColor.m_color = resolved;
}

void CPictureOnScreen::Place(const CPlacement& placement, CColorSpec& color) {
    m_lastPlacement = placement;
    TakeColor(color);
}

// Keeps the screen under the picture's area at the point for a later hide.
void CPictureOnScreen::KeepBackground(CDC& dc, const CPlacement& placement, CPoint at) {
    m_savedBackground.DeleteObject();
    m_savedAt = QPoint(at.x, at.y);
    m_savedBackground.image = dc.Copy(QRect(m_savedAt, m_picture.GetSize()));
    m_savedBackground.dimension = m_picture.GetSize();
    m_savedPlacement = placement;
}

// A text drawn over the screen at its own place takes what was under it
// along, so that its hide puts that back rather than painting a box of the
// window's colour; so does every picture whose block asks for it.
bool CPictureOnScreen::KeepsWhatIsUnder(const CPlacement& placement) const {
    const bool overScreen = m_picture.IsText() && (!m_picture.m_opaque || placement.m_typewriter);
    const bool ownPlace =
        placement.m_effect != displayTiled && placement.m_effect != displayStretched;
    return placement.m_keepBackground || (overScreen && ownPlace);
}

void CPictureOnScreen::RestoreBackground(CDC& dc) {
    dc.BitBlt(m_savedAt, m_savedBackground.image, m_savedBackground.image.rect());
    m_savedBackground.DeleteObject();
}

void CPictureOnScreen::Typewrite(CDC& dc, CPlayback& playback, std::uint32_t delay) {
    // A delay setting above 2000 means no pause at all, not a wrapped one.
    const std::uint32_t pause = delay < 2000 ? 2000 - delay : 0;
    // Each step draws the text so far over the screen as it was before the
    // first, not over the letters already there, whose soft edges would
    // otherwise thicken with every step.
    m_typing = !m_savedBackground.IsNull();
    for (std::size_t position = 0; !playback.IsStopping(); ++position) {
        if (!ShowNextCharacter(dc, playback, position)) {
            break;
        }
        playback.ChunkedSleep(pause);
    }
    m_typing = false;
}

bool CPictureOnScreen::ChooseMotion(const CPlacement& placement) {
    m_moving = placement.m_motion == motionPanZoom && placement.m_fit == fitScreen &&
               placement.m_motionMs > 0;
    if (m_moving) {
        m_motionPath = ChoosePanZoom(FreshDraw(PAN_ZOOM_DRAWS));
    }
    return m_moving;
}

void CPictureOnScreen::Show(CDC& dc, CPlayback& playback, const CPlacement& placement,
                            CColorSpec& color, const std::function<void()>& onceDrawn) {
    Place(placement, color);
    if (KeepsWhatIsUnder(placement)) {
        KeepBackground(dc, placement, placement.m_start);
    }
    // A picture made ready ahead chose its motion then, and its first frame
    // shows it.
    if (m_readyFrame.isNull()) {
        ChooseMotion(placement);
    }
    if (m_picture.IsText() && placement.m_typewriter) {
        Typewrite(dc, playback, placement.m_typewriterDelay);
    } else {
        Draw(dc, playback);
    }
    if (onceDrawn) {
        onceDrawn();
    }
    if (placement.m_motionMs > 0) {
        Animate(dc, playback, placement.m_motionMs);
    }
}

void CPictureOnScreen::Move(CDC& dc, CPlayback& playback, const CPlacement& placement,
                            CColorSpec& color) {
    CPlacement working = placement;
    m_lastPlacement = working;
    m_backdrop.image = dc.Copy(QRect(QPoint(0, 0), dc.ScreenSize()));
    if (KeepsWhatIsUnder(placement)) {
        KeepBackground(dc, placement, placement.m_end);
    }
    TakeColor(color);
    bool complete = false;
    while (!playback.IsStopping()) {
        MoveStep(dc, playback, working);
        if (complete) {
            break;
        }
        if (Advance(working)) {
            complete = true;
        } else {
            playback.CalibratedWait(working.m_motionSpeed, 100000.0);
        }
        TakeColor(color);
    }
    m_backdrop.DeleteObject();
    if (KeepsWhatIsUnder(placement)) {
        m_savedPlacement = working;
    }
}

void CPictureOnScreen::Hide(CDC& dc, CPlayback& playback) {
    if (!m_shown) {
        return;
    }
    if (KeepsWhatIsUnder(m_lastPlacement) && !m_savedBackground.IsNull()) {
        RestoreBackground(dc);
    } else {
        Erase(dc, playback);
    }
    m_shown = false;
}

void CPictureOnScreen::MoveStep(CDC& dc, CPlayback& playback, const CPlacement& working) {
    const QSize size = m_picture.GetSize();
    const QRect before(QPoint(m_lastPlacement.m_current.x, m_lastPlacement.m_current.y), size);
    const QRect after(QPoint(working.m_current.x, working.m_current.y), size);
    if (!before.intersects(after)) {
        Erase(dc, playback);
        m_lastPlacement = working;
        Draw(dc, playback);
        return;
    }
    // One transfer of the union: the picture never flickers between its old
    // and its new place. The corners that neither covers stay as on screen.
    const QRect both = before.united(after);
    QImage compose = dc.Copy(both);
    const QRect vacated = before.translated(-both.topLeft());
    if ((m_picture.IsText() && !m_picture.m_opaque) || working.m_restoreFromBackdrop) {
        CopyImageRect(compose, vacated.topLeft(), m_backdrop.image, before);
    } else {
        FillImageRect(compose, vacated, ColorRefToRgb(playback.BackgroundColor()));
    }
    m_lastPlacement = working;
    CDC memory(compose, dc.ScreenSize());
    const QRect into = after.translated(-both.topLeft());
    Draw(memory, playback, &into);
    dc.BitBlt(both.topLeft(), compose, compose.rect());
}

bool CPictureOnScreen::ShowNextCharacter(CDC& dc, CPlayback& playback, std::size_t& position) {
    while (position < m_picture.m_text.size() &&
           (m_picture.m_text[position] == '\r' || m_picture.m_text[position] == '\n')) {
        ++position;
    }
    if (position < m_picture.m_text.size()) {
        if (!m_picture.Render(m_picture.m_text.substr(0, position + 1))) {
            return false;
        }
        const bool shown = Draw(dc, playback);
        return shown && position + 1 < m_picture.m_text.size();
    }
    if (m_picture.Render({})) {
        Draw(dc, playback);
    }
    return false;
}
