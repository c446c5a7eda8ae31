/*
 * Implements the application back-end without a platform. It records what the program asks for
 * (icon changes, menus, opened links, notifications, colour pickers, modal dialogs) in public
 * lists for a test to inspect. It answers from scripted queues (menuChoices, pickedColours,
 * answers), taking one entry per request. After Initialise, a test can inject tray events and
 * timer firings into the Application. Run only calls the session function, so everything happens
 * synchronously inside it.
 */
#include "wkit/recording/Recording_ApplicationImp.h"

#include "wkit/Application.h"
#include "wkit/recording/Recording_WindowImp.h"

#include <utility>

namespace wkit {

// Only the most recent instance is current; the destructor clears the current pointer only while
// it still points here, so a newer instance stays registered.
Recording_ApplicationImp::Recording_ApplicationImp() {
    SetCurrent(this);
}

Recording_ApplicationImp::~Recording_ApplicationImp() {
    if (Current() == this) {
        SetCurrent(nullptr);
    }
}

bool Recording_ApplicationImp::Initialise(Application& application) {
    application_ = &application;
    return true;
}

// Quit only stores the code. A session that never calls Quit, or calls it with a negative code,
// makes Run return 0; Quit(3) makes it return 3.
std::int32_t Recording_ApplicationImp::Run() {
    quitCode = -1;
    if (session) {
        session();
    }
    return quitCode < 0 ? 0 : quitCode;
}

void Recording_ApplicationImp::Quit(std::int32_t code) {
    quitCode = code;
}

// Tray input is dropped until Initialise has run and the icon has actually been added.
void Recording_ApplicationImp::InjectIconFlags(std::uint32_t flags) {
    if (application_ != nullptr && iconAdded_) {
        application_->HandleIconFlags(flags);
    }
}

void Recording_ApplicationImp::InjectActivation(IconActivation reason,
                                                std::uint32_t heldModifiers) {
    // The held modifiers are stored even when the activation itself is dropped.
    modifiers = heldModifiers;
    if (application_ != nullptr && iconAdded_) {
        application_->IconActivated(reason);
    }
}

// The flag is cleared before the call, so each arming fires at most once.
void Recording_ApplicationImp::ElapseClickTimer() {
    if (clickTimerArmed_ && application_ != nullptr) {
        clickTimerArmed_ = false;
        application_->ClickTimerFired();
    }
}

void Recording_ApplicationImp::FireIdleTimer() {
    if (application_ != nullptr) {
        application_->IdleTimerFired();
    }
}

std::unique_ptr<WindowImp> Recording_ApplicationImp::CreateWindowImp(Window& owner) {
    return std::make_unique<Recording_WindowImp>(*this, &owner);
}

std::unique_ptr<FontImp> Recording_ApplicationImp::CreateFontImp() {
    return std::make_unique<Recording_FontImp>();
}

std::unique_ptr<GCImp> Recording_ApplicationImp::CreateScreenGC() {
    return std::make_unique<Recording_GCImp>(WorkArea());
}

// The wish and its tip are kept even without a tray, so NotificationAreaAppears can add the icon
// later. The first shown icon logs "add tip" and later calls log "modify tip". The icon number is
// not used.
bool Recording_ApplicationImp::SetIcon(std::uint16_t, const plat::String& toolTip) {
    iconWanted_ = true;
    wantedTip_ = toolTip.c_str();
    if (!trayAvailable) {
        return false;
    }
    iconLog.push_back(std::string(iconAdded_ ? "modify " : "add ") + toolTip.c_str());
    iconAdded_ = true;
    return true;
}

// For example, SetIcon with tip A while the tray is missing returns false and logs nothing; this
// call then logs "add A".
void Recording_ApplicationImp::NotificationAreaAppears() {
    trayAvailable = true;
    if (iconWanted_ && !iconAdded_) {
        iconLog.push_back("add " + wantedTip_);
        iconAdded_ = true;
    }
}

// "remove" is logged only if an icon was actually shown.
void Recording_ApplicationImp::RemoveIcon() {
    iconWanted_ = false;
    if (iconAdded_) {
        iconLog.emplace_back("remove");
        iconAdded_ = false;
    }
}

namespace {
// Separators are recorded as "-" and other items by their text.
std::vector<std::string> ItemTexts(const Menu& menu) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < menu.Count(); ++i) {
        const MenuItem& item = menu.At(i);
        texts.push_back(item.kind == MenuItem::Separator ? std::string("-") : item.text.c_str());
    }
    return texts;
}
} // namespace

void Recording_ApplicationImp::PrepareMenu(const Menu& menu) {
    preparedMenus.push_back(ItemTexts(menu));
}

// Records the menu that buildExported_ builds; nothing happens when it is unset or returns null.
void Recording_ApplicationImp::RefreshMenu() {
    if (buildExported_) {
        if (const std::shared_ptr<Menu> menu = buildExported_()) {
            refreshedMenus.push_back(ItemTexts(*menu));
        }
    }
}

// With no scripted choice the menu counts as dismissed and returns 0. The pending closingPress
// then moves into lastClosingPress_ and is emptied. Since lastClosingPress_ is reset on every
// call, it holds only the latest dismissal.
std::int32_t Recording_ApplicationImp::TrackMenuAt(const Menu& menu, Point at, MenuCorner corner) {
    shownMenus.push_back(ItemTexts(menu));
    menuPlaces.push_back(at);
    menuCorners.push_back(corner);
    menus.push_back(std::make_shared<Menu>(menu));
    lastClosingPress_.reset();
    if (menuChoices.empty()) {
        lastClosingPress_ = std::exchange(closingPress, std::nullopt);
        return 0;
    }
    const std::int32_t choice = menuChoices.front();
    menuChoices.pop_front();
    return choice;
}

bool Recording_ApplicationImp::OpenUrl(const plat::String& url) {
    openedUrls.emplace_back(url.c_str());
    return true;
}

bool Recording_ApplicationImp::Notify(const plat::String& title, const plat::String& text) {
    notifications.push_back(std::string(title.c_str()) + "\n" + text.c_str());
    return true;
}

// The title and the starting colour are recorded first. With no scripted colour, the caller's
// colour is left as it was and the result is false.
bool Recording_ApplicationImp::ChooseColour(WindowImp*, const plat::String& title,
                                            plat::Colour& colour) {
    colourPickers.emplace_back(title.c_str(), colour);
    std::optional<plat::Colour> picked;
    if (!pickedColours.empty()) {
        picked = pickedColours.front();
        pickedColours.pop_front();
    }
    if (picked) {
        colour = *picked;
    }
    return picked.has_value();
}

// Fixed sizes keep layouts the same from run to run; a metric not listed gives 0.
std::int32_t Recording_ApplicationImp::GetMetric(Metric metric) const {
    switch (metric) {
    case ScrollBarWidth:
    case ScrollBarHeight:
        return 16;
    case SmallButtonWidth:
    case SmallButtonHeight:
        return 16;
    case SizeFrameWidth:
    case SizeFrameHeight:
        return 4;
    case CaptionHeight:
        return 18;
    case MenuCheckWidth:
        return 13;
    case OwnCaptionHeight:
        return 16;
    case DragDistance:
        return 4;
    }
    return 0;
}

void Recording_ApplicationImp::RecordModal(ShownDialog shown) {
    dialogs.push_back(std::move(shown));
}

// When the queue is empty, the result is false and answer is left untouched.
bool Recording_ApplicationImp::NextAnswer(ScriptedAnswer& answer) {
    if (answers.empty()) {
        return false;
    }
    answer = answers.front();
    answers.pop_front();
    return true;
}

} // namespace wkit
