/*
 * Runs the program's life around a back-end object. RunProgram makes and initialises the back-end,
 * creates the main window, calls OnStart and runs the loop, then finishes with RunEndSequence.
 * Icon clicks reach an IconClickSynthesiser built in SetImp, which turns them into flags that
 * ClassifyIconClick maps to a menu or a command. Idle handlers, top-level windows and kept windows
 * are lists held here: the end sequence destroys the top-level windows, and the destructor frees
 * the kept ones before the back-end goes. ApplicationDialog owns a dialog and makes it the main
 * window.
 */
#include "wkit/Application.h"

#include "plat/Preferences.h"
#include "wkit/Desktop.h"
#include "wkit/Dialog.h"
#include "wkit/Window.h"

#include <algorithm>

namespace wkit {

namespace {
// The last Application constructed; the destructor clears it only if it still points at that one.
Application* current = nullptr;
} // namespace

Application* Application::Get() {
    return current;
}

Application::Application() {
    current = this;
}

Application::~Application() {
    // Kept windows go while their back-end is still there.
    kept_.clear();
    // Timers and windows may still call in while the back-end winds down.
    imp_.reset();
    if (current == this) {
        current = nullptr;
    }
}

// A null back-end returns before the idle rule and click synthesiser are made, so those stay as
// they were; both hold lambdas that call back into this object and its back-end.
void Application::SetImp(std::unique_ptr<ApplicationImp> imp) {
    imp_ = std::move(imp);
    if (!imp_) {
        return;
    }
    idle_ = std::make_unique<IdleRule>([this](std::uint32_t ms) { imp_->StartIdleTimer(ms); },
                                       [this] { return RunIdleHandlers(); });
    // Its callbacks act on synthesised flags, start and stop the click timer, ask whether a single
    // click only shows a menu, and dismiss a menu while one is showing.
    clicks_ = std::make_unique<IconClickSynthesiser>(
        [this](std::uint32_t flags) { HandleIconFlags(flags); },
        [this](std::uint32_t ms) { imp_->StartClickTimer(ms); }, [this] { imp_->StopClickTimer(); },
        [this](std::uint32_t modifiers) { return SingleClickShowsMenu(modifiers); },
        [this] {
            if (showingMenu_) {
                Menu::DismissShown();
            }
        });
}

bool Application::OnStart() {
    return true;
}
void Application::OnQuit() {}
bool Application::CreateMainWindow() {
    return true;
}
bool Application::InstantiateMainDialog() {
    return false;
}
void Application::ReservedSlot11() {}

bool Application::SingleClickShowsMenu(std::uint32_t) {
    return false;
}

IconAction Application::ClassifyIconClick(std::uint32_t flags) {
    return BaseIconPolicy(flags);
}

std::shared_ptr<Menu> Application::BuildIconMenu(std::shared_ptr<Menu> menu, std::uint32_t) {
    return menu;
}

bool Application::Initialise() {
    if (!imp_ || !imp_->Initialise(*this)) {
        return false;
    }
    return CreateMainWindow();
}

std::int32_t Application::RunProgram() {
    // CreateImp may fail, or succeed without setting a back-end; both give -1.
    if (!imp_ && !CreateImp()) {
        return -1;
    }
    if (!imp_) {
        return -1;
    }
    std::int32_t code = 0;
    if (!imp_->Initialise(*this)) {
        // Nowhere to show a window: a failure, not a copy that stood down.
        RunEndSequence();
        return -1;
    }
    // If the main window cannot be made, or OnStart returns false, the loop is skipped and the
    // code stays 0. An end sequence already run during OnStart has set ended_, which also skips
    // the loop.
    if (CreateMainWindow()) {
        // OnQuit belongs to a program that started: one that never loaded its
        // data must not write it back.
        started_ = OnStart();
        if (started_ && !ended_) {
            code = imp_->Run();
        }
    }
    RunEndSequence();
    return code;
}

void Application::RunEndSequence(bool quietly) {
    if (ended_) {
        return;
    }
    // Set first, so a call made from inside the steps below returns at once; the quiet flag is
    // stored before OnQuit, so OnQuit can read EndingQuietly.
    ended_ = true;
    endingQuietly_ = quietly;
    if (imp_) {
        imp_->EndHook();
    }
    if (started_) {
        OnQuit();
    }
    // Destroying a window may take others with it: take one at a time.
    while (!topLevel_.empty()) {
        // Popped before Destroy, so a RemoveTopLevel made during Destroy finds nothing left to
        // erase.
        Window* window = topLevel_.back();
        topLevel_.pop_back();
        window->Destroy();
    }
    RemoveIcon();
    plat::Preferences::Get().Flush();
}

void Application::Quit(std::int32_t code) {
    if (imp_) {
        imp_->Quit(code);
    }
}

bool Application::AddIcon() {
    if (!imp_) {
        return false;
    }
    // The menu is asked for each time it is needed; a command of 0 is dropped.
    imp_->TrayIcon().SetMenu([this] { return ExportedIconMenu(); },
                             [this](std::int32_t command) {
                                 if (command != 0) {
                                     OnCommand(command);
                                 }
                             });
    plat::String tip;
    name.LoadString(tip);
    // This resets the icon to the small icon, which is why RestoreIcon ends by calling AddIcon.
    currentIcon_ = smallIcon.id;
    return imp_->TrayIcon().SetIcon(currentIcon_, tip);
}

void Application::RemoveIcon() {
    if (imp_ && imp_->TrayIcon().IconAdded()) {
        imp_->TrayIcon().RemoveIcon();
    }
}

bool Application::SetIconToolTip(const plat::String& tip) {
    return imp_ && imp_->TrayIcon().SetIcon(currentIcon_, tip);
}

bool Application::SetAlternateIcon(std::uint16_t iconId, std::int32_t defaultCommand) {
    if (!imp_) {
        return false;
    }
    // The default is saved only on the first swap. Example: with a default of 32780, calling
    // SetAlternateIcon(id, 42001) and then (id, 101) keeps 32780 saved, and RestoreIcon puts it
    // back and clears the saved value.
    if (savedDefaultCommand_ == 0) {
        savedDefaultCommand_ = defaultIconCommand;
    }
    defaultIconCommand = defaultCommand;
    currentIcon_ = iconId;
    plat::String tip;
    name.LoadString(tip);
    return imp_->TrayIcon().SetIcon(currentIcon_, tip);
}

bool Application::RestoreIcon() {
    if (savedDefaultCommand_ != 0) {
        defaultIconCommand = savedDefaultCommand_;
        savedDefaultCommand_ = 0;
    }
    return AddIcon();
}

void Application::HandleIconFlags(std::uint32_t flags) {
    const IconAction action = ClassifyIconClick(flags);
    switch (action) {
    case IconShowMenu:
        ShowIconMenu(flags);
        break;
    case IconDefaultCommand:
    case IconAlternateCommand:
        OnCommand(action == IconDefaultCommand ? defaultIconCommand : alternateIconCommand);
        // What the command changed is in the panel's menu before the next
        // right click: a panel that gets a new layout while it shows the
        // menu cuts it off, and the idle refresh may not have come yet.
        if (imp_) {
            imp_->TrayIcon().RefreshMenu();
        }
        break;
    case IconNothing:
        break;
    }
}

bool Application::LoadIconMenu() {
    if (!iconMenuLoaded_) {
        // Marked before loading, so a template that fails to load is not tried again and the
        // result stays false.
        iconMenuLoaded_ = true;
        // The icon menu is the template's first popup.
        if (std::shared_ptr<Menu> whole = Menu::Load(iconMenu.id)) {
            for (std::size_t i = 0; i < whole->Count(); ++i) {
                if (whole->At(i).submenu) {
                    loadedIconMenu_ = whole->At(i).submenu;
                    break;
                }
            }
        }
    }
    return loadedIconMenu_ != nullptr;
}

std::shared_ptr<Menu> Application::ExportedIconMenu() {
    if (!LoadIconMenu()) {
        return nullptr;
    }
    // Built as for a right-button release, which gives the menu a notification area shows by
    // itself.
    std::shared_ptr<Menu> menu = BuildIconMenu(loadedIconMenu_, IconRight | IconUp);
    if (menu) {
        menu->SetDefaultItem(defaultIconCommand);
    }
    return menu;
}

void Application::PrepareIconMenus() {
    if (showingMenu_ || !imp_ || !LoadIconMenu()) {
        return;
    }
    // Both menus a click can ask for, left and right release, are built and prepared ahead of
    // time; this is skipped while a menu is showing.
    for (const std::uint32_t flags : {IconLeft | IconUp, IconRight | IconUp}) {
        if (std::shared_ptr<Menu> menu = BuildIconMenu(loadedIconMenu_, flags)) {
            menu->SetDefaultItem(defaultIconCommand);
            menu->Prepare();
        }
    }
    imp_->TrayIcon().RefreshMenu();
}

void Application::ShowIconMenu(std::uint32_t flags) {
    if (showingMenu_ || !imp_ || !LoadIconMenu()) {
        return;
    }
    std::shared_ptr<Menu> menu = BuildIconMenu(loadedIconMenu_, flags);
    if (!menu) {
        return;
    }
    menu->SetDefaultItem(defaultIconCommand);
    // Track runs until the menu closes. Meanwhile showingMenu_ makes further icon clicks leave the
    // menu alone instead of opening another, and lets the synthesiser's callback dismiss it.
    showingMenu_ = true;
    const std::int32_t command = menu->Track();
    showingMenu_ = false;
    if (command != 0) {
        OnCommand(command);
        return;
    }
    // The menu took the press that closed it. On the icon, while a single
    // click shown at once may still become a double click, it is the icon's
    // second click.
    const std::optional<Point> press = imp_->Menus().ClosingPress();
    if (press && clicks_ && clicks_->SingleShown() &&
        imp_->TrayIcon().NotificationArea().Contains(*press)) {
        IconActivated(IconActivation::Trigger);
    }
}

void Application::IconActivated(IconActivation reason) {
    if (clicks_) {
        clicks_->Activated(reason, Desktop::ModifierFlags(), Desktop::DoubleClickInterval());
    }
}

void Application::ClickTimerFired() {
    if (clicks_) {
        clicks_->TimerFired();
    }
}

void Application::InputArrived() {
    if (idle_) {
        idle_->Input(imp_->Milliseconds());
    }
}

void Application::KeyTyped() {
    InputArrived();
    if (imp_) {
        lastKeyAt_ = imp_->Milliseconds();
    }
}

void Application::WaitForTypingPause() {
    // Waits out the rest of the pause. Example: last key at 10000 ms and now 10600 gives since =
    // 600, so the loop runs 900 ms more; keys typed meanwhile move lastKeyAt_, and the loop goes
    // round again. With no key ever typed it returns at once.
    while (imp_ && lastKeyAt_) {
        const std::uint64_t since = imp_->Milliseconds() - *lastKeyAt_;
        if (since >= TypingPause) {
            return;
        }
        imp_->RunFor(static_cast<std::uint32_t>(TypingPause - since));
    }
}

std::optional<Rect> Application::WindowTypedInto() const {
    return imp_ ? imp_->WindowTypedInto() : std::nullopt;
}

void Application::ScheduleIdleWork() {
    InputArrived();
}

void Application::IdleTimerFired() {
    if (idle_) {
        idle_->TimerFired(imp_->Milliseconds());
    }
}

void Application::MainWindowDestroyed() {
    RemoveIcon();
    Quit(0);
}

bool Application::WatchReadable(int descriptor, std::function<void()> readable) {
    return imp_ && imp_->WatchReadable(descriptor, std::move(readable));
}

void Application::Unwatch(int descriptor) {
    if (imp_) {
        imp_->Unwatch(descriptor);
    }
}

void Application::AddIdleHandler(IdleHandler* handler) {
    idleHandlers_.push_back(handler);
}

void Application::RemoveIdleHandler(IdleHandler* handler) {
    idleHandlers_.erase(std::remove(idleHandlers_.begin(), idleHandlers_.end(), handler),
                        idleHandlers_.end());
}

bool Application::RunIdleHandlers() {
    bool worked = false;
    // Copied so that a handler can add or remove handlers from inside OnIdle.
    const std::vector<IdleHandler*> handlers = idleHandlers_;
    for (IdleHandler* handler : handlers) {
        if (handler->enabled && handler->OnIdle(idleCounter_)) {
            worked = true;
        }
    }
    // Counts consecutive rounds in which some handler worked. Over rounds that work, work and do
    // nothing, handlers see 0, 1 and 2, and the next round sees 0 again.
    idleCounter_ = worked ? idleCounter_ + 1 : 0;
    return worked;
}

void Application::AddTopLevel(Window* window) {
    // Adding a window twice keeps a single entry, so one RemoveTopLevel takes it out.
    if (std::find(topLevel_.begin(), topLevel_.end(), window) == topLevel_.end()) {
        topLevel_.push_back(window);
    }
}

void Application::RemoveTopLevel(Window* window) {
    topLevel_.erase(std::remove(topLevel_.begin(), topLevel_.end(), window), topLevel_.end());
}

void Application::Keep(std::unique_ptr<Window> window) {
    // Not freed from inside their own handlers (the window is closing): the
    // ones gone are freed when the next one comes.
    std::erase_if(kept_, [](const std::unique_ptr<Window>& kept) { return !kept->Exists(); });
    kept_.push_back(std::move(window));
}

ApplicationDialog::~ApplicationDialog() {
    // The main dialog, made by CreateMainDialog, is owned and freed here.
    delete mainDialog_;
    mainDialog_ = nullptr;
}

Dialog* ApplicationDialog::CreateMainDialog() {
    return nullptr;
}

bool ApplicationDialog::InstantiateMainDialog() {
    mainDialog_ = CreateMainDialog();
    return mainDialog_ != nullptr;
}

bool ApplicationDialog::CreateMainWindow() {
    if (!InstantiateMainDialog()) {
        return false;
    }
    mainWindow_ = mainDialog_;
    // The dialog is shown at start when that is asked for, or when there is no icon to reach it
    // by; with useNotificationArea true and showMainDialogAtStart false it stays hidden.
    const bool show = showMainDialogAtStart || !useNotificationArea;
    if (!mainDialog_->Create(show)) {
        // A dialog that failed to create stays as MainDialog and is still freed by the destructor.
        mainWindow_ = nullptr;
        return false;
    }
    // The icon shows now, or as soon as a notification area appears: a
    // desktop without one still has the program.
    if (useNotificationArea) {
        AddIcon();
    }
    return true;
}

} // namespace wkit
