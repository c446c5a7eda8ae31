/*
 * Turns the Qt events of a QDialog-based widget into calls on the wkit Window that owns its
 * Qt_WindowImp. Where the owner's handler returns false, or there is no owner, the QDialog default
 * runs instead. The role sets the routing. A Frame widget paints through PaintFrame, sends its
 * mouse events to the imp as non-client events and shows the caption tip. A Client widget leaves
 * move, size and activation to its frame. After Detach clears imp_, Owner() is null and every
 * event falls back to QDialog.
 */
#include "wkit/qt/Qt_WindowWidget.h"

#include "wkit/Dialog.h"
#include "wkit/qt/Qt_Input.h"
#include "wkit/qt/Qt_WindowImp.h"

#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>

namespace wkit {

Qt_WindowWidget::Qt_WindowWidget(Qt_WindowImp& imp, QWidget* parent, Qt::WindowFlags flags,
                                 Role role)
    : QDialog(parent, flags), imp_(&imp), role_(role) {
    // QDialog gives itself window flags in its constructor, so a child or client widget has to be
    // turned back into a plain widget here.
    if (flags == Qt::Widget) {
        // A dialog always makes itself a window; a client area or a child
        // window is part of its parent.
        setWindowFlags(Qt::Widget);
    }
    // Tracking delivers mouseMoveEvent with no button held, which the owner's OnMouseMove and the
    // frame's hover handling need.
    setMouseTracking(true);
    setSizeGripEnabled(false);
}

Window* Qt_WindowWidget::Owner() const {
    return imp_ != nullptr ? imp_->Owner() : nullptr;
}

// Owner() is null whenever imp_ is, so past the first test imp_ is set. For the other roles,
// paintTarget_ and inPaint_ let CreateGC(true) inside OnPaint draw on this widget.
void Qt_WindowWidget::paintEvent(QPaintEvent* event) {
    Window* owner = Owner();
    if (owner == nullptr) {
        QDialog::paintEvent(event);
        return;
    }
    if (role_ == Role::Frame) {
        imp_->PaintFrame();
        return;
    }
    imp_->paintTarget_ = this;
    imp_->inPaint_ = true;
    const bool handled = owner->OnPaint();
    // OnPaint may end in Detach, which leaves imp_ null, so it is tested again before being
    // touched.
    if (imp_ != nullptr) {
        imp_->inPaint_ = false;
    }
    if (!handled) {
        QDialog::paintEvent(event);
    }
}

// Tips are handled only on the Frame widget. Both branches return true, so QDialog never shows a
// tip of its own. Off the caption strip, or with no tip set, CaptionTipAt is empty and any shown
// tip is hidden.
bool Qt_WindowWidget::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip || role_ != Role::Frame || imp_ == nullptr) {
        return QDialog::event(event);
    }
    // Only the caption strip has the tip: over the text it would hide what
    // the person reads.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = imp_->CaptionTipAt(help->pos());
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, this);
    }
    return true;
}

// The owner is told the global origin of the client area, not of this widget. For a framed window,
// the client's origin is the frame's origin plus the caption and border.
void Qt_WindowWidget::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    if (role_ == Role::Client) {
        return;
    }
    if (Window* owner = Owner()) {
        const QPoint at = imp_->ClientWidget()->mapToGlobal(QPoint(0, 0));
        owner->OnMove(at.x(), at.y());
    }
}

// The frame first lays out the client inside itself through FrameResized. OnSize then reports the
// client's new size; in the other order, it would report the old one.
void Qt_WindowWidget::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (role_ == Role::Client || imp_ == nullptr) {
        return;
    }
    if (role_ == Role::Frame) {
        imp_->FrameResized();
    }
    if (Window* owner = Owner()) {
        const QWidget* client = imp_->ClientWidget();
        owner->OnSize(client->width(), client->height());
    }
}

// The kind argument is 0 for a press, 1 for a release, 2 for a double click and anything else for
// a move. On the Frame widget every mouse event is consumed. For example, a middle-button press
// returns true at the button test without reaching FrameMouse. A right double click passes that
// test and goes on as LeftDoubleClick with the right-button flag.
bool Qt_WindowWidget::NonClient(QMouseEvent* event, int kind) {
    if (role_ != Role::Frame || imp_ == nullptr) {
        return false;
    }
    const QPoint at = event->position().toPoint();
    const QPoint global = event->globalPosition().toPoint();
    const bool right = event->button() == Qt::RightButton;
    NonClientEvent which = NonClientEvent::Move;
    switch (kind) {
    case 0:
        which = right ? NonClientEvent::RightDown : NonClientEvent::LeftDown;
        break;
    case 1:
        which = right ? NonClientEvent::RightUp : NonClientEvent::LeftUp;
        break;
    case 2:
        which = NonClientEvent::LeftDoubleClick;
        break;
    default:
        which = NonClientEvent::Move;
        break;
    }
    if ((kind == 0 || kind == 1 || kind == 2) && event->button() != Qt::LeftButton && !right) {
        return true;
    }
    imp_->FrameMouse(which, ModifierFlagsOf(event->modifiers()) | ButtonFlag(event->button()),
                     Point{at.x(), at.y()}, Point{global.x(), global.y()});
    return true;
}

