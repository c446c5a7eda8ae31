#pragma once

// The frame of a window that draws its own caption strip (the OwnCaption
// style): its layout, the hit test, moving and sizing by hand, and the
// caption buttons. The back-ends keep only the primitives it asks for
// (painting, a move or resize by the window manager, geometry, the mouse).

#include "plat/Colour.h"
#include "wkit/InputCodes.h"
#include "wkit/Rect.h"
#include "wkit/WindowBackend.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace wkit {

class GC;
class Window;

// One button of a caption strip, as a push button behaves: hot under the
// pointer, pressed while the left button went down on it and is held, the
// mouse captured meanwhile; a release over the button is the click, a
// release elsewhere does nothing.
class CaptionButtonTracker {
public:
    enum class Result { Ignored, Used, Clicked };
    using CaptureMouse = std::function<void(bool capture)>;
    using Repaint = std::function<void()>;

    CaptionButtonTracker(CaptureMouse capture, Repaint repaint);

    // Each takes whether the pointer is over the button now.
    Result Press(bool over);
    Result Move(bool over);
    Result Release(bool over);
    void Leave();

    bool Captured() const { return captured_; }
    // How to draw it; an untouched button of an inactive window is inactive.
    ButtonState State(bool active) const;

private:
    void SetState(ButtonState state);

    CaptureMouse capture_;
    Repaint repaint_;
    ButtonState state_ = ButtonState::Normal;
    bool captured_ = false;
};

// Where the parts of the frame are, for a window of a given size: a border
// all round (wide enough to grab when the window is sizable), the caption
// strip under it, the buttons at the strip's right end (0 is the close box),
// the client area below.
class CaptionLayout {
public:
    static constexpr std::int32_t SizingBorder = 4;
    static constexpr std::int32_t ThinBorder = 1;
    // Corners reach this far past the border along each edge, so that they
    // can be found with the pointer.
    static constexpr std::int32_t CornerReach = 8;
    // Between the strip's edge and its buttons, and between two buttons.
    static constexpr std::int32_t ButtonGap = 2;

    CaptionLayout(bool sizable, std::int32_t captionHeight, std::int32_t buttons);

    bool Sizable() const { return sizable_; }
    std::int32_t Border() const { return sizable_ ? SizingBorder : ThinBorder; }
    std::int32_t CaptionHeight() const { return captionHeight_; }
    std::int32_t Buttons() const { return buttons_; }

    // The window's size for a client area of this size, and back.
    std::int32_t WindowWidth(std::int32_t clientWidth) const;
    std::int32_t WindowHeight(std::int32_t clientHeight) const;
    Rect ClientRect(std::int32_t windowWidth, std::int32_t windowHeight) const;
    Rect CaptionRect(std::int32_t windowWidth) const;
    Rect ButtonRect(std::int32_t windowWidth, std::int32_t fromRight) const;
    // Where the caption's text must end: before the leftmost button.
    std::int32_t TextRight(std::int32_t windowWidth) const;
    // One of the HitCode values.
    std::int32_t HitTest(Point point, std::int32_t windowWidth, std::int32_t windowHeight) const;

private:
    bool sizable_;
    std::int32_t captionHeight_;
    std::int32_t buttons_;
};

// How a caption's text fits the room it has: at the font's own pixel size
// when it can, else at the largest smaller size down to three quarters of it
// (never below SmallestCaptionPixels), else at that smallest size, cut short
// with an ellipsis. widthAt measures the text at a pixel size.
struct CaptionFit {
    std::int32_t pixelSize;
    bool elided;
};
constexpr std::int32_t SmallestCaptionPixels = 8;
CaptionFit FitCaption(std::int32_t room, std::int32_t pixelSize,
                      const std::function<std::int32_t(std::int32_t pixelSize)>& widthAt);

// Moving or sizing by hand, where no window manager does it: the window's
// rectangle when the pointer has moved by delta since the press on the part
// hit. An edge dragged past the opposite one stops at the minimum size.
Rect DraggedRect(const Rect& start, std::int32_t hit, Point delta, std::int32_t minimumWidth,
                 std::int32_t minimumHeight);

// A window's own caption frame: the layout, the close box's tracker and the
// mouse policy over the strip and borders. The back-end owns one for each
// such window, hands it the mouse over the frame and lets it paint.
class CaptionFrame {
public:
    CaptionFrame(WindowImp& window, bool sizable, std::int32_t captionHeight, std::int32_t buttons,
                 std::int32_t dragDistance);

    const CaptionLayout& Layout() const { return layout_; }
    // The frame painted flat in one colour (a note's), its caption band a
    // shade deeper; without one, in the theme's window colour.
    void SetFaceColour(std::optional<plat::Colour> colour) { face_ = colour; }
    std::optional<plat::Colour> FaceColour() const { return face_; }
    // The window's own size and the least size it may be sized to.
    void SetWindowSize(std::int32_t width, std::int32_t height);
    void SetMinimumClientSize(std::int32_t width, std::int32_t height);
    std::int32_t MinimumWindowWidth() const { return layout_.WindowWidth(minimumClientWidth_); }
    std::int32_t MinimumWindowHeight() const { return layout_.WindowHeight(minimumClientHeight_); }
    Rect ClientRect() const { return layout_.ClientRect(width_, height_); }
    Rect ButtonRect(std::int32_t fromRight) const { return layout_.ButtonRect(width_, fromRight); }
    Rect CloseBox() const { return ButtonRect(0); }
    std::int32_t HitTest(Point point) const { return layout_.HitTest(point, width_, height_); }
    bool Dragging() const { return dragging_; }

    // The mouse over the frame (window coordinates, and the screen position
    // for drags). The owner's hit test and handler come first; what they
    // leave, the frame does: the close box, a move by the caption (once the
    // pointer has gone the drag distance), a resize by the borders. Returns true: the frame's mouse
    // is never the client's.
    bool Mouse(NonClientEvent event, std::uint32_t flags, Point point, Point screen, Window* owner);
    // The frame, the caption band with its title, the close box. The owner's
    // additions (OnNonClientPaint) follow in a context of their own.
    void Paint(GC& gc, const plat::String& title, bool active);

private:
    // Moving or sizing by hand from the pointer's place then.
    void StartDrag(std::int32_t hit, Point from);

    WindowImp& window_;
    CaptionLayout layout_;
    CaptionButtonTracker close_;
    std::optional<plat::Colour> face_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t minimumClientWidth_ = 0;
    std::int32_t minimumClientHeight_ = 0;
    // A press on the caption moves the window only once the pointer has
    // gone the drag distance: a window manager's move, started at once,
    // would take the second click of a double click (the fold).
    std::int32_t dragDistance_;
    bool movePending_ = false;
    Point pressedAt_;
    bool dragging_ = false;
    std::int32_t dragHit_ = 0;
    Point dragStart_;
    Rect dragRect_;
};

} // namespace wkit
