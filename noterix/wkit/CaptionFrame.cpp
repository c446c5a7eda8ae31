/*
 * Implements the self-drawn caption frame in four layers. A push-button tracker runs the close
 * box. The layout arithmetic turns a window size into border, caption strip, buttons and client
 * area, and does the hit test. Text fitting and drag geometry are free functions. CaptionFrame
 * ties them together: Mouse routes each non-client event through any hand drag or pending move,
 * then the owner's hit test and handler, then the close box, a move or a resize. It falls back to
 * its own drag when the window manager will not move or size the window. width_ and height_ start
 * at 0, so SetWindowSize must come before hit tests and painting mean anything.
 */
#include "wkit/CaptionFrame.h"

#include "wkit/GC.h"
#include "wkit/InputCodes.h"
#include "wkit/Window.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace wkit {

namespace {

// How much deeper than the face the caption band is (active, inactive), the
// one-pixel edge round the window, and an inactive window's title.
constexpr int activeCaptionShade = 12;
constexpr int inactiveCaptionShade = 5;
constexpr int edgeShade = 40;
constexpr int inactiveTitleShade = 55;
// The title's distance from the band's left end.
constexpr std::int32_t titleIndent = 4;

} // namespace

// --- one caption button ------------------------------------------------------

CaptionButtonTracker::CaptionButtonTracker(CaptureMouse capture, Repaint repaint)
    : capture_(std::move(capture)), repaint_(std::move(repaint)) {}

// Repaints only on a real change, so a stream of moves in the same state invalidates nothing.
void CaptionButtonTracker::SetState(ButtonState state) {
    if (state != state_) {
        state_ = state;
        repaint_();
    }
}

// Only a press over the button captures the mouse. Capture keeps moves and the release coming here
// after the pointer leaves the button, so Release can end it.
CaptionButtonTracker::Result CaptionButtonTracker::Press(bool over) {
    if (!over) {
        return Result::Ignored;
    }
    captured_ = true;
    capture_(true);
    SetState(ButtonState::Pressed);
    return Result::Used;
}

// Without capture the state follows hover, and a move off the button is Ignored so others may use
// it.
CaptionButtonTracker::Result CaptionButtonTracker::Move(bool over) {
    if (captured_) {
        // Dragged off, the button pops up; back over it, it is pressed again.
        SetState(over ? ButtonState::Pressed : ButtonState::Normal);
        return Result::Used;
    }
    SetState(over ? ButtonState::Hot : ButtonState::Normal);
    return over ? Result::Used : Result::Ignored;
}

// Clicked needs both a captured press and a release over the button. A release elsewhere still
// frees the capture but only reports Used.
CaptionButtonTracker::Result CaptionButtonTracker::Release(bool over) {
    if (!captured_) {
        return Result::Ignored;
    }
    captured_ = false;
    capture_(false);
    SetState(over ? ButtonState::Hot : ButtonState::Normal);
    return over ? Result::Clicked : Result::Used;
}

// While captured, leaving is not the end: Move turns the button back to pressed if the pointer
// returns.
void CaptionButtonTracker::Leave() {
    if (!captured_) {
        SetState(ButtonState::Normal);
    }
}

// Only Normal turns Inactive, so a hot or pressed button still shows in an inactive window.
ButtonState CaptionButtonTracker::State(bool active) const {
    return !active && state_ == ButtonState::Normal ? ButtonState::Inactive : state_;
}

// --- layout --------------------------------------------------------------------

CaptionLayout::CaptionLayout(bool sizable, std::int32_t captionHeight, std::int32_t buttons)
    : sizable_(sizable), captionHeight_(captionHeight), buttons_(buttons) {}

// Example: sizable (border 4), client 200 gives 208.
std::int32_t CaptionLayout::WindowWidth(std::int32_t clientWidth) const {
    return clientWidth + 2 * Border();
}

// Example: sizable, caption 20, client 100 gives 100 + 8 + 20 = 128.
std::int32_t CaptionLayout::WindowHeight(std::int32_t clientHeight) const {
    return clientHeight + 2 * Border() + captionHeight_;
}

