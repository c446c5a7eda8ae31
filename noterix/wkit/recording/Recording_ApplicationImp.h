#pragma once

#include "wkit/ApplicationBackend.h"
#include "wkit/Menu.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wkit {

class Application;

// How a test answers the next modal dialog: tick its check box, then press
// the button with this caption (mnemonic markers ignored) or this id. With
// neither, the dialog is dismissed as by Escape.
struct ScriptedAnswer {
    std::string button;
    std::int32_t id = 0;
    bool tickCheckBox = false;
};

// A modal dialog as it was shown.
struct ShownDialog {
    std::uint16_t templateId;
    std::string title;
    std::string text;
    std::vector<std::string> buttons; // captions of the shown buttons
    bool checkBoxShown;
};

// A back-end without a display, for tests of the logic above the library:
// it records the icon and the dialogs, and takes clicks, menu choices and
// dialog answers from the test.
class Recording_ApplicationImp : public ApplicationImp,
                                 public TrayIconImp,
                                 public MenuImp,
                                 public ServicesImp {
public:
    Recording_ApplicationImp();
    ~Recording_ApplicationImp() override;

    // --- what the test sets and reads ---
    bool trayAvailable = true;
    std::vector<std::string> iconLog; // "add <tip>", "modify <tip>", "remove"
    std::deque<std::int32_t> menuChoices;
    std::vector<std::vector<std::string>> shownMenus;    // item texts, "-" for separators
    std::vector<std::shared_ptr<Menu>> menus;            // the menus as shown
    std::vector<std::vector<std::string>> preparedMenus; // readied ahead of a click
    std::deque<ScriptedAnswer> answers;
    // Runs while each modal dialog is open, before it is answered.
    std::function<void()> whileModal;
    std::vector<ShownDialog> dialogs;
    std::vector<std::uint32_t> idleTimerStarts;
    std::uint32_t modifiers = 0;
    std::uint64_t now = 0;
    std::int32_t quitCode = -1;
    std::vector<std::string> openedUrls;
    std::vector<std::string> notifications; // title, a line break, text
    // The colour picker: each showing's title and starting colour, and the
    // colours the test picks in turn (none: put away by Escape).
    std::vector<std::pair<std::string, plat::Colour>> colourPickers;
    std::deque<std::optional<plat::Colour>> pickedColours;
    // Runs as the message loop: the test's session.
    std::function<void()> session;

    void InjectIconFlags(std::uint32_t flags);
    // A notification area appears: the icon wanted shows.
    void NotificationAreaAppears();
    void InjectActivation(IconActivation reason, std::uint32_t heldModifiers = 0);
    bool ClickTimerArmed() const { return clickTimerArmed_; }
    void ElapseClickTimer();
    void FireIdleTimer();

    // --- the back-end ---
    bool Initialise(Application& application) override;
    std::int32_t Run() override;
    void Quit(std::int32_t code) override;
    void EndHook() override { endHooks++; }
    int endHooks = 0;
    TrayIconImp& TrayIcon() override { return *this; }
    MenuImp& Menus() override { return *this; }
    ServicesImp& Services() override { return *this; }

    std::unique_ptr<WindowImp> CreateWindowImp(Window& owner) override;
    std::unique_ptr<FontImp> CreateFontImp() override;
    std::unique_ptr<GCImp> CreateScreenGC() override;

    bool SetIcon(std::uint16_t iconId, const plat::String& toolTip) override;
    void RemoveIcon() override;
    bool IconAdded() const override { return iconAdded_; }
    // Records the menu and answers with the next scripted choice.
    std::int32_t TrackMenuAt(const Menu& menu, Point at, MenuCorner corner) override;
    std::vector<Point> menuPlaces; // where each menu was shown, by which corner
    std::vector<MenuCorner> menuCorners;
    void PrepareMenu(const Menu& menu) override;
    // The exported menu (a StatusNotifierItem host's), as each refresh built it.
    void SetMenu(MenuBuilder build, MenuChoice) override { buildExported_ = std::move(build); }
    void RefreshMenu() override;
    std::vector<std::vector<std::string>> refreshedMenus;
    // The next menu shown without a scripted choice is closed by a left
    // press here, outside it (once).
    std::optional<Point> closingPress;
    std::optional<Point> ClosingPress() const override { return lastClosingPress_; }

    void StartIdleTimer(std::uint32_t milliseconds) override {
        idleTimerStarts.push_back(milliseconds);
    }
    void StartClickTimer(std::uint32_t) override { clickTimerArmed_ = true; }
    void StopClickTimer() override { clickTimerArmed_ = false; }
    std::uint32_t DoubleClickInterval() const override { return doubleClickInterval; }
    static constexpr std::uint32_t doubleClickInterval = 400;
    std::uint64_t Milliseconds() const override { return now; }
    // Time passes with nothing happening.
    void RunFor(std::uint32_t milliseconds) override { now += milliseconds; }
    bool WatchReadable(int descriptor, std::function<void()> readable) override {
        watched[descriptor] = std::move(readable);
        return true;
    }
    void Unwatch(int descriptor) override { watched.erase(descriptor); }
    // Where the test has a text box of the program holding the keyboard.
    std::optional<Rect> windowTypedInto;
    std::optional<Rect> WindowTypedInto() const override { return windowTypedInto; }
    // The descriptors the program watches; a test calls back as the loop would.
    std::map<int, std::function<void()>> watched;
    std::uint32_t ModifierFlags() const override { return modifiers; }
    Point CursorPosition() const override { return Point{600, 700}; }
    Rect WorkArea() const override { return Rect{0, 0, 1280, 1000}; }
    bool OpenUrl(const plat::String& url) override;
    bool Notify(const plat::String& title, const plat::String& text) override;
    bool ChooseColour(WindowImp* owner, const plat::String& title, plat::Colour& colour) override;
    std::int32_t GetMetric(Metric metric) const override;
    Rect NotificationArea() const override { return Rect{1130, 970, 1280, 1000}; }

    // Called by the recording windows.
    void RecordModal(ShownDialog shown);
    bool NextAnswer(ScriptedAnswer& answer);

private:
    Application* application_ = nullptr;
    std::optional<Point> lastClosingPress_;
    MenuBuilder buildExported_;
    bool iconAdded_ = false;
    bool iconWanted_ = false;
    std::string wantedTip_;
    bool clickTimerArmed_ = false;
};

} // namespace wkit
