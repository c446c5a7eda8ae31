#include "wkit/qt/Qt_ApplicationImp.h"

#include "wkit/Application.h"
#include "wkit/Window.h"
#include "wkit/qt/QtText.h"
#include "wkit/qt/Qt_DisplayChoice.h"
#include "wkit/qt/Qt_GCImp.h"
#include "wkit/qt/Qt_Input.h"
#include "wkit/qt/Qt_WindowImp.h"

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmapCache>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QTimerEvent>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace wkit {

namespace {

// The write end of the self-pipe: the signal handler only writes a byte, the
// event loop does the rest.
int signalPipe[2] = {-1, -1};

void OnSignal(int number) {
    const int saved = errno;
    const char byte = static_cast<char>(number);
    if (signalPipe[1] >= 0) {
        [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    }
    errno = saved;
}

} // namespace

std::uint32_t Qt_Timers::Start(std::uint32_t milliseconds) {
    const int id = startTimer(static_cast<int>(milliseconds));
    return id > 0 ? static_cast<std::uint32_t>(id) : 0;
}

void Qt_Timers::Stop(std::uint32_t id) {
    killTimer(static_cast<int>(id));
}

void Qt_Timers::timerEvent(QTimerEvent* event) {
    plat::Timers::Dispatch(static_cast<std::uint32_t>(event->timerId()));
}

bool Qt_InputFilter::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat()) {
            held_.insert(VirtualKeyOf(key->key()));
        }
        application_.KeyTyped();
        break;
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat()) {
            held_.erase(VirtualKeyOf(key->key()));
        }
        application_.InputArrived();
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        application_.InputArrived();
        break;
    case QEvent::ApplicationDeactivate:
        held_.clear();
        break;
    default:
        break;
    }
    return false;
}

bool Qt_InputFilter::IsKeyDown(std::int32_t key) const {
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    switch (key) {
    case plat::VkShift:
        return modifiers.testFlag(Qt::ShiftModifier);
    case plat::VkControl:
        return modifiers.testFlag(Qt::ControlModifier);
    case plat::VkAlt:
        return modifiers.testFlag(Qt::AltModifier);
    case plat::VkLeftButton:
        return buttons.testFlag(Qt::LeftButton);
    case plat::VkRightButton:
        return buttons.testFlag(Qt::RightButton);
    case plat::VkMiddleButton:
        return buttons.testFlag(Qt::MiddleButton);
    default:
        return held_.count(key) != 0;
    }
}

Qt_ApplicationImp::Qt_ApplicationImp(int argc, char** argv) : argc_(argc), argv_(argv) {
    // The toolkit wants a program name even when it was started without one.
    static char name[] = "noterix";
    static char* fallback[] = {name, nullptr};
    if (argc_ < 1 || argv_ == nullptr) {
        argc_ = 1;
        argv_ = fallback;
    }
    SetCurrent(this);
}

Qt_ApplicationImp::~Qt_ApplicationImp() {
    plat::Timers::Install(nullptr);
    plat::InstallKeyState(nullptr);
    tray_.Destroy();
    signals_.reset();
    watched_.clear();
    if (qApp != nullptr && caretRest_) {
        qApp->removeEventFilter(caretRest_.get());
    }
    caretRest_.reset();
    if (qApp != nullptr && input_) {
        qApp->removeEventFilter(input_.get());
    }
    menus_.Clear();
    timers_.reset();
    input_.reset();
    if (Current() == this) {
        SetCurrent(nullptr);
    }
    // Windows closed on the way out are deleted later, by a loop that no
    // longer runs. They go now, while the platform that shows them is still
    // there: left to the process's exit, Qt 6.8 deletes them after it.
    if (qApp != nullptr) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ownedApplication_.reset();
}