// Clamped at 0, so a window smaller than the frame gets an empty client rectangle. Example: 208 by
// 128, sizable, caption 20 gives 200 by 100 at 4,24.
Rect CaptionLayout::ClientRect(std::int32_t windowWidth, std::int32_t windowHeight) const {
    const std::int32_t border = Border();
    const std::int32_t top = border + captionHeight_;
    return Rect::FromSize(border, top, std::max(0, windowWidth - 2 * border),
                          std::max(0, windowHeight - top - border));
}

// Rect here is left, top, right, bottom; the strip sits inside the border on three sides.
Rect CaptionLayout::CaptionRect(std::int32_t windowWidth) const {
    const std::int32_t border = Border();
    return Rect{border, border, windowWidth - border, border + captionHeight_};
}

// Example: caption 20, gap 2, sizable, width 208: size 16. fromRight 0 gives left 186 to right
// 202, top 6 to bottom 22. fromRight 1 gives 168 to 184.
Rect CaptionLayout::ButtonRect(std::int32_t windowWidth, std::int32_t fromRight) const {
    // Square buttons inset by the gap from the strip's top, bottom and right.
    const std::int32_t size = captionHeight_ - 2 * ButtonGap;
    const std::int32_t right = windowWidth - Border() - ButtonGap - fromRight * (size + ButtonGap);
    const std::int32_t top = Border() + ButtonGap;
    return Rect{right - size, top, right, top + size};
}

// buttons_ - 1 is the leftmost button. With one button and the figures above, the text ends at
// 184.
std::int32_t CaptionLayout::TextRight(std::int32_t windowWidth) const {
    return ButtonRect(windowWidth, buttons_ - 1).left - ButtonGap;
}

// Points off the window are HitNowhere. For a sizable window, border parts are tested before the
// caption. A window that is not sizable has no border parts: its one-pixel border counts as
// caption beside the strip and as client below it. Only button 0 is tested; any other button reads
// as HitCaption.
std::int32_t CaptionLayout::HitTest(Point p, std::int32_t width, std::int32_t height) const {
    const std::int32_t border = Border();
    if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) {
        return HitNowhere;
    }
    if (sizable_) {
        const std::int32_t corner = border + CornerReach;
        const bool left = p.x < border, right = p.x >= width - border;
        const bool top = p.y < border, bottom = p.y >= height - border;
        const bool nearTop = top || p.y < corner, nearBottom = bottom || p.y >= height - corner;
        const bool nearLeft = left || p.x < corner, nearRight = right || p.x >= width - corner;
        // A corner is on a border and within reach of the other one.
        const struct {
            bool on;
            HitCode hit;
        } parts[] = {
            {nearTop && nearLeft && (top || left), HitTopLeft},
            {nearTop && nearRight && (top || right), HitTopRight},
            {nearBottom && nearLeft && (bottom || left), HitBottomLeft},
            {nearBottom && nearRight && (bottom || right), HitBottomRight},
            {top, HitTop},
            {bottom, HitBottom},
            {left, HitLeft},
            {right, HitRight},
        };
        // The first part that holds wins, so corners come before edges. Example: width 208, border
        // 4, corner 12: point 2,10 is HitTopLeft, point 2,50 is HitLeft.
        for (const auto& part : parts) {
            if (part.on) {
                return part.hit;
            }
        }
    }
    if (p.y < border + captionHeight_) {
        return ButtonRect(width, 0).Contains(p) ? HitCloseButton : HitCaption;
    }
    return HitClient;
}

