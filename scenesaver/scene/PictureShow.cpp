#include "platform/DeviceContext.h"
#include "platform/Drawing.h"
#include "scene/PictureItem.h"
#include "scene/Playback.h"
#include "scene/RandomRange.h"
#include "scene/Transition.h"

#include <algorithm>

namespace {

std::uint32_t DrawRandomEffect() {
    const auto seed = (TickCount() << 16) | MillisecondOfSecond();
    CRandomRange random(seed);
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

// The picture as drawn over the background: icons carry transparency.
QImage Opaque(const QImage& picture, const QImage& icon, QRgb background) {
    if (icon.isNull()) {
        return picture;
    }
    QImage over = MakeBitmap(picture.size(), background);
    DrawImageBlended(over, QPoint(0, 0), icon);
    return over;
}

} // namespace

// What one draw works with, found once for every display mode.
struct CPictureItem::Frame {
    std::uint32_t effect = displayNormal;
    QImage source; // the picture, or the letters over the screen
    QRect target;  // where a transition draws
    QPoint offset; // columns and rows of the picture off the top left
    QPoint origin; // where the picture's top left corner lands
    QSize size;    // the picture's
    QSize screen;  // the screen's
    QRgb background = 0;
    bool composed = false;        // the source already holds the screen under it
    bool screenSizedWork = false; // a desktop picture, read at this draw
};

QRgb CPictureItem::BackgroundColor(CPlayback& playback) const {
    const COLORREF colour =
        m_lastColor.m_useScreenColor ? playback.BackgroundColor() : m_lastColor.m_color;
    return ColorRefToRgb(colour);
}

// The desktop snapshot and the wallpaper are files the saver wrote at start;
// they are read at the first show and kept from then on.
bool CPictureItem::ReloadDesktopSource(CPlayback& playback) {
    if (m_source != sourceDesktop && m_source != sourceWallpaper) {
        return false;
    }
    const DesktopPictures& files = playback.GetDesktopPictures();
    LoadPictureFile(m_source == sourceDesktop ? files.desktop : files.wallpaper);
    m_source = sourceEmbedded;
    m_pixelsOnDemand = false; // the file's pixels, kept from now on
    return true;
}

bool CPictureItem::Draw(CDC& dc, CPlayback& playback, const QRect* given) {
    if (m_lastPlacement.m_effect == displayRandomEffect) {
        m_lastPlacement.m_effect = DrawRandomEffect();
    }
    Frame frame;
    frame.effect = m_lastPlacement.m_effect;
    frame.screenSizedWork = ReloadDesktopSource(playback);
    HoldPixels(playback); // without them nothing is drawn below
    frame.size = GetSize();
    frame.screen = dc.ScreenSize();
    m_shown = true;
    // Nothing to draw and nothing to divide by.
    if (frame.size.width() <= 0 || frame.size.height() <= 0 || m_bitmap.IsNull() ||
        frame.screen.isEmpty()) {
        return true;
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
    frame.source = m_bitmap.image;
    if (IsText() && !m_opaque) {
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
    frame.background = BackgroundColor(playback);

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

void CPictureItem::DrawNormal(CDC& dc, const Frame& frame) {
    QImage work = MakeBitmap(frame.screenSizedWork ? frame.screen.expandedTo(frame.size)
                                                   : frame.target.size(),
                             frame.background);
    PrepareWorkBitmap(work, frame.source, m_icon.isNull() ? nullptr : &m_icon, frame.background,
                      frame.offset);
    dc.BitBlt(frame.origin, work, QRect(QPoint(0, 0), frame.size));
}

void CPictureItem::DrawTiled(CDC& dc, const Frame& frame) {
    QImage work = MakeBitmap(frame.screen, frame.background);
    const QImage picture = Opaque(frame.source, m_icon, frame.background);
    const QSize size = frame.size;
    for (int i = 0; i <= frame.screen.width() / size.width(); ++i) {
        for (int j = 0; j <= frame.screen.height() / size.height(); ++j) {
            CopyImageRect(work, QPoint(i * size.width(), j * size.height()), picture,
                          picture.rect());
        }
    }
    dc.BitBlt(QPoint(0, 0), work, work.rect());
}

void CPictureItem::DrawStretched(CDC& dc, const Frame& frame) {
    QImage work = MakeBitmap(frame.screen, frame.background);
    StretchImage(work, work.rect(), Opaque(frame.source, m_icon, frame.background));
    dc.BitBlt(QPoint(0, 0), work, work.rect());
}

void CPictureItem::DrawTransition(CDC& dc, CPlayback& playback, const Frame& frame) {
    const QRect& target = frame.target;
    if (target.width() <= 0 || target.height() <= 0) {
        return;
    }
    QImage work =
        MakeBitmap(frame.screenSizedWork ? frame.screen.expandedTo(target.size()) : target.size(),
                   frame.background);
    CTransition transition(frame.effect, target, frame.background,
                           m_icon.isNull() ? nullptr : &m_icon, frame.source, work);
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

void CPictureItem::Erase(CDC& dc, CPlayback& playback) {
    const QRgb background = ColorRefToRgb(playback.BackgroundColor());
    if (m_lastPlacement.m_effect != displayNormal) {
        dc.FillSolidRect(QRect(QPoint(0, 0), dc.ScreenSize()), background);
    } else {
        const QPoint at(m_lastPlacement.m_current.x, m_lastPlacement.m_current.y);
        dc.FillSolidRect(QRect(at, GetSize()), background);
    }
    m_shown = false;
}

void CPictureItem::MoveStep(CDC& dc, CPlayback& playback, const CPlacement& working) {
    const QSize size = GetSize();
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
    if ((IsText() && !m_opaque) || working.m_restoreFromBackdrop) {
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
