#pragma once

// The window side of a back-end: drawing contexts and fonts, and the
// toolkit's windows, dialogs and controls. The Qt back-end (wkit/qt) serves
// the program, the recording one (wkit/recording) tests without a display.

#include "plat/Colour.h"
#include "plat/String.h"
#include "wkit/Rect.h"
#include "wkit/Templates.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace wkit {

class CaptionFrame;
class ControlImp;
class Font;
class Window;

// The drawing state every context starts from (see GC.h for the meaning).
struct DrawState {
    std::int32_t penStyle = 0;
    plat::Colour penColour = plat::Colour::Black;
    std::int32_t penWidth = 1;
    std::int32_t brushStyle = 0;
    plat::Colour brushColour = plat::Colour::White;
    plat::Colour extraColour = plat::Colour::White;
    std::int32_t backgroundMode = 1; // 1 transparent, other values opaque
    plat::Colour textColour = plat::Colour::Black;
    const Font* font = nullptr; // none: the window's own font
};

enum class CaptionButton { Minimise, Close };
enum class ButtonState { Normal = 1, Hot = 2, Pressed = 3, Inactive = 5 };

class FontImp {
public:
    virtual ~FontImp() = default; // slot 0
    virtual bool Create(const char* face, std::int32_t points, std::int32_t weight,
                        std::int32_t style, std::int32_t family, std::int32_t pitch) = 0; // slot 1
    virtual std::int32_t HeightInPixels() = 0;                                            // slot 2
    virtual std::int32_t HeightInPoints() = 0;                                            // slot 3
    virtual bool Underlined() const = 0;
};

// The primitive drawing operations; the portable GC keeps the state, the
// origin and the text algorithms above them.
class GCImp {
public:
    virtual ~GCImp() = default;
    virtual bool CanDraw() const = 0;
    // The area to draw in: the client area, or the part being repainted.
    virtual Rect Bounds() const = 0;
    virtual void Line(Point from, Point to, const DrawState& state) = 0;
    // mode: 0 outline, 1 fill, 2 outline and fill.
    virtual void Rectangle(const Rect& rect, std::int32_t mode, const DrawState& state) = 0;
    virtual void Ellipse(const Rect& box, std::int32_t mode, const DrawState& state) = 0;
    // Win32 DrawText flag bits; measure returns the rectangle the text needs.
    virtual void Text(const plat::String& text, const Rect& rect, std::uint32_t flags,
                      const DrawState& state) = 0;
    virtual void TextAt(const plat::String& text, Point at, const DrawState& state) = 0;
    virtual Rect Measure(const plat::String& text, const Rect& rect, std::uint32_t flags,
                         const DrawState& state) = 0;
    virtual std::int32_t TextWidth(const plat::String& text, const DrawState& state) = 0;
    // flags: 2 raised inner, 8 raised outer, 4 sunken inner, 16 sunken outer.
    virtual void Edge(const Rect& rect, std::uint32_t flags) = 0;
    virtual void FocusRect(const Rect& rect) = 0;
    virtual void ApplicationIcon(Point at) = 0;
    // Themed painting through the toolkit's style. The caption's text is
    // centred on the strip but ends before textRight, where its buttons begin.
    virtual void Caption(const Rect& rect, const plat::String& text, bool active,
                         std::int32_t textRight) = 0;
    // A caption's title, fitted to the rectangle by FitCaption.
    virtual void CaptionText(const Rect& rect, const plat::String& text,
                             const DrawState& state) = 0;
    virtual void CaptionButtonGlyph(const Rect& rect, CaptionButton button, ButtonState state) = 0;
    virtual void SizeGrip(const Rect& rect) = 0;
    virtual void Frame(const Rect& rect, bool sunken) = 0;
    // The colour windows are filled with.
    virtual plat::Colour WindowColour() const = 0;
};

// Cursor shapes a window can ask for.
enum class CursorShape { Arrow, None, Wait, Hand };

// What every window and control of the toolkit does. A control's rectangles
// are in its parent's client coordinates, a top-level window's in screen
// coordinates.
class WidgetImp {
public:
    virtual ~WidgetImp() = default;

    virtual void Destroy() = 0;
    virtual bool Exists() const = 0;
    // The portable window whose handlers hear of its events.
    virtual void SetOwner(Window* owner) = 0;

    virtual void Show(bool show) = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetText(const plat::String& text) = 0;
    virtual plat::String GetText() const = 0;
    virtual Rect GetWindowRect() const = 0;
    virtual Rect GetClientRect() const = 0;
    virtual void SetWindowRect(const Rect& rect) = 0;
    virtual void Enable(bool enable) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void Invalidate() = 0;
    virtual void SetFocus() = 0;
    // Below its siblings.
    virtual void Lower() {}
    virtual void CaptureMouse(bool capture) = 0;
    virtual void SetCursorShape(CursorShape) {}
    virtual Font* GetFont() = 0;
    virtual std::unique_ptr<GCImp> CreateGC(bool paintCycle) = 0;
};

