#include "platform/MessageBox.h"
#include "platform/MessageBoxWidget.h"

#include "platform/DialogOwner.h"
#include "platform/Event.h"
#include "platform/TextCodec.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace {
std::mutex presenterMutex;
MessagePresenter presenter;
thread_local Event* workerStop = nullptr;
thread_local bool mutedHere = false;

// A box queued by a worker; it lives until both threads are done with it.
struct QueuedBox {
    std::string text;
    MessageIcon icon = MessageIcon::None;
    Event closed;
    std::atomic<bool> cancelled = false;
};

// The window a box belongs to: the one the user works in, or else the one
// on top of the others (the saver's own). Owned by it, the box is stacked
// above it even when that window stays on top of everything else.
QWidget* BoxOwner() {
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    QWidget* owner = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() != Qt::Desktop &&
            (owner == nullptr || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))) {
            owner = window;
        }
    }
    return owner;
}

void ShowDialog(const std::string& text, MessageIcon icon) {
    const QPointer<QWidget> owner = BoxOwner();
    const std::unique_ptr<QMessageBox> made = MakeMessageBox(text, icon, owner);
    QMessageBox& box = *made;
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
    // The keyboard goes back to where the user was typing.
    if (owner != nullptr && owner->isVisible()) {
        owner->raise();
        owner->activateWindow();
    }
}
} // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const std::string& text, MessageIcon icon,
                                            QWidget* owner) {
    QMessageBox::Icon qtIcon = QMessageBox::NoIcon;
    switch (icon) {
    case MessageIcon::None:
        break;
    case MessageIcon::Stop:
        qtIcon = QMessageBox::Critical;
        break;
    case MessageIcon::Question:
        qtIcon = QMessageBox::Question;
        break;
    case MessageIcon::Exclamation:
        qtIcon = QMessageBox::Warning;
        break;
    case MessageIcon::Information:
        qtIcon = QMessageBox::Information;
        break;
    }
    auto box = std::make_unique<QMessageBox>(qtIcon, QCoreApplication::applicationName(),
                                             FromWindows1252(text), QMessageBox::Ok);
    // Above a saver window that stays on top, and with the keyboard: a box
    // hidden under it would swallow the next thing typed.
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    SetDialogOwner(*box, owner);
    return box;
}

void SetMessageBoxStopEvent(Event* stop) {
    workerStop = stop;
}

void MuteMessageBoxes(bool muted) {
    mutedHere = muted;
}

MessagePresenter SetMessagePresenter(MessagePresenter replacement) {
    std::lock_guard lock(presenterMutex);
    return std::exchange(presenter, std::move(replacement));
}

void AfxMessageBox(const std::string& text, MessageIcon icon) {
    if (mutedHere) {
        return;
    }
    MessagePresenter current;
    {
        std::lock_guard lock(presenterMutex);
        current = presenter;
    }
    if (current) {
        current(text, icon);
        return;
    }
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr) {
        return; // no GUI: nothing can be shown
    }
    if (QThread::currentThread() == app->thread()) {
        ShowDialog(text, icon);
    } else if (workerStop != nullptr) {
        auto box = std::make_shared<QueuedBox>();
        box->text = text;
        box->icon = icon;
        QMetaObject::invokeMethod(
            app,
            [box] {
                if (!box->cancelled) {
                    ShowDialog(box->text, box->icon);
                }
                box->closed.set();
            },
            Qt::QueuedConnection);
        if (Event::waitAny({&box->closed, workerStop}) != 0) {
            box->cancelled = true;
        }
    } else {
        QMetaObject::invokeMethod(
            app, [&] { ShowDialog(text, icon); }, Qt::BlockingQueuedConnection);
    }
}
