/*
 * One mutex guards the back buffer, its dirty rectangle, the presenter and the server window.
 * Drawing marks rectangles dirty, and only a mark that finds the rectangle empty calls the
 * presenter.
 */
#include "platform/ScreenBuffer.h"

#include <utility>

void CScreenBuffer::SetPresenter(Presenter replacement) {
    std::lock_guard lock(mutex);
    presenter = std::move(replacement);
}

void CScreenBuffer::Resize(QSize devicePixels, QRgb fill) {
    {
        std::lock_guard lock(mutex);
        image = QImage(devicePixels, QImage::Format_RGB32);
        image.fill(fill);
    }
    // MarkDirty locks the mutex itself, so it is called only after the scope above has released
    // it.
    MarkDirty(QRect(QPoint(0, 0), devicePixels));
}

QSize CScreenBuffer::Size() {
    std::lock_guard lock(mutex);
    return image.size();
}

void CScreenBuffer::MarkDirty(const QRect& rect) {
    Presenter toCall;
    {
        std::lock_guard lock(mutex);
        const QRect clipped = rect.intersected(image.rect());
        if (clipped.isEmpty()) {
            return;
        }
        const bool wasClean = dirty.isEmpty();
        dirty = dirty.united(clipped);
        if (wasClean) {
            // Example: with dirty empty, marking 0,0 10x10 calls the presenter; a following mark
            // of 20,20 5x5 only grows dirty to 0,0 25x25. The copy is called after unlocking, so a
            // presenter may call back into the buffer without deadlock.
            toCall = presenter;
        }
    }
    if (toCall) {
        toCall();
    }
}

void CScreenBuffer::Fill(QRgb colour) {
    QRect all;
    {
        std::lock_guard lock(mutex);
        image.fill(colour);
        all = image.rect();
    }
    MarkDirty(all);
}

QRect CScreenBuffer::TakeDirty() {
    std::lock_guard lock(mutex);
    return std::exchange(dirty, QRect());
}

void CScreenBuffer::SetServerWindow(const ServerWindow& window) {
    std::lock_guard lock(mutex);
    serverWindow = window;
}

ServerWindow CScreenBuffer::GetServerWindow() {
    std::lock_guard lock(mutex);
    return serverWindow;
}