// Qt is kept from closing the widget; CloseByUser decides what happens to the window.
void Qt_WindowWidget::closeEvent(QCloseEvent* event) {
    Window* owner = Owner();
    if (owner == nullptr) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    owner->CloseByUser();
}

// QDialog calls reject for Escape. With a Dialog owner this becomes a click on Cancel. With a live
// imp but no Dialog, nothing happens, so Escape does not hide a plain window. Only a detached
// widget gets QDialog's own reject.
void Qt_WindowWidget::reject() {
    if (Dialog* dialog = imp_ != nullptr ? imp_->OwnerDialog() : nullptr) {
        dialog->ControlClicked(IdCancel);
    } else if (imp_ == nullptr) {
        QDialog::reject();
    }
}

// OnKeyDown gets the first chance. If it declines, the first UTF-16 unit of the key's text goes to
// OnChar. If both decline, QDialog handles keys such as Escape and Enter.
void Qt_WindowWidget::keyPressEvent(QKeyEvent* event) {
    Window* owner = Owner();
    const std::int32_t key = VirtualKeyOf(event->key());
    if (owner != nullptr && owner->OnKeyDown(key, ModifierFlagsOf(event->modifiers()))) {
        return;
    }
    if (owner != nullptr && !event->text().isEmpty() &&
        owner->OnChar(event->text().at(0).unicode())) {
        return;
    }
    QDialog::keyPressEvent(event);
}

void Qt_WindowWidget::keyReleaseEvent(QKeyEvent* event) {
    Window* owner = Owner();
    if (owner == nullptr ||
        !owner->OnKeyUp(VirtualKeyOf(event->key()), ModifierFlagsOf(event->modifiers()))) {
        QDialog::keyReleaseEvent(event);
    }
}

void Qt_WindowWidget::mousePressEvent(QMouseEvent* event) {
    if (NonClient(event, 0)) {
        return;
    }
    Window* owner = Owner();
    if (owner == nullptr || !owner->OnMouseDown(MouseFlags(event), PointOf(event))) {
        QDialog::mousePressEvent(event);
    }
}

void Qt_WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (NonClient(event, 1)) {
        return;
    }
    Window* owner = Owner();
    if (owner == nullptr || !owner->OnMouseUp(MouseFlags(event), PointOf(event))) {
        QDialog::mouseReleaseEvent(event);
    }
}

void Qt_WindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (NonClient(event, 2)) {
        return;
    }
    Window* owner = Owner();
    if (owner == nullptr || !owner->OnMouseDoubleClick(MouseFlags(event), PointOf(event))) {
        QDialog::mouseDoubleClickEvent(event);
    }
}

void Qt_WindowWidget::mouseMoveEvent(QMouseEvent* event) {
    if (NonClient(event, 3)) {
        return;
    }
    Window* owner = Owner();
    if (owner == nullptr || !owner->OnMouseMove(PointOf(event))) {
        QDialog::mouseMoveEvent(event);
    }
}

// Only the vertical angle delta is passed on, in eighths of a degree; one notch of a common wheel
// is 120.
void Qt_WindowWidget::wheelEvent(QWheelEvent* event) {
    Window* owner = Owner();
    if (owner == nullptr || !owner->OnMouseWheel(event->angleDelta().y())) {
        QDialog::wheelEvent(event);
    }
}

// The frame gets a Leave with zero flags and points, so it can drop any hover state on the
// caption.
void Qt_WindowWidget::leaveEvent(QEvent* event) {
    if (role_ == Role::Frame && imp_ != nullptr) {
        imp_->FrameMouse(NonClientEvent::Leave, 0, Point{}, Point{});
    } else if (Window* owner = Owner()) {
        owner->OnMouseLeave();
    }
    QDialog::leaveEvent(event);
}

void Qt_WindowWidget::focusInEvent(QFocusEvent* event) {
    if (Window* owner = Owner()) {
        owner->OnSetFocus();
    }
    QDialog::focusInEvent(event);
}

void Qt_WindowWidget::focusOutEvent(QFocusEvent* event) {
    if (Window* owner = Owner()) {
        owner->OnKillFocus();
    }
    QDialog::focusOutEvent(event);
}

// Activation is reported by whole and frame widgets only. The repaint redraws the caption strip in
// its active or inactive look.
void Qt_WindowWidget::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && role_ != Role::Client) {
        update(); // the caption strip shows whether the window is active
        if (Window* owner = Owner()) {
            owner->OnActivate(isActiveWindow());
        }
    }
}

} // namespace wkit
