#include "platform/DeviceContext.h"
#include "platform/Drawing.h"
#include "scene/PictureItem.h"
#include "scene/PictureOnScreen.h"
#include "scene/Playback.h"
#include "scene/RandomRange.h"
#include "scene/Transition.h"

#include <algorithm>
#include <vector>

namespace {

// Any transition, or one of the set a photo show names.
std::uint32_t DrawRandomEffect(const EffectSet& set) {
    const auto seed = (TickCount() << 16) | MillisecondOfSecond();
    CRandomRange random(seed);
    std::vector<std::uint32_t> members;
    for (std::uint32_t effect = FIRST_EFFECT; effect <= LAST_EFFECT; ++effect) {
        if (HasEffect(set, effect)) {
            members.push_back(effect);
        }
    }
    if (!members.empty()) {
        // The generator's top value lands one past the range, as the classic
        // draw below knows too.
        random.SetRange(0, static_cast<int>(members.size()) - 1);
        const auto drawn = static_cast<std::size_t>(std::max(0, random.Next()));
        return members[std::min(drawn, members.size() - 1)];
    }
    random.SetRange(3, 77);
    int effect = 0;
    do {
        effect = random.Next();
    } while (!IsTransition(static_cast<std::uint32_t>(effect)));
    return static_cast<std::uint32_t>(effect);
}

// The visible part of a picture of the size at the position, in screen
// coordinates, and how many of its columns and rows lie off the top left.
QRect VisiblePart(QPoint position, QSize size, QSize screen, QPoint& offset) {
    offset = QPoint(std::max(0, -position.x()), std::max(0, -position.y()));
    const QRect whole(position, size);
    return whole.intersected(QRect(QPoint(0, 0), screen));
}

} // namespace

// The picture as drawn over the background: icons carry transparency.
QImage CPictureOnScreen::OverBackground(const QImage& picture, const QImage& icon,
                                        QRgb background) {
    if (icon.isNull()) {
        return picture;
    }
    QImage over = MakeBitmap(picture.size(), background);
    DrawImageBlended(over, QPoint(0, 0), icon);
    return over;
}

// What one draw works with, found once for every display mode.
struct CPictureOnScreen::Frame {
    std::uint32_t effect = displayNormal;
    QImage source; // the picture, or the letters over the screen
    QRect target;  // where a transition draws
    QPoint offset; // columns and rows of the picture off the top left
    QPoint origin; // where the picture's top left corner lands
    QSize size;    // the picture's
    QSize screen;  // the screen's
    QRgb background = 0;
    const QImage* icon = nullptr; // an icon's own pixels, drawn over the background
    bool composed = false;        // the source already holds the screen under it
    bool screenSizedWork = false; // a desktop picture, read at this draw
    bool fitted = false;          // the source is a whole screen made for this draw
};

QRgb CPictureOnScreen::BackgroundColor(CPlayback& playback) const {
    const COLORREF colour =
        m_lastColor.m_useScreenColor ? playback.BackgroundColor() : m_lastColor.m_color;
    return ColorRefToRgb(colour);
}

bool CPictureOnScreen::Draw(CDC& dc, CPlayback& playback, const QRect* given) {
    if (m_lastPlacement.m_effect == displayRandomEffect) {
        m_lastPlacement.m_effect = DrawRandomEffect(m_lastPlacement.m_randomEffects);
    }
    Frame frame;
    frame.effect = m_lastPlacement.m_effect;
    frame.screenSizedWork = m_picture.ReloadDesktopSource(playback);
    frame.screen = dc.ScreenSize();
    frame.background = BackgroundColor(playback);
    // A fitted picture made ready ahead is its first frame; any other
    // needs no more pixels than it covers on the screen (a motion's
    // closest part included), and large JPEGs decode scaled.
    const bool madeReady = m_lastPlacement.m_fit == fitScreen &&
                           TakeReadyFrame(frame.screen, frame.background, frame.source);
    if (madeReady) {
        m_picture.CountHeld(playback);
    } else {
        m_picture.HoldPixels(playback, ShownAt(m_lastPlacement, frame.screen));
    }
    frame.size = m_picture.GetSize();
    m_shown = true;
    // Nothing to draw and nothing to divide by.
    if (frame.size.width() <= 0 || frame.size.height() <= 0 ||
        (m_picture.m_bitmap.IsNull() && !madeReady) || frame.screen.isEmpty()) {
        return true;
    }
    frame.icon = m_picture.m_icon.isNull() ? nullptr : &m_picture.m_icon;
    if (m_lastPlacement.m_fit == fitScreen) {
        // The fitted picture is a whole screen, icon and caption drawn in;
        // nothing else holds on to the decoded pixels while it is made.
        if (!madeReady) {
            frame.source = FittedFrame(frame.screen, frame.background, 0.0);
        }
        frame.size = frame.screen;
        frame.icon = nullptr;
        frame.fitted = true;
        m_lastPlacement.m_current = CPoint{0, 0};
    } else {
        frame.source = m_picture.m_bitmap.image;
    }
    const QPoint position(m_lastPlacement.m_current.x, m_lastPlacement.m_current.y);
    const bool clipped =
        given == nullptr && frame.effect > displayStretched && !IsFade(frame.effect);
    frame.target = QRect(QPoint(0, 0), frame.size);
    if (given != nullptr) {
        frame.target = *given;
    } else if (clipped) {
        frame.target = VisiblePart(position, frame.size, frame.screen, frame.offset);
    }
    frame.origin = given != nullptr ? given->topLeft() : position;
    if (m_picture.IsText() && !m_picture.m_opaque) {
        if (frame.effect == displayNormal && !m_typing) {
            dc.DrawBlended(frame.origin, frame.source);
            return true;
        }
        // The letters over the screen as it is (as it was before the first
        // typed letter) make the picture.
        QImage copy = dc.Copy(QRect(QPoint(0, 0), frame.screen));
        if (m_typing) {
            CopyImageRect(copy, m_savedAt, m_savedBackground.image, m_savedBackground.image.rect());
        }
        DrawImageBlended(copy, frame.origin, frame.source);
        if (frame.effect == displayNormal) {
            dc.BitBlt(frame.origin, copy, QRect(frame.origin, frame.size));
            return true;
        }
        const QRect area =
            given != nullptr || clipped ? frame.target : QRect(frame.origin, frame.size);
        frame.source = CopyImageArea(copy, area);
        frame.composed = true;
        frame.offset = QPoint(0, 0);
    }

    if (IsTransition(frame.effect)) {
        DrawTransition(dc, playback, frame);
    } else if (frame.effect == displayNormal) {
        DrawNormal(dc, frame);
    } else if (frame.effect == displayTiled) {
        DrawTiled(dc, frame);
    } else if (frame.effect == displayStretched) {
        DrawStretched(dc, frame);
    }
    return true;
}

