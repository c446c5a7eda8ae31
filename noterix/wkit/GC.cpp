/*
 * Font and GC are thin wrappers over back-end implementation objects. Each call that reaches the
 * back-end first checks that an implementation exists; without one it does nothing or returns a
 * neutral value such as 0, an empty Rect or White. GC keeps the drawing state (pen, brush,
 * colours, font) in state_ and passes it with every back-end drawing call, and
 * SaveState/RestoreState push and pop copies of it. Callers work in logical coordinates: the
 * origin is subtracted before a value reaches the back-end and added back when bounds are read.
 * RedrawGC gets its implementation from the window's own back-end.
 */
#include "wkit/GC.h"

#include "wkit/ApplicationBackend.h"
#include "wkit/Window.h"

namespace wkit {

// With no current application back-end the font stays empty, so Create returns false and both
// heights return 0.
Font::Font() {
    if (ApplicationImp* backend = ApplicationImp::Current()) {
        imp_ = backend->CreateFontImp();
    }
}

Font::Font(std::unique_ptr<FontImp> imp) : imp_(std::move(imp)) {}

Font::~Font() = default;

bool Font::Create(const char* face, std::int32_t points, std::int32_t weight, std::int32_t style,
                  std::int32_t family, std::int32_t pitch) {
    return imp_ && imp_->Create(face, points, weight, style, family, pitch);
}

std::int32_t Font::HeightInPixels() {
    return imp_ ? imp_->HeightInPixels() : 0;
}
std::int32_t Font::HeightInPoints() {
    return imp_ ? imp_->HeightInPoints() : 0;
}

GC::GC(std::unique_ptr<GCImp> imp) : imp_(std::move(imp)) {}

GC::~GC() = default;

// Subtracting the origin maps logical to device coordinates. With origin (0,100), a rect whose top
// is 150 reaches the back-end with top 50. FromDevice below is the exact inverse.
Rect GC::ToDevice(const Rect& rect) const {
    Rect shifted = rect;
    shifted.Offset(-origin_.x, -origin_.y);
    return shifted;
}

Rect GC::FromDevice(const Rect& rect) const {
    Rect shifted = rect;
    shifted.Offset(origin_.x, origin_.y);
    return shifted;
}

// The back-end reports device coordinates; they are shifted back so callers can compare them with
// their own logical rects.
Rect GC::GetBounds() const {
    return imp_ ? FromDevice(imp_->Bounds()) : Rect{};
}

void GC::SaveState() {
    saved_.push_back(state_);
}

// A Restore without a matching Save leaves the state as it is. The origin and the current point
// are not part of the saved state.
void GC::RestoreState() {
    if (!saved_.empty()) {
        state_ = saved_.back();
        saved_.pop_back();
    }
}

// Returning the old colour lets a caller put it back without a SaveState/RestoreState pair.
plat::Colour GC::SetTextColour(plat::Colour colour) {
    const plat::Colour previous = state_.textColour;
    state_.textColour = colour;
    return previous;
}

void GC::SetOrigin(std::int32_t x, std::int32_t y) {
    origin_ = Point{x, y};
}

// The current point is kept in device coordinates, so changing the origin between MoveTo and
// LineTo does not move the line's start.
void GC::MoveTo(std::int32_t x, std::int32_t y) {
    current_ = Point{x - origin_.x, y - origin_.y};
}

void GC::LineTo(std::int32_t x, std::int32_t y) {
    const Point to{x - origin_.x, y - origin_.y};
    if (imp_) {
        imp_->Line(current_, to, state_);
    }
    // The point advances even without a back-end, so later LineTo calls keep a consistent path.
    current_ = to;
}

void GC::DrawRectangle(const Rect& rect, std::int32_t mode) {
    if (!imp_ || mode < 0 || mode > 3) {
        return;
    }
    const Rect device = ToDevice(rect);
    // Mode 3 becomes two back-end calls, outline (0) and then fill (1), so the fill is drawn
    // second.
    if (mode == 3) {
        imp_->Rectangle(device, 0, state_);
        imp_->Rectangle(device, 1, state_);
    } else {
        imp_->Rectangle(device, mode, state_);
    }
}

void GC::DrawCircle(std::int32_t x, std::int32_t y, std::int32_t radius, std::int32_t mode) {
    if (!imp_ || mode < 0 || mode > 3) {
        return;
    }
    // The circle is passed as its bounding box. For centre (50,40) and radius 10 the box is 40,30
    // to 60,50 before the origin shift.
    const Rect box = ToDevice(Rect{x - radius, y - radius, x + radius, y + radius});
    if (mode == 3) {
        imp_->Ellipse(box, 0, state_);
        imp_->Ellipse(box, 1, state_);
    } else {
        imp_->Ellipse(box, mode, state_);
    }
}

void GC::DrawText(const plat::String& text, const Rect& rect, std::uint32_t flags) {
    if (!imp_) {
        return;
    }
    // Forcing TextNoPrefix means callers cannot ask for mnemonic underlining here.
    flags |= TextNoPrefix;
    Rect target = ToDevice(rect);
    if ((flags & TextVCentre) != 0 && (flags & TextWordBreak) != 0) {
        // The toolkit centres only single lines; a wrapped block is measured
        // and moved down by half the spare height.
        Rect measured = imp_->Measure(text, target, flags, state_);
        // For example, a target 100 high holding a block measured 40 high moves the block down 30.
        // A block at least as tall as the target keeps its measured place.
        if (measured.Height() < target.Height()) {
            measured.Offset(0, (target.Height() - measured.Height()) / 2);
        }
        target.top = measured.top;
        target.bottom = measured.bottom;
        // The centring has already been applied by hand, so the back-end receives the block in
        // place without the flag.
        flags &= ~static_cast<std::uint32_t>(TextVCentre);
    } else if ((flags & TextVCentre) != 0) {
        flags |= TextSingleLine;
    }
    imp_->Text(text, target, flags, state_);
}

void GC::DrawTextAt(const plat::String& text, std::int32_t x, std::int32_t y) {
    if (imp_) {
        imp_->TextAt(text, Point{x - origin_.x, y - origin_.y}, state_);
    }
}

// Without a back-end, rect is left unchanged and its current bottom is returned.
std::int32_t GC::MeasureText(const plat::String& text, std::uint32_t flags, Rect& rect) {
    if (!imp_) {
        return rect.bottom;
    }
    const Rect measured = imp_->Measure(text, rect, flags | TextNoPrefix | TextCalcRect, state_);
    // With word break the caller's width is kept and only the vertical extent is taken. Otherwise
    // the whole measured rect, width included, replaces it.
    if ((flags & TextWordBreak) != 0) {
        rect.top = measured.top;
        rect.bottom = measured.bottom;
    } else {
        rect = measured;
    }
    return rect.bottom;
}

std::int32_t GC::TextWidth(const plat::String& text) {
    return imp_ ? imp_->TextWidth(text, state_) : 0;
}

void GC::DrawEdge(const Rect& rect, std::uint32_t flags) {
    if (imp_) {
        imp_->Edge(ToDevice(rect), flags);
    }
}

void GC::DrawFocusRect(const Rect& rect) {
    if (imp_) {
        imp_->FocusRect(ToDevice(rect));
    }
}

void GC::DrawApplicationIcon(std::int32_t x, std::int32_t y) {
    if (imp_) {
        imp_->ApplicationIcon(Point{x - origin_.x, y - origin_.y});
    }
}

void GC::DrawCaption(const Rect& rect, const plat::String& text, bool active) {
    // The short form lets the caption text run to the rect's right edge.
    DrawCaption(rect, text, active, rect.right);
}

void GC::DrawCaption(const Rect& rect, const plat::String& text, bool active,
                     std::int32_t textRight) {
    if (imp_) {
        // textRight is a logical x, so it is shifted by the origin just as the rect is.
        imp_->Caption(ToDevice(rect), text, active, textRight - origin_.x);
    }
}

void GC::DrawCaptionText(const Rect& rect, const plat::String& text) {
    if (imp_) {
        imp_->CaptionText(ToDevice(rect), text, state_);
    }
}

plat::Colour GC::WindowColour() const {
    return imp_ ? imp_->WindowColour() : plat::Colour::White;
}

void GC::DrawCaptionButton(const Rect& rect, CaptionButton button, ButtonState state) {
    if (imp_) {
        imp_->CaptionButtonGlyph(ToDevice(rect), button, state);
    }
}

void GC::DrawSizeGrip(const Rect& rect) {
    if (imp_) {
        imp_->SizeGrip(ToDevice(rect));
    }
}

void GC::DrawFrame(const Rect& rect, bool sunken) {
    if (imp_) {
        imp_->Frame(ToDevice(rect), sunken);
    }
}

// A window without an implementation yields a GC with none, on which every drawing call does
// nothing.
RedrawGC::RedrawGC(Window& window)
    : GC(window.Imp() != nullptr ? window.Imp()->CreateGC(true) : nullptr) {}

} // namespace wkit
