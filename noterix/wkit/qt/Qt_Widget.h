/*
 * Implements the widget-side virtuals of Interface for any Qt-backed window or control by
 * forwarding each call to the QWidget held in widget_, which the derived class sets. Every method
 * first tests that pointer, so once the widget is gone the setters do nothing and the getters
 * return false or nullptr. The font wrapper is built once, on the first request, and then kept.
 */
#pragma once

#include "wkit/GC.h"
#include "wkit/WindowBackend.h"
#include "wkit/qt/Qt_GCImp.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace wkit {

// The cursor a widget shows for a shape.
void SetCursorOf(QWidget& widget, CursorShape shape);

// What windows and controls of the Qt back-end do alike over their widget.
template <class Interface>
class Qt_Widget : public Interface {
public:
    QWidget* Widget() const { return widget_; }

    void Show(bool show) override {
        if (widget_) {
            widget_->setVisible(show);
        }
    }
    bool IsVisible() const override { return widget_ && widget_->isVisible(); }
    void Enable(bool enable) override {
        if (widget_) {
            widget_->setEnabled(enable);
        }
    }
    bool IsEnabled() const override { return widget_ && widget_->isEnabled(); }
    void Invalidate() override {
        if (widget_) {
            widget_->update();
        }
    }
    void SetFocus() override {
        if (widget_) {
            widget_->setFocus(Qt::OtherFocusReason);
        }
    }
    void Lower() override {
        if (widget_) {
            widget_->lower();
        }
    }
    // grabMouse sends all mouse events to this widget until releaseMouse is called, even when the
    // pointer is over other widgets.
    void CaptureMouse(bool capture) override {
        if (!widget_) {
            return;
        }
        if (capture) {
            widget_->grabMouse();
        } else {
            widget_->releaseMouse();
        }
    }
    void SetCursorShape(CursorShape shape) override {
        if (widget_) {
            SetCursorOf(*widget_, shape);
        }
    }
    // The Font is made from the widget's font as it is at the first call and kept in font_; later
    // calls return that same object.
    Font* GetFont() override {
        if (!widget_) {
            return nullptr;
        }
        if (!font_) {
            font_ = std::make_unique<Font>(std::make_unique<Qt_FontImp>(widget_->font()));
        }
        return font_.get();
    }

protected:
    // QPointer becomes null by itself when the QWidget is deleted, which is why each method tests
    // it instead of keeping a flag.
    QPointer<QWidget> widget_;
    std::unique_ptr<Font> font_;
};

} // namespace wkit
