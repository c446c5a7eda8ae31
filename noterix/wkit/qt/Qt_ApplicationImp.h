/*
 * Qt back-end of the application. Qt_Timers turns QObject timer events into plat::Timers
 * dispatches, and Qt_InputFilter watches every application event to report input and track held
 * keys. Qt_ApplicationImp owns these, the idle and click timers, the tray, menus, services and the
 * signal self-pipe notifier. It creates the QApplication only when none exists. Initialise must
 * run before Run, and the destructor uninstalls the hooks before releasing its QApplication.
 */
#pragma once

#include "plat/KeyState.h"
#include "plat/Timers.h"
#include "wkit/Backend.h"
#include "wkit/qt/Qt_CaretRest.h"
#include "wkit/qt/Qt_Menus.h"
#include "wkit/qt/Qt_Services.h"
#include "wkit/qt/Qt_TrayIcon.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>
#include <set>

class QApplication;
class QSocketNotifier;

namespace wkit {

class Application;

// Thread and window timers on QObject::startTimer.
class Qt_Timers : public QObject, public plat::TimerImp {
public:
    // Returns Qt's timer id, or 0 when Qt could not start a timer.
    std::uint32_t Start(std::uint32_t milliseconds) override;
    void Stop(std::uint32_t id) override;

protected:
    void timerEvent(QTimerEvent* event) override;
};

// Sees every event of the application: keyboard and mouse-button input
// stamps the idle clock, and the keys held are remembered for IsKeyDown.
class Qt_InputFilter : public QObject, public plat::KeyStateImp {
public:
    explicit Qt_InputFilter(Application& application) : application_(application) {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool IsKeyDown(std::int32_t virtualKey) const override;

private:
    Application& application_;
    // Keys pressed and not yet released, auto-repeats ignored; cleared on application deactivation
    // because releases elsewhere go unseen. Shift, Control, Alt and mouse buttons are asked of Qt
    // instead.
    std::set<std::int32_t> held_;
};

class Qt_ApplicationImp : public ApplicationImp {
public:
    Qt_ApplicationImp(int argc, char** argv);
    ~Qt_ApplicationImp() override;

    // False when no QApplication exists and no display is found.
    bool Initialise(Application& application) override;
    // Returns 0 at once when Quit came first, such as from a signal before the loop started.
    std::int32_t Run() override;
    void Quit(std::int32_t code) override;
    void EndHook() override;

    std::unique_ptr<WindowImp> CreateWindowImp(Window& owner) override;
    std::unique_ptr<FontImp> CreateFontImp() override;
    std::unique_ptr<GCImp> CreateScreenGC() override;

    void StartIdleTimer(std::uint32_t milliseconds) override;
    void StartClickTimer(std::uint32_t milliseconds) override;
    void StopClickTimer() override;
    std::uint64_t Milliseconds() const override;
    void RunFor(std::uint32_t milliseconds) override;
    bool WatchReadable(int descriptor, std::function<void()> readable) override;
    void Unwatch(int descriptor) override;
    std::optional<Rect> WindowTypedInto() const override;

    TrayIconImp& TrayIcon() override { return tray_; }
    MenuImp& Menus() override { return menus_; }
    ServicesImp& Services() override { return services_; }

private:
    void InstallSignalPipe();
    void SignalArrived();

    // Replaced by a one-entry fallback name when started without arguments.
    int argc_;
    char** argv_;
    // Null when a QApplication already existed; reset last in the destructor, after deferred
    // deletions are flushed.
    std::unique_ptr<QApplication> ownedApplication_;
    Application* application_ = nullptr;
    std::unique_ptr<Qt_Timers> timers_;
    std::unique_ptr<Qt_InputFilter> input_;
    std::unique_ptr<Qt_CaretRest> caretRest_;
    QTimer idleTimer_;
    QTimer clickTimer_;
    QElapsedTimer clock_;
    Qt_TrayIcon tray_;
    Qt_Menus menus_;
    Qt_Services services_;
    std::unique_ptr<QSocketNotifier> signals_;
    // Watching a descriptor again replaces its earlier notifier.
    std::map<int, std::unique_ptr<QSocketNotifier>> watched_;
    bool quitRequested_ = false;
};

} // namespace wkit