// smallest is three quarters of the size, rounded up, at least SmallestCaptionPixels and never
// above the size itself. Example: 13 gives 10, so sizes 13 down to 10 are tried. 6 gives 6, so
// only 6 is tried. widthAt is called at most once for each size tried.
CaptionFit FitCaption(std::int32_t room, std::int32_t pixelSize,
                      const std::function<std::int32_t(std::int32_t pixelSize)>& widthAt) {
    const std::int32_t smallest =
        std::min(pixelSize, std::max(SmallestCaptionPixels, (pixelSize * 3 + 3) / 4));
    for (std::int32_t size = pixelSize; size >= smallest; --size) {
        if (widthAt(size) <= room) {
            return CaptionFit{size, false};
        }
    }
    return CaptionFit{smallest, true};
}

// Works from the rectangle and point at the press, so errors do not add up over many moves. A hit
// that is not the caption or a border part returns start unchanged. Example: left 100, right 300,
// minimum width 150, left edge dragged by 80: left becomes min(180, 150) = 150.
Rect DraggedRect(const Rect& start, std::int32_t hit, Point delta, std::int32_t minimumWidth,
                 std::int32_t minimumHeight) {
    Rect rect = start;
    if (hit == HitCaption) {
        rect.Offset(delta.x, delta.y);
        return rect;
    }
    const bool left = hit == HitLeft || hit == HitTopLeft || hit == HitBottomLeft;
    const bool right = hit == HitRight || hit == HitTopRight || hit == HitBottomRight;
    const bool top = hit == HitTop || hit == HitTopLeft || hit == HitTopRight;
    const bool bottom = hit == HitBottom || hit == HitBottomLeft || hit == HitBottomRight;
    if (left) {
        rect.left = std::min(rect.left + delta.x, rect.right - minimumWidth);
    }
    if (right) {
        rect.right = std::max(rect.right + delta.x, rect.left + minimumWidth);
    }
    if (top) {
        rect.top = std::min(rect.top + delta.y, rect.bottom - minimumHeight);
    }
    if (bottom) {
        rect.bottom = std::max(rect.bottom + delta.y, rect.top + minimumHeight);
    }
    return rect;
}

// A window without a caption frame ignores the colour; one with a frame repaints in it.
void WindowImp::SetFaceColour(std::optional<plat::Colour> colour) {
    if (CaptionFrame* frame = Frame()) {
        frame->SetFaceColour(colour);
        Invalidate();
    }
}

// --- the frame -----------------------------------------------------------------

CaptionFrame::CaptionFrame(WindowImp& window, bool sizable, std::int32_t captionHeight,
                           std::int32_t buttons, std::int32_t dragDistance)
    : window_(window), layout_(sizable, captionHeight, buttons),
      close_([this](bool capture) { window_.CaptureMouse(capture); },
             [this] { window_.Invalidate(); }),
      dragDistance_(dragDistance) {}

// Used by the hit test, ClientRect, the buttons and Paint. Until this call every point hits
// nowhere.
void CaptionFrame::SetWindowSize(std::int32_t width, std::int32_t height) {
    width_ = width;
    height_ = height;
}

// The layout adds the frame to these, so the default of 0 lets the window shrink to the bare
// frame.
void CaptionFrame::SetMinimumClientSize(std::int32_t width, std::int32_t height) {
    minimumClientWidth_ = width;
    minimumClientHeight_ = height;
}