// A window or dialog: made plain or from a template, with the controls of
// the template.
class WindowImp : public WidgetImp {
public:
    // Plain windows: top-level at 100,100, 300 by 300, or a child (id 1200).
    virtual bool CreatePlain(Window* parent) = 0;
    // A modeless dialog from a template; the owner's OnInitDialog runs inside.
    virtual bool CreateDialog(const DialogTemplate& source, Window* parent) = 0;
    // A modal dialog; returns the end code.
    virtual std::int32_t RunModal(const DialogTemplate& source, Window* parent) = 0;
    virtual void EndDialog(std::int32_t code) = 0;

    // Resizes so that the client area gets this size; the position stays.
    virtual void SetClientSize(std::int32_t width, std::int32_t height) = 0;
    // Screen position of the client area's top-left corner.
    virtual Point ClientOrigin() const = 0;
    virtual void SetMinimumClientSize(std::int32_t width, std::int32_t height) = 0;
    // The window's rectangle as the window system has it now, where a
    // toolkit's copy may lag behind (after a window manager framed it).
    virtual Rect ConfirmedWindowRect() const { return GetWindowRect(); }
    // Shown, raised and given the keyboard.
    virtual void Activate() = 0;
    // Shown where the keyboard stays with the window that has it.
    virtual void ShowInactive() { Show(true); }
    virtual void SetTopmost(bool topmost) = 0;

    // A window that draws its own caption has a frame; these are the
    // primitives it asks for. The window manager's move and resize (hit is
    // the border or corner grabbed): false where none answers, and the
    // frame then moves or sizes the window itself.
    virtual CaptionFrame* Frame() { return nullptr; }
    // The whole window in one colour (frame, caption band, client area);
    // none: the theme's. Defined with the frame.
    virtual void SetFaceColour(std::optional<plat::Colour> colour);
    // The tip shown while the pointer rests on the caption strip; none when
    // empty.
    virtual void SetCaptionTip(const plat::String&) {}
    // What kind of window of the program it is, for the window system
    // (WM_WINDOW_ROLE on X11): window managers and scripts tell by it.
    virtual void SetRole(const char*) {}
    virtual bool StartSystemMove() { return false; }
    virtual bool StartSystemResize(std::int32_t) { return false; }

    // Controls of a dialog made from a template, by id (owned by the dialog's
    // back-end), and controls made at run time.
    virtual ControlImp* Control(std::int32_t id) = 0;
    virtual ControlImp* CreateControl(ControlKind kind, std::int32_t id, const plat::String& text,
                                      const Rect& rect) = 0;
};

// A control of a dialog, as the portable controls drive it. A kind ignores
// the operations it has no use for.
class ControlImp : public WidgetImp {
public:
    virtual std::int32_t ControlId() const = 0;
    virtual ControlKind Kind() const = 0;

    virtual void SetCheck(bool checked) = 0;
    virtual bool GetCheck() const = 0;
    virtual void SetScrollBars(std::int32_t flags) = 0; // 1 horizontal, 2 vertical
    virtual std::int32_t ScrollBars() const = 0;
    virtual void SelectNothing() = 0;
    // More text at the end of an edit box, as a later piece of one SetText:
    // not a change of the user's (no notification, nothing to undo).
    virtual void AppendText(const plat::String& text) {
        plat::String whole = GetText();
        whole.Append(text);
        SetText(whole);
    }
    // An edit box's text with CR LF line ends, made straight from what the
    // back-end holds; false when it has no quicker way than GetText.
    virtual bool GetTextWithCrLf(plat::String&) const { return false; }
    // An edit box's next text, set in pieces, is this long: a back-end may
    // choose how to hold it before the first piece comes.
    virtual void ExpectText(std::size_t) {}
    // The toolkit's edit boxes have no limit of their own.
    virtual void RemoveTextLimit() {}
    virtual void SetColours(std::optional<plat::Colour> text, std::optional<plat::Colour> back) = 0;
    virtual void SetUnderlined(bool underlined) = 0;
    // An edit box that shows its text and takes no edits.
    virtual void SetReadOnly(bool) {}
    // A size grip of this height lies over the control's bottom-right
    // corner: its vertical scroll bar, when shown, ends above it.
    virtual void KeepCornerClear(std::int32_t) {}
    // A list's lines, in place of those it showed, the first one selected.
    virtual void SetLines(const std::vector<plat::String>&) {}
    // A list's selected line; -1 when none is.
    virtual std::int32_t SelectedLine() const { return -1; }
    virtual void SelectLine(std::int32_t) {}
};

} // namespace wkit
