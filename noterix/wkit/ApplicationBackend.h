#pragma once

// The application side of a back-end, narrow as the toolkit's own platform
// classes are: the integration and the loop, the notification-area icon,
// popup menus, and the desktop's services. A back-end makes the parts it
// has; defaults stand where it may not care.

#include "plat/Colour.h"
#include "plat/String.h"
#include "wkit/Rect.h"
#include "wkit/WindowBackend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace wkit {

class Application;
class Menu;
enum class MenuCorner;

// Activation reasons of the notification-area icon as the toolkit reports
// them; the library turns them into mouse flags.
enum class IconActivation { Trigger, DoubleClick, Context, Middle };

// The notification-area icon. Without a notification area the icon is kept
// wanted and shows as soon as one appears (an XEmbed tray or a
// StatusNotifierItem host), as often as one comes back.
class TrayIconImp {
public:
    virtual ~TrayIconImp() = default;
    // Shows or updates the icon: false while there is no notification area.
    virtual bool SetIcon(std::uint16_t iconId, const plat::String& toolTip) = 0;
    virtual void RemoveIcon() = 0;
    // Shown in a notification area now.
    virtual bool IconAdded() const = 0;
    // The icon's menu, for a notification area that shows it itself (a
    // StatusNotifierItem host, through DBusMenu): built afresh before each
    // showing, the chosen command id handed back. Where the program shows
    // its menu itself (XEmbed), a back-end ignores it.
    using MenuBuilder = std::function<std::shared_ptr<Menu>()>;
    using MenuChoice = std::function<void(std::int32_t command)>;
    virtual void SetMenu(MenuBuilder, MenuChoice) {}
    // Brings the exported menu up to date ahead of its showing: a host that
    // hears of a new layout while the menu is on the screen (xfce4-panel)
    // keeps its first size and cuts the menu off.
    virtual void RefreshMenu() {}
    // The notification area's rectangle on the screen.
    virtual Rect NotificationArea() const = 0;
};

// Popup menus.
class MenuImp {
public:
    virtual ~MenuImp() = default;
    // Shows the menu with the corner at the point (kept on the screen); the
    // chosen command id, or 0.
    virtual std::int32_t TrackMenuAt(const Menu& menu, Point at, MenuCorner corner) = 0;
    // Readies the toolkit's form of a menu that is likely to be shown soon,
    // so that showing it then is quick.
    virtual void PrepareMenu(const Menu&) {}
    // Closes the menu being shown, if any: its TrackMenuAt returns 0.
    virtual void DismissMenu() {}
    // Where the left press was that closed the last menu shown, outside it;
    // none when it closed otherwise. The press is the menu's, not the
    // window's under it.
    virtual std::optional<Point> ClosingPress() const { return std::nullopt; }
};

// What the desktop offers beside windows: the pointer, the screen, links,
// the sizes of the system's furniture.
class ServicesImp {
public:
    virtual ~ServicesImp() = default;

    // Shift 0x20000, Ctrl 0x10000, Alt 0x40000 as held now.
    virtual std::uint32_t ModifierFlags() const = 0;
    virtual Point CursorPosition() const = 0;
    virtual Rect WorkArea() const = 0;
    virtual bool OpenUrl(const plat::String& url) = 0;
    virtual std::uint32_t DoubleClickInterval() const = 0;

    enum Metric {
        ScrollBarWidth,
        ScrollBarHeight,
        SmallButtonWidth,
        SmallButtonHeight,
        SizeFrameWidth,
        SizeFrameHeight,
        CaptionHeight,
        MenuCheckWidth,
        // The caption strip of a window that draws its own.
        OwnCaptionHeight,
        // How far the pointer moves with a button held before it drags.
        DragDistance
    };
    virtual std::int32_t GetMetric(Metric metric) const = 0;
    // Whether a window may choose its place and learn where it is. Native
    // Wayland gives neither: the compositor places windows and reports 0,0.
    virtual bool WindowsKnowTheirPlaces() const { return true; }
    // A desktop notification (org.freedesktop.Notifications): sent, not
    // waited on; false where there is no session bus to send it on. No
    // notification server is a normal case, which the sender never learns.
    virtual bool Notify(const plat::String&, const plat::String&) { return false; }
    // A colour picker, modal above the owner's window (none:
    // above every window of the program), starting at colour: true with
    // the colour chosen in it, false when it was put away.
    virtual bool ChooseColour(WindowImp*, const plat::String&, plat::Colour&) { return false; }
    // Window animation: X11 window managers animate windows themselves.
    virtual bool AnimationEnabled() const { return false; }
    // Draws the window flying from one rectangle to another.
    virtual void Animate(const Rect&, const Rect&) {}
};

// The toolkit's integration: the loop, its timers and clock, and the
// factories of windows, fonts and the other parts.
class ApplicationImp {
public:
    virtual ~ApplicationImp() = default;

    // The toolkit, input stamping, timers and the end signals.
    virtual bool Initialise(Application& application) = 0;
    // Runs the message loop until Quit; returns the quit code.
    virtual std::int32_t Run() = 0;
    virtual void Quit(std::int32_t code) = 0;
    // The back-end's part of the end sequence.
    virtual void EndHook() {}

    virtual std::unique_ptr<WindowImp> CreateWindowImp(Window& owner) = 0;
    virtual std::unique_ptr<FontImp> CreateFontImp() = 0;
    // A context for measuring text when no window is at hand.
    virtual std::unique_ptr<GCImp> CreateScreenGC() = 0;

    // One single-shot timer for the idle rule and one for telling a single
    // click from a double click; starting again replaces the earlier one.
    virtual void StartIdleTimer(std::uint32_t milliseconds) = 0;
    virtual void StartClickTimer(std::uint32_t milliseconds) = 0;
    virtual void StopClickTimer() = 0;
    virtual std::uint64_t Milliseconds() const = 0;
    // Runs the loop (a nested one) for this long, then returns.
    virtual void RunFor(std::uint32_t milliseconds) = 0;
    // Calls back from the loop whenever the descriptor is readable, until
    // it is unwatched. False when the loop cannot watch it.
    virtual bool WatchReadable(int, std::function<void()>) { return false; }
    virtual void Unwatch(int) {}
    // The window, on the screen, whose text box has the keyboard; none when
    // no text box of the program has it.
    virtual std::optional<Rect> WindowTypedInto() const { return std::nullopt; }

    // The other parts, owned by the back-end.
    virtual TrayIconImp& TrayIcon() = 0;
    virtual MenuImp& Menus() = 0;
    virtual ServicesImp& Services() = 0;

    static ApplicationImp* Current();

protected:
    static void SetCurrent(ApplicationImp* imp);
};

} // namespace wkit
