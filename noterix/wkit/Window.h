#pragma once

#include "wkit/InputCodes.h"
#include "wkit/MessageTarget.h"
#include "wkit/WindowBackend.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace wkit {

class GC;

// A window whose toolkit side is a back-end made by the application's
// back-end. The object exists before its window and may outlive it; deleting
// it destroys a window that still exists.
class Window : public MessageTarget {
public:
    explicit Window(Window* parent = nullptr);
    ~Window() override;

    // Handlers called by the back-end, in slot order; false lets the back-end
    // do its default processing.
    virtual bool OnDestroy();                                               // slot 10
    virtual bool OnPaint();                                                 // slot 11
    virtual bool OnMove(std::int32_t x, std::int32_t y);                    // slot 12
    virtual bool GetMinimumSize(std::int32_t& width, std::int32_t& height); // slot 13
    virtual bool OnSize(std::int32_t width, std::int32_t height);           // slot 14
    virtual bool OnSetFocus();                                              // slot 15
    virtual bool OnKillFocus();                                             // slot 16
    virtual bool OnCancelMode();                                            // slot 17
    // slot 18 is not used by this library
    virtual bool OnClose();                                            // slot 19
    virtual bool OnChar(std::int32_t character);                       // slot 20
    virtual bool OnKeyDown(std::int32_t key, std::uint32_t flags);     // slot 21
    virtual bool OnKeyUp(std::int32_t key, std::uint32_t flags);       // slot 22
    virtual bool OnActivate(bool active);                              // slot 23
    virtual bool WantsKey(std::int32_t key);                           // slot 24
    virtual bool OnMouseDown(std::uint32_t flags, Point point);        // slot 25
    virtual bool OnMouseDoubleClick(std::uint32_t flags, Point point); // slot 26
    virtual bool OnMouseUp(std::uint32_t flags, Point point);          // slot 27
    virtual bool OnMouseMove(Point point);                             // slot 28
    virtual bool OnMouseWheel(std::int32_t delta);                     // slot 29
    virtual bool OnMouseLeave();

    // A window that draws its own caption (the OwnCaption style) gets the
    // mouse over its caption strip and borders here. The hit test answers
    // which part a point is on (the back-end's answer comes in); the mouse
    // handler returns true when it took the event, otherwise the back-end
    // moves or sizes the window, or closes it from the close box.
    virtual std::int32_t OnNonClientHitTest(Point point, std::int32_t hit);
    virtual bool OnNonClientMouse(NonClientEvent event, std::uint32_t flags, Point point,
                                  std::int32_t hit);
    // After the back-end painted the caption strip and its close box: the
    // window's own additions (use a RedrawGC, in window coordinates).
    virtual bool OnNonClientPaint();
    // What the window shows when a test asks (the recording back-end).
    virtual plat::String DescribeText() const;
    // The person begins to move or size the window (its caption, a border,
    // its size grip): where the window goes from now on is their choice,
    // not the window system's whim.
    virtual void OnPlacedByUser();

    // A plain top-level window (100,100, 300 by 300) or a child of the parent.
    bool Create();
    void Destroy();
    bool Exists() const { return imp_ != nullptr && imp_->Exists(); }

    Window* Parent() const { return parent_; }
    // The back-end: of this window, or of the control it is attached to.
    WidgetImp* Imp() const { return imp_; }
    // The back-end made for this window itself; none for an attached control.
    WindowImp* OwnImp() const { return ownedImp_.get(); }
    void Show(bool show = true);
    void Hide() { Show(false); }
    bool IsVisible() const;
    void SetText(const plat::String& text);
    plat::String GetText() const;
    Rect GetWindowRect() const;
    // As the window system has it now: asks it, where GetWindowRect gives
    // the toolkit's copy, which can lag behind a window manager.
    Rect ConfirmedWindowRect() const;
    Rect GetClientRect() const;
    void SetWindowRect(const Rect& rect);
    // Sizes the window so that its client area gets this size.
    void SetClientSize(std::int32_t width, std::int32_t height);
    void SetMinimumClientSize(std::int32_t width, std::int32_t height);
    void Move(std::int32_t x, std::int32_t y);
    void Enable(bool enable = true);
    bool IsEnabled() const;
    void Invalidate();
    void SetFocus();
    void Activate();
    // Shown, the keyboard left where it is (a window nobody asked for).
    void ShowInactive();
    void SetTopmost(bool topmost);
    // A window that draws its own caption, in one colour whole (none: the
    // theme's colours).
    void SetFaceColour(std::optional<plat::Colour> colour);
    // A window that draws its own caption: what the pointer resting on the
    // caption shows (empty: nothing).
    void SetCaptionTip(const plat::String& tip);
    // The kind of window it is, for the window system.
    void SetRole(const char* role);
    // Every mouse event goes to this window until released.
    void CaptureMouse(bool capture);
    // In a window that draws its own caption: the caption button's square,
    // counted from the right (0 is the close box), in window coordinates.
    Rect CaptionButtonRect(std::int32_t fromRight) const;
    // The user closes the window (its close box, the window manager's close):
    // OnClose may refuse; otherwise the window goes.
    virtual void CloseByUser();
    Font* GetFont();
    // A drawing context outside the paint cycle (measuring); ReleaseGC ends it.
    GC* CreateGC();
    static void ReleaseGC(GC* gc);

    // Window timers: stopped when the window goes.
    std::uint32_t StartTimer(bool repeat, std::uint32_t milliseconds,
                             void (*callback)(std::uint32_t, void*), void* data);

    // Called by the back-end when its window is gone.
    void WindowDestroyed();
    // Attaches to a back-end owned elsewhere (a dialog's control).
    void AttachImp(WidgetImp* imp);
    void DetachImp();

protected:
    void EnsureImp();

private:
    Window* parent_;
    std::unique_ptr<WindowImp> ownedImp_;
    WidgetImp* imp_ = nullptr;
    bool inDestroyed_ = false;
};

} // namespace wkit