void CPictureOnScreen::DrawNormal(CDC& dc, const Frame& frame) {
    // A fitted frame is already the screen as it is to look: a working copy
    // of it would only be one more screen-sized picture.
    if (frame.fitted && frame.target == QRect(QPoint(0, 0), frame.source.size())) {
        dc.BitBlt(frame.origin, frame.source, frame.target);
        return;
    }
    QImage work = MakeBitmap(frame.screenSizedWork ? frame.screen.expandedTo(frame.size)
                                                   : frame.target.size(),
                             frame.background);
    PrepareWorkBitmap(work, frame.source, frame.icon, frame.background, frame.offset);
    dc.BitBlt(frame.origin, work, QRect(QPoint(0, 0), frame.size));
}

void CPictureOnScreen::DrawTiled(CDC& dc, const Frame& frame) {
    QImage work = MakeBitmap(frame.screen, frame.background);
    const QImage picture = frame.icon != nullptr
                               ? OverBackground(frame.source, *frame.icon, frame.background)
                               : frame.source;
    const QSize size = frame.size;
    for (int i = 0; i <= frame.screen.width() / size.width(); ++i) {
        for (int j = 0; j <= frame.screen.height() / size.height(); ++j) {
            CopyImageRect(work, QPoint(i * size.width(), j * size.height()), picture,
                          picture.rect());
        }
    }
    dc.BitBlt(QPoint(0, 0), work, work.rect());
}

void CPictureOnScreen::DrawStretched(CDC& dc, const Frame& frame) {
    QImage work = MakeBitmap(frame.screen, frame.background);
    StretchImage(work, work.rect(),
                 frame.icon != nullptr ? OverBackground(frame.source, *frame.icon, frame.background)
                                       : frame.source);
    dc.BitBlt(QPoint(0, 0), work, work.rect());
}

void CPictureOnScreen::DrawTransition(CDC& dc, CPlayback& playback, const Frame& frame) {
    const QRect& target = frame.target;
    if (target.width() <= 0 || target.height() <= 0) {
        return;
    }
    QImage work =
        MakeBitmap(frame.screenSizedWork ? frame.screen.expandedTo(target.size()) : target.size(),
                   frame.background);
    CTransition transition(frame.effect, target, frame.background, frame.icon, frame.source, work);
    transition.m_durationMs = m_lastPlacement.m_transitionMs;
    if (IsFade(frame.effect)) {
        transition.m_sourceBitmap = frame.source;
    }
    // The speed is stored the other way round from the step setting.
    const double setting = 1100.0 - m_lastPlacement.m_effectSpeed;
    if (frame.composed && !IsFade(frame.effect)) {
        CPoint point{target.x(), target.y()};
        transition.Run(dc, playback, point, setting, QPoint(0, 0));
    } else {
        transition.Run(dc, playback, m_lastPlacement.m_current, setting, frame.offset);
    }
}

void CPictureOnScreen::Erase(CDC& dc, CPlayback& playback) {
    const QRgb background = ColorRefToRgb(playback.BackgroundColor());
    if (m_lastPlacement.m_effect != displayNormal || m_lastPlacement.m_fit == fitScreen) {
        dc.FillSolidRect(QRect(QPoint(0, 0), dc.ScreenSize()), background);
    } else {
        const QPoint at(m_lastPlacement.m_current.x, m_lastPlacement.m_current.y);
        dc.FillSolidRect(QRect(at, m_picture.GetSize()), background);
    }
    m_shown = false;
}
