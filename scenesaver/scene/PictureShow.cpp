#include "platform/DeviceContext.h"
#include "platform/Drawing.h"
#include "platform/MotionFrames.h"
#include "platform/PhotoDrawing.h"
#include "scene/PictureItem.h"
#include "scene/Playback.h"
#include "scene/RandomRange.h"
#include "scene/Transition.h"

#include <algorithm>
#include <chrono>
#include <cmath>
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

QRect FitInside(QSize picture, QSize screen) {
    if (picture.isEmpty() || screen.isEmpty()) {
        return {};
    }
    const double scale = std::min(static_cast<double>(screen.width()) / picture.width(),
                                  static_cast<double>(screen.height()) / picture.height());
    const QSize size(std::max(1, static_cast<int>(std::lround(picture.width() * scale))),
                     std::max(1, static_cast<int>(std::lround(picture.height() * scale))));
    return QRect(QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2),
                 size);
}

// The whole picture at the size its closest view fills the screen area
// with, scaled once with a good filter: every frame of the motion is a
// slight shrink of a part of it, never of the decoded picture, which may be
// twice the screen's size.
void CPictureItem::PrepareMotionCopy(QSize screen, QRgb background) {
    const QImage picture = Opaque(m_bitmap.image, m_icon, background);
    m_motionArea = FitInside(picture.size(), screen);
    const QSize size(static_cast<int>(std::ceil(m_motionArea.width() * PAN_ZOOM_FACTOR)),
                     static_cast<int>(std::ceil(m_motionArea.height() * PAN_ZOOM_FACTOR)));
    if (m_motionCopy.size() != size) {
        m_motionCopy = ScaledSmoothly(picture, size);
    }
}

namespace {
// The part of a picture of the size that a view (in fractions) shows.
SourceArea InPixels(const SourceArea& part, QSize size) {
    const double width = size.width();
    const double height = size.height();
    return SourceArea{part.x * width, part.y * height, part.width * width, part.height * height};
}

// How far (in screen pixels) some edge of the view moved between two views
// of the source shown in an area.
double MovedPixels(const SourceArea& from, const SourceArea& to, const QRect& area) {
    if (from.width <= 0 || to.width <= 0) {
        return area.width();
    }
    const double scale = area.width() / to.width;
    return scale *
           std::max({std::abs(to.x - from.x), std::abs(to.x + to.width - from.x - from.width),
                     std::abs(to.y - from.y), std::abs(to.y + to.height - from.y - from.height)});
}
} // namespace

QImage CPictureItem::FittedFrame(QSize screen, QRgb background, double progress) {
    if (m_moving) {
        PrepareMotionCopy(screen, background);
        // Every frame of the motion comes from the copy, so decoded pixels
        // go before the screen-sized frame is made: a photo show holds one
        // picture of the photo at a time, not three.
        if (m_pixelsOnDemand) {
            m_bitmap.image = QImage();
        }
        QImage frame = MakeBitmap(screen, background);
        DrawScaledArea(frame, m_motionArea, m_motionCopy,
                       InPixels(PanZoomAt(m_motionPath, progress), m_motionCopy.size()));
        DrawCaption(frame, m_motionArea, m_caption);
        return frame;
    }
    QImage frame = MakeBitmap(screen, background);
    const QImage picture = Opaque(m_bitmap.image, m_icon, background);
    const QRect area = FitInside(picture.size(), screen);
    DrawScaledArea(frame, area, picture,
                   SourceArea{0, 0, 1.0 * picture.width(), 1.0 * picture.height()});
    DrawCaption(frame, area, m_caption);
    return frame;
}