bool CaptionFrame::Mouse(NonClientEvent event, std::uint32_t flags, Point point, Point screen,
                         Window* owner) {
    // A hand drag takes every event until LeftUp, whatever lies under the pointer.
    if (dragging_) {
        // Moving or sizing by hand, where the window manager does not.
        if (event == NonClientEvent::Move) {
            const Point delta{screen.x - dragStart_.x, screen.y - dragStart_.y};
            window_.SetWindowRect(DraggedRect(dragRect_, dragHit_, delta, MinimumWindowWidth(),
                                              MinimumWindowHeight()));
        } else if (event == NonClientEvent::LeftUp) {
            dragging_ = false;
            window_.CaptureMouse(false);
        }
        return true;
    }
    // Example: drag distance 4, moved 3,3: still pending and swallowed. Past it, the owner is told
    // and the window manager's move is tried. If that is refused, a hand drag starts from the
    // press point and this same event is handled again, now through the dragging branch, so the
    // window catches up at once.
    if (movePending_ && event == NonClientEvent::Move) {
        if (std::abs(screen.x - pressedAt_.x) < dragDistance_ &&
            std::abs(screen.y - pressedAt_.y) < dragDistance_) {
            return true;
        }
        movePending_ = false;
        if (owner != nullptr) {
            owner->OnPlacedByUser();
        }
        if (!window_.StartSystemMove()) {
            StartDrag(HitCaption, pressedAt_);
            return Mouse(event, flags, point, screen, owner);
        }
        return true;
    }
    // A click, or the press of a double click, drops the pending move, so a later move does not
    // take the window along.
    if (event == NonClientEvent::LeftUp || event == NonClientEvent::LeftDoubleClick) {
        movePending_ = false;
    }
    // A leave skips both hit tests and becomes HitNowhere, which takes the hover off the close
    // box.
    std::int32_t hit = event == NonClientEvent::Leave ? HitNowhere : HitTest(point);
    if (owner != nullptr && event != NonClientEvent::Leave) {
        hit = owner->OnNonClientHitTest(point, hit);
    }
    // An owner that handles the event keeps it from the close box, moves and resizes.
    if (owner != nullptr && owner->OnNonClientMouse(event, flags, point, hit)) {
        return true;
    }
    const bool onClose = hit == HitCloseButton;
    switch (event) {
    case NonClientEvent::LeftDown:
        // A press the close box takes starts neither a move nor a resize.
        if (close_.Press(onClose) != CaptionButtonTracker::Result::Ignored) {
            break;
        }
        if (hit == HitCaption) {
            movePending_ = true;
            pressedAt_ = screen;
        } else if (hit >= HitLeft && hit <= HitBottomRight) {
            if (owner != nullptr) {
                owner->OnPlacedByUser();
            }
            if (!window_.StartSystemResize(hit)) {
                StartDrag(hit, screen);
            }
        }
        break;
    case NonClientEvent::LeftUp:
        // Only a full click on the close box closes the window.
        if (close_.Release(onClose) == CaptionButtonTracker::Result::Clicked && owner != nullptr) {
            owner->CloseByUser();
        }
        break;
    case NonClientEvent::Move:
        close_.Move(onClose);
        break;
    case NonClientEvent::Leave:
        close_.Leave();
        break;
    default:
        break;
    }
    return true;
}

// Captures the mouse so that moves outside the window still reach Mouse.
void CaptionFrame::StartDrag(std::int32_t hit, Point from) {
    dragging_ = true;
    dragHit_ = hit;
    dragStart_ = from;
    dragRect_ = window_.GetWindowRect();
    window_.CaptureMouse(true);
}

// The edge is drawn after the band, so the band does not cover it. The band starts at y 0, over
// the top border too.
void CaptionFrame::Paint(GC& gc, const plat::String& title, bool active) {
    const plat::Colour face = face_.value_or(gc.WindowColour());
    const Rect whole = Rect::FromSize(0, 0, width_, height_);
    gc.SetBrushColour(face);
    gc.DrawRectangle(whole, 1);
    // The band runs from the window's top edge to the client area, its full
    // width, so the note reads as one sheet with a darker head.
    const Rect caption = layout_.CaptionRect(width_);
    gc.SetBrushColour(face.Shade(active ? activeCaptionShade : inactiveCaptionShade));
    gc.DrawRectangle(Rect{0, 0, width_, caption.bottom}, 1);
    gc.SetPenColour(face.Shade(edgeShade));
    gc.DrawRectangle(whole, 0);
    gc.SetTextColour(active ? plat::Colour::Black : face.Shade(inactiveTitleShade));
    gc.DrawCaptionText(
        Rect{caption.left + titleIndent, caption.top, layout_.TextRight(width_), caption.bottom},
        title);
    // The tracker's state decides how the close box is drawn, Inactive for an untouched box when
    // the window is inactive.
    gc.DrawCaptionButton(CloseBox(), CaptionButton::Close, close_.State(active));
}

} // namespace wkit
