#include "platform/DeviceContext.h"
#include "platform/Drawing.h"
#include "platform/Event.h"
#include "platform/MotionFrames.h"
#include "platform/PhotoDrawing.h"
#include "scene/PictureItem.h"
#include "scene/PictureOnScreen.h"
#include "scene/Playback.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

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
void CPictureOnScreen::PrepareMotionCopy(QSize screen, QRgb background) {
    const QImage picture = OverBackground(m_picture.m_bitmap.image, m_picture.m_icon, background);
    m_motionArea = FitInside(picture.size(), screen);
    const QSize size(static_cast<int>(std::ceil(m_motionArea.width() * PAN_ZOOM_FACTOR)),
                     static_cast<int>(std::ceil(m_motionArea.height() * PAN_ZOOM_FACTOR)));
    if (m_motionCopy.size() != size) {
        m_motionCopy = ScaledSmoothly(picture, size);
    }
}

QSize CPictureOnScreen::ShownAt(const CPlacement& placement, QSize screen) const {
    if (placement.m_fit != fitScreen) {
        return {};
    }
    const QSize fitted = FitInside(m_picture.StoredSize(), screen).size();
    return placement.m_motion == motionPanZoom ? fitted * PAN_ZOOM_FACTOR : fitted;
}

bool CPictureOnScreen::MakeReady(const ReadyFor& ready, Event& stop) {
    ForgetReady();
    if (ready.placement.m_fit != fitScreen || ready.screen.isEmpty() ||
        !m_picture.DecodePixels(ShownAt(ready.placement, ready.screen)) ||
        m_picture.m_bitmap.IsNull() || stop.isSet()) {
        ForgetReady();
        return false;
    }
    ChooseMotion(ready.placement);
    m_readyFrame = FittedFrame(ready.screen, ready.background, 0.0);
    if (m_moving && !stop.isSet()) {
        m_readySent = CMotionFrames::SendAhead(
            ready.server, m_motionCopy,
            CaptionOverlay(m_motionArea.size(), ready.screen.height(), m_picture.m_caption),
            m_motionArea.size());
    }
    if (stop.isSet()) {
        ForgetReady();
        return false;
    }
    m_readyScreen = ready.screen;
    m_readyBackground = ready.background;
    return true;
}

void CPictureOnScreen::ForgetReady() {
    m_picture.ReleasePixels();
    m_readyScreen = QSize();
}

bool CPictureOnScreen::TakeReadyFrame(QSize screen, QRgb background, QImage& frame) {
    if (m_readyFrame.isNull() || m_readyScreen != screen || m_readyBackground != background) {
        m_readyFrame = QImage();
        return false;
    }
    frame = std::move(m_readyFrame);
    m_readyFrame = QImage();
    return true;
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

QImage CPictureOnScreen::FittedFrame(QSize screen, QRgb background, double progress) {
    if (m_moving) {
        PrepareMotionCopy(screen, background);
        // Every frame of the motion comes from the copy, so decoded pixels
        // go before the screen-sized frame is made: a photo show holds one
        // picture of the photo at a time, not three.
        m_picture.DropDecodedPixels();
        QImage frame = MakeBitmap(screen, background);
        DrawScaledArea(frame, m_motionArea, m_motionCopy,
                       InPixels(PanZoomAt(m_motionPath, progress), m_motionCopy.size()));
        DrawCaption(frame, m_motionArea, m_picture.m_caption);
        return frame;
    }
    QImage frame = MakeBitmap(screen, background);
    const QImage picture = OverBackground(m_picture.m_bitmap.image, m_picture.m_icon, background);
    const QRect area = FitInside(picture.size(), screen);
    DrawScaledArea(frame, area, picture,
                   SourceArea{0, 0, 1.0 * picture.width(), 1.0 * picture.height()});
    DrawCaption(frame, area, m_picture.m_caption);
    return frame;
}

void CPictureOnScreen::Animate(CDC& dc, CPlayback& playback, std::uint32_t milliseconds) {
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
    // Sent ahead, the copy and its caption are on the X server already.
    CMotionFrames::Sent sent = std::move(m_readySent);
    m_readySent = {};
    Overlay caption =
        sent.picture != nullptr
            ? sent.caption
            : CaptionOverlay(area.size(), dc.ScreenSize().height(), m_picture.m_caption);
    CMotionFrames frames(dc, m_motionCopy, std::move(caption), area, std::move(sent));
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