void CPictureItem::Animate(CDC& dc, CPlayback& playback, std::uint32_t milliseconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto length = std::chrono::milliseconds(milliseconds);
    if (!m_moving || m_motionCopy.isNull()) {
        playback.WaitUntil(start + length);
        return;
    }
    // Each frame shrinks the moving part of the working copy onto the
    // screen, with the caption drawn once beforehand laid over it. Where the
    // X server scales, a frame is cheap: frames come at the display's rate
    // and show every fraction of a pixel the view moved, as the filter
    // blends it. Where this process scales, frames come at the slow
    // motion's own rate, and a frame that would look the same as the last
    // (no edge moved by half a pixel) is not drawn at all.
    const QRect area = m_motionArea;
    CMotionFrames frames(dc, m_motionCopy, CaptionOverlay(area.size(), m_caption), area);
    const double rate = frames.ServerScaled()
                            ? std::clamp(frames.DisplayRate(), double{MOTION_FRAMES_PER_SECOND},
                                         double{FASTEST_MOTION_FRAMES_PER_SECOND})
                            : MOTION_FRAMES_PER_SECOND;
    const double visible = frames.ServerScaled() ? FILTERED_MOVE_PIXELS : WHOLE_MOVE_PIXELS;
    SourceArea shown = InPixels(PanZoomAt(m_motionPath, 0.0), m_motionCopy.size());
    const auto frameTime = std::chrono::nanoseconds(std::llround(1e9 / rate));
    for (;;) {
        // The next frame after now: a late frame is skipped, not queued.
        const auto elapsed = Clock::now() - start;
        const auto next = start + (elapsed / frameTime + 1) * frameTime;
        if (playback.WaitUntil(std::min(next, start + length))) {
            break;
        }
        const double progress = std::chrono::duration<double>(Clock::now() - start) /
                                std::chrono::duration<double>(length);
        const SourceArea part = InPixels(PanZoomAt(m_motionPath, progress), m_motionCopy.size());
        if (MovedPixels(shown, part, area) >= visible) {
            frames.Draw(part);
            shown = part;
        }
        if (progress >= 1.0) {
            break;
        }
    }
    frames.Settle(shown);
    m_motionCopy = QImage();
}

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
    const QImage* icon = nullptr; // an icon's own pixels, drawn over the background
    bool composed = false;        // the source already holds the screen under it
    bool screenSizedWork = false; // a desktop picture, read at this draw
    bool fitted = false;          // the source is a whole screen made for this draw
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
        m_lastPlacement.m_effect = DrawRandomEffect(m_lastPlacement.m_randomEffects);
    }
    Frame frame;
    frame.effect = m_lastPlacement.m_effect;
    frame.screenSizedWork = ReloadDesktopSource(playback);
    // A fitted picture needs no more pixels than it covers on the screen
    // (a motion's closest part included); large JPEGs decode scaled.
    const QSize shownAt =
        m_lastPlacement.m_fit == fitScreen
            ? FitInside(m_storedSize, dc.ScreenSize()).size() *
                  (m_lastPlacement.m_motion == motionPanZoom ? PAN_ZOOM_FACTOR : 1.0)
            : QSize();
    HoldPixels(playback, shownAt); // without them nothing is drawn below
    frame.size = GetSize();
    frame.screen = dc.ScreenSize();
    m_shown = true;
    // Nothing to draw and nothing to divide by.
    if (frame.size.width() <= 0 || frame.size.height() <= 0 || m_bitmap.IsNull() ||
        frame.screen.isEmpty()) {
        return true;
    }
    frame.background = BackgroundColor(playback);
    frame.icon = m_icon.isNull() ? nullptr : &m_icon;
    if (m_lastPlacement.m_fit == fitScreen) {
        // The fitted picture is a whole screen, icon and caption drawn in;
        // nothing else holds on to the decoded pixels while it is made.
        frame.source = FittedFrame(frame.screen, frame.background, 0.0);
        frame.size = frame.screen;
        frame.icon = nullptr;
        frame.fitted = true;
        m_lastPlacement.m_current = CPoint{0, 0};
    } else {
        frame.source = m_bitmap.image;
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

void CPictureItem::DrawTiled(CDC& dc, const Frame& frame) {
    QImage work = MakeBitmap(frame.screen, frame.background);
    const QImage picture =
        frame.icon != nullptr ? Opaque(frame.source, *frame.icon, frame.background) : frame.source;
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
    StretchImage(work, work.rect(),
                 frame.icon != nullptr ? Opaque(frame.source, *frame.icon, frame.background)
                                       : frame.source);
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

void CPictureItem::Erase(CDC& dc, CPlayback& playback) {
    const QRgb background = ColorRefToRgb(playback.BackgroundColor());
    if (m_lastPlacement.m_effect != displayNormal || m_lastPlacement.m_fit == fitScreen) {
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
