/*
 * Declares the display-less widgets of the recording back-end: a font and a drawing context with
 * fixed text measures, a shared base that keeps what the program sets and returns it on read, and
 * the controls and windows built on it. Drawing calls do nothing; only text measures and sizes
 * give numbers, so layout code can be checked. Tests read public fields such as invalidations,
 * focused or topmost, and drive dialogs through Click and FrameMouse. A window owns its controls
 * by id and, for own-caption dialogs, a CaptionFrame that computes its geometry and handles the
 * mouse over its frame.
 */
#pragma once

#include "wkit/CaptionFrame.h"
#include "wkit/GC.h"
#include "wkit/WindowBackend.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace wkit {

class Dialog;
class Recording_ApplicationImp;

// Fixed text measures: every character 6 pixels wide, lines 13 high.
class Recording_FontImp : public FontImp {
public:
    // Keeps only the point size and whether style has bit 4 set; the other arguments are ignored.
    bool Create(const char*, std::int32_t points, std::int32_t, std::int32_t style, std::int32_t,
                std::int32_t) override {
        points_ = points;
        underlined_ = (style & 4) != 0;
        return true;
    }
    // Points to pixels at 96 per inch, rounded to nearest: 8 points gives (768+36)/72 = 11.
    std::int32_t HeightInPixels() override { return (points_ * 96 + 36) / 72; }
    std::int32_t HeightInPoints() override { return points_; }
    bool Underlined() const override { return underlined_; }

private:
    std::int32_t points_ = 8;
    bool underlined_ = false;
};

// Drawing is discarded; Measure and TextWidth use the fixed 6 by 13 cell, so TextWidth of "abc" is
// 18.
class Recording_GCImp : public GCImp {
public:
    static constexpr std::int32_t CharWidth = 6;
    static constexpr std::int32_t LineHeight = 13;
    explicit Recording_GCImp(Rect bounds) : bounds_(bounds) {}
    bool CanDraw() const override { return true; }
    Rect Bounds() const override { return bounds_; }
    void Line(Point, Point, const DrawState&) override {}
    void Rectangle(const Rect&, std::int32_t, const DrawState&) override {}
    void Ellipse(const Rect&, std::int32_t, const DrawState&) override {}
    void Text(const plat::String&, const Rect&, std::uint32_t, const DrawState&) override {}
    void TextAt(const plat::String&, Point, const DrawState&) override {}
    Rect Measure(const plat::String& text, const Rect& rect, std::uint32_t flags,
                 const DrawState&) override;
    std::int32_t TextWidth(const plat::String& text, const DrawState&) override {
        return static_cast<std::int32_t>(text.Length()) * CharWidth;
    }
    void Edge(const Rect&, std::uint32_t) override {}
    void FocusRect(const Rect&) override {}
    void ApplicationIcon(Point) override {}
    void Caption(const Rect&, const plat::String&, bool, std::int32_t) override {}
    void CaptionText(const Rect&, const plat::String&, const DrawState&) override {}
    void CaptionButtonGlyph(const Rect&, CaptionButton, ButtonState) override {}
    void SizeGrip(const Rect&) override {}
    void Frame(const Rect&, bool) override {}
    plat::Colour WindowColour() const override { return plat::Colour{212, 208, 200}; }

private:
    Rect bounds_;
};

// What windows and controls keep alike, as plain state: what the program
// set is what it reads back.
template <class Interface>
class Recording_Widget : public Interface {
public:
    bool Exists() const override { return exists_; }
    void SetOwner(Window* owner) override { owner_ = owner; }
    Window* Owner() const { return owner_; }

    void Show(bool show) override { visible_ = show; }
    // A widget reads as visible only while it exists, whatever Show set.
    bool IsVisible() const override { return exists_ && visible_; }
    void SetText(const plat::String& text) override { text_ = text; }
    plat::String GetText() const override { return text_; }
    Rect GetWindowRect() const override { return rect_; }
    // The whole window rect moved to 0,0; a window with a frame overrides this.
    Rect GetClientRect() const override { return Rect{0, 0, rect_.Width(), rect_.Height()}; }
    // Stores the rect as given: no minimum and no owner notification, unlike the window's
    // override.
    void SetWindowRect(const Rect& rect) override { rect_ = rect; }
    void Enable(bool enable) override { enabled_ = enable; }
    bool IsEnabled() const override { return enabled_; }
    void Invalidate() override { ++invalidations; }
    void SetFocus() override { focused = true; }
    void CaptureMouse(bool capture) override { captured = capture; }
    void SetCursorShape(CursorShape shape) override { cursor = shape; }
    // Made on first request and kept for the widget's life, so the returned pointer stays valid
    // across calls.
    Font* GetFont() override {
        if (!font_) {
            font_ = std::make_unique<Font>(std::make_unique<Recording_FontImp>());
        }
        return font_.get();
    }
    // The bounds come from the virtual GetClientRect at the time the context is made, so a framed
    // window gives its client area, not its whole rect.
    std::unique_ptr<GCImp> CreateGC(bool) override {
        return std::make_unique<Recording_GCImp>(this->GetClientRect());
    }

    // What tests look at.
    bool focused = false;
    bool captured = false;
    int invalidations = 0;
    CursorShape cursor = CursorShape::Arrow;

protected:
    Window* owner_ = nullptr;
    bool exists_ = false;
    bool visible_ = false;
    bool enabled_ = true;
    plat::String text_;
    Rect rect_;
    std::unique_ptr<Font> font_;
};