bool Qt_ApplicationImp::Initialise(Application& application) {
    application_ = &application;
    if (qApp == nullptr) {
        if (!ChooseDisplay()) {
            plat::String program;
            application.name.LoadString(program);
            std::fprintf(stderr,
                         "%s: there is no display to show windows on (no DISPLAY, and no "
                         "Wayland session the toolkit can use)\n",
                         program.c_str());
            return false;
        }
        ownedApplication_ = std::make_unique<QApplication>(argc_, argv_);
    }
    QApplication::setQuitOnLastWindowClosed(false);
    plat::String name;
    if (application.name.LoadString(name)) {
        QApplication::setApplicationName(ToQt(name));
        // An empty display name, so that X11 titles stay exactly the ones
        // the windows set: Qt would add " — Noterix" to "Noterix Options".
        QApplication::setApplicationDisplayName(QStringLiteral(""));
    }
    tray_.Attach(application);
    QIcon icon;
    if (Qt_TrayIcon::IconPixmap(application.largeIcon.id, icon) ||
        Qt_TrayIcon::IconPixmap(application.smallIcon.id, icon)) {
        QApplication::setWindowIcon(icon);
    }
    clock_.start();
    timers_ = std::make_unique<Qt_Timers>();
    plat::Timers::Install(timers_.get());
    input_ = std::make_unique<Qt_InputFilter>(application);
    qApp->installEventFilter(input_.get());
    plat::InstallKeyState(input_.get());
    caretRest_ = std::make_unique<Qt_CaretRest>();
    qApp->installEventFilter(caretRest_.get());
    // Qt trims its cache of drawn pixmaps on a 30 s timer that every paint
    // putting something into it starts again: a program left alone woke for
    // it after each start and each touch. What the notes draw is small and
    // quickly drawn again, so nothing is cached.
    QPixmapCache::setCacheLimit(0);

    idleTimer_.setSingleShot(true);
    QObject::connect(&idleTimer_, &QTimer::timeout, [this] { application_->IdleTimerFired(); });
    clickTimer_.setSingleShot(true);
    QObject::connect(&clickTimer_, &QTimer::timeout, [this] { application_->ClickTimerFired(); });

    // Logging out saves as leaving through the menu does.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [this](QSessionManager&) {
        application_->RunEndSequence(true);
        Quit(0);
    });
    InstallSignalPipe();
    return true;
}

void Qt_ApplicationImp::InstallSignalPipe() {
    if (signalPipe[0] < 0) {
        if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            signalPipe[0] = signalPipe[1] = -1;
            return;
        }
    }
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(number, &action, nullptr);
    }
    signals_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(signals_.get(), &QSocketNotifier::activated, [this] { SignalArrived(); });
}

void Qt_ApplicationImp::SignalArrived() {
    char bytes[16];
    while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    // The end sequence runs here, inside whatever loop is running, so that the
    // notes are saved even while a dialog is open; quietly, as nobody waits.
    application_->RunEndSequence(true);
    Quit(0);
}

std::int32_t Qt_ApplicationImp::Run() {
    if (quitRequested_) {
        return 0;
    }
    return QApplication::exec();
}

void Qt_ApplicationImp::Quit(std::int32_t code) {
    quitRequested_ = true;
    QCoreApplication::exit(code);
}

std::optional<Rect> Qt_ApplicationImp::WindowTypedInto() const {
    // What takes typed text takes input methods too: the edit boxes, and no
    // button or menu.
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || !focus->isActiveWindow() ||
        !focus->testAttribute(Qt::WA_InputMethodEnabled)) {
        return std::nullopt;
    }
    const QRect frame = focus->window()->frameGeometry();
    return Rect::FromSize(frame.x(), frame.y(), frame.width(), frame.height());
}

void Qt_ApplicationImp::EndHook() {
    idleTimer_.stop();
    clickTimer_.stop();
}

std::unique_ptr<WindowImp> Qt_ApplicationImp::CreateWindowImp(Window& owner) {
    return std::make_unique<Qt_WindowImp>(&owner);
}

std::unique_ptr<FontImp> Qt_ApplicationImp::CreateFontImp() {
    return std::make_unique<Qt_FontImp>();
}

std::unique_ptr<GCImp> Qt_ApplicationImp::CreateScreenGC() {
    return std::make_unique<Qt_GCImp>(nullptr, false);
}

void Qt_ApplicationImp::StartIdleTimer(std::uint32_t milliseconds) {
    idleTimer_.start(static_cast<int>(milliseconds));
}

void Qt_ApplicationImp::StartClickTimer(std::uint32_t milliseconds) {
    clickTimer_.start(static_cast<int>(milliseconds));
}

void Qt_ApplicationImp::StopClickTimer() {
    clickTimer_.stop();
}

std::uint64_t Qt_ApplicationImp::Milliseconds() const {
    return static_cast<std::uint64_t>(clock_.isValid() ? clock_.elapsed() : 0);
}

void Qt_ApplicationImp::RunFor(std::uint32_t milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(milliseconds), &loop, &QEventLoop::quit);
    loop.exec();
}

bool Qt_ApplicationImp::WatchReadable(int descriptor, std::function<void()> readable) {
    auto notifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated,
                     [readable = std::move(readable)] { readable(); });
    watched_[descriptor] = std::move(notifier);
    return true;
}

void Qt_ApplicationImp::Unwatch(int descriptor) {
    watched_.erase(descriptor);
}

} // namespace wkit
