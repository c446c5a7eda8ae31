#include "platform/DialogOwner.h"

#include <QWidget>
#include <QWindow>

void SetDialogOwner(QWidget& dialog, QWidget* owner) {
    if (owner == nullptr) {
        return;
    }
    QWidget* window = owner->window();
    // A flag set after the window exists would make it anew, ownership lost.
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    dialog.winId();
    window->winId();
    if (QWindow* handle = dialog.windowHandle()) {
        handle->setTransientParent(window->windowHandle());
    }
}