class Recording_WindowImp;

// A control of a recording dialog.
class Recording_ControlImp : public Recording_Widget<ControlImp> {
public:
    Recording_ControlImp(Recording_WindowImp& dialog, ControlKind kind, std::int32_t id,
                         const plat::String& text, const Rect& rect, bool visible);

    // Only flags the control; it stays in its window's controls_ map, so Control(id) still returns
    // it.
    void Destroy() override { exists_ = visible_ = false; }
    std::int32_t ControlId() const override { return id_; }
    ControlKind Kind() const override { return kind_; }
    void SetCheck(bool checked) override { checked_ = checked; }
    bool GetCheck() const override { return checked_; }
    void SetScrollBars(std::int32_t flags) override { scrollBars_ = flags; }
    std::int32_t ScrollBars() const override { return scrollBars_; }
    void SelectNothing() override { selectionCleared = true; }
    void SetColours(std::optional<plat::Colour> text, std::optional<plat::Colour> back) override {
        textColour = text;
        backColour = back;
    }
    void SetUnderlined(bool underlined) override { this->underlined = underlined; }
    void KeepCornerClear(std::int32_t height) override { clearCorner = height; }
    // New lines select the first one, or -1 when the list is empty.
    void SetLines(const std::vector<plat::String>& lines) override {
        this->lines = lines;
        selectedLine_ = lines.empty() ? -1 : 0;
    }
    std::int32_t SelectedLine() const override { return selectedLine_; }
    // An index outside the lines leaves the selection as it was.
    void SelectLine(std::int32_t line) override {
        if (line >= 0 && static_cast<std::size_t>(line) < lines.size()) {
            selectedLine_ = line;
        }
    }

    std::vector<plat::String> lines; // a list's
    bool underlined = false;
    std::int32_t clearCorner = 0; // the grip's height over the corner
    bool selectionCleared = false;
    std::optional<plat::Colour> textColour;
    std::optional<plat::Colour> backColour;

private:
    // Lets the window read and set kind_ and checked_ directly while building, answering and
    // clicking.
    friend class Recording_WindowImp;
    ControlKind kind_;
    std::int32_t id_;
    bool checked_ = false;
    std::int32_t scrollBars_ = 0;
    std::int32_t selectedLine_ = -1;
};

// A window or dialog as plain state. One that draws its own caption has the
// portable frame, so that its geometry and its mouse are the program's.
class Recording_WindowImp : public Recording_Widget<WindowImp> {
public:
    Recording_WindowImp(Recording_ApplicationImp& backend, Window* owner);

    bool CreatePlain(Window* parent) override;
    bool CreateDialog(const DialogTemplate& source, Window* parent) override;
    std::int32_t RunModal(const DialogTemplate& source, Window* parent) override;
    void EndDialog(std::int32_t code) override;
    void Destroy() override;

    Rect GetClientRect() const override;
    void SetWindowRect(const Rect& rect) override;
    void SetClientSize(std::int32_t width, std::int32_t height) override;
    Point ClientOrigin() const override;
    void SetMinimumClientSize(std::int32_t width, std::int32_t height) override;
    void Activate() override {
        visible_ = true;
        ++activations;
    }
    void SetTopmost(bool topmost) override { this->topmost = topmost; }
    void SetCaptionTip(const plat::String& tip) override { captionTip = tip.c_str(); }

    CaptionFrame* Frame() override { return frame_.get(); }
    // No window manager here: the frame moves and sizes by hand.
    bool StartSystemMove() override { return false; }
    bool StartSystemResize(std::int32_t) override { return false; }

    ControlImp* Control(std::int32_t id) override;
    ControlImp* CreateControl(ControlKind kind, std::int32_t id, const plat::String& text,
                              const Rect& rect) override;

    // What tests look at.
    bool topmost = false;
    int activations = 0;
    std::string captionTip;
    // Presses a control as the user would: a check box toggles, and the
    // dialog gets the click. False when the dialog has no such control or
    // it is disabled, as a person could not press it either.
    [[nodiscard]] bool Click(std::int32_t id);
    // The mouse over the frame of a window with its own caption, in window
    // coordinates; the screen position is the window's place plus the point.
    void FrameMouse(NonClientEvent event, Point point, std::uint32_t flags = 0);
    Dialog* OwnerDialog() const;

private:
    // Makes the window and its controls from a template; false if the window already exists.
    bool Build(const DialogTemplate& source);

    Recording_ApplicationImp& backend_;
    // The template id put into ShownDialog.
    std::uint16_t templateId_ = 0;
    // Set by EndDialog and read by RunModal after the answer; Build clears ended_ so a rebuilt
    // window starts unended.
    bool ended_ = false;
    std::int32_t endCode_ = 0;
    // Minimum client size; it bounds the window itself only when there is no frame.
    std::int32_t minWidth_ = 0;
    std::int32_t minHeight_ = 0;
    // Present only for templates with OwnCaption; geometry and minimum sizes go through it then.
    std::unique_ptr<CaptionFrame> frame_;
    // Ordered by id, which sets the order of the recorded buttons and which caption match wins.
    std::map<std::int32_t, std::unique_ptr<Recording_ControlImp>> controls_;
};

} // namespace wkit
