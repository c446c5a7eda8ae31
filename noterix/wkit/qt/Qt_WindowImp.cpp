#include "wkit/qt/Qt_WindowImp.h"

#include "wkit/Dialog.h"
#include "wkit/GC.h"
#include "wkit/InputCodes.h"
#include "wkit/qt/QtText.h"
#include "wkit/qt/Qt_GCImp.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <xcb/xcb.h>

namespace wkit {

namespace {

// The plain window's place and size before anyone sets them.
constexpr QRect plainGeometry(100, 100, 300, 300);

} // namespace

void SetCursorOf(QWidget& widget, CursorShape shape) {
    switch (shape) {
    case CursorShape::Arrow:
        widget.unsetCursor();
        break;
    case CursorShape::None:
        widget.setCursor(Qt::BlankCursor);
        break;
    case CursorShape::Wait:
        widget.setCursor(Qt::WaitCursor);
        break;
    case CursorShape::Hand:
        widget.setCursor(Qt::PointingHandCursor);
        break;
    }
}

Qt_WindowImp::Qt_WindowImp(Window* owner) : owner_(owner) {}

Qt_WindowImp::~Qt_WindowImp() {
    controls_.clear();
    if (topLevel_ && widget_) {
        static_cast<Qt_WindowWidget*>(widget_.data())->Detach();
        widget_->hide();
        widget_->deleteLater();
    }
}

Dialog* Qt_WindowImp::OwnerDialog() const {
    return dynamic_cast<Dialog*>(owner_);
}

bool Qt_WindowImp::CreatePlain(Window* parent) {
    if (Exists()) {
        return false;
    }
    QWidget* parentWidget = nullptr;
    if (parent != nullptr && parent->OwnImp() != nullptr) {
        parentWidget = static_cast<Qt_WindowImp*>(parent->OwnImp())->Widget();
    }
    auto* widget =
        new Qt_WindowWidget(*this, parentWidget, parentWidget != nullptr ? Qt::Widget : Qt::Window);
    widget->setGeometry(plainGeometry);
    widget_ = widget;
    if (parentWidget != nullptr) {
        widget->show();
    } else {
        topLevel_ = true;
    }
    destroyed_ = false;
    return true;
}

void Qt_WindowImp::Destroy() {
    if (!Exists()) {
        return;
    }
    destroyed_ = true;
    // Attached controls let go of their back-ends first.
    for (auto& [id, control] : controls_) {
        if (Window* attached = control->Owner()) {
            attached->DetachImp();
        }
    }
    if (topLevel_) {
        widget_->hide();
    }
    if (owner_ != nullptr) {
        owner_->WindowDestroyed();
    }
    controls_.clear();
    if (topLevel_ && widget_) {
        static_cast<Qt_WindowWidget*>(widget_.data())->Detach();
    }
    if (widget_) {
        // The event that led here may still be on the widget's stack.
        widget_->deleteLater();
    }
    widget_.clear();
    font_.reset();
}

void Qt_WindowImp::SetText(const plat::String& text) {
    if (!widget_) {
        return;
    }
    widget_->setWindowTitle(ToQt(text));
    widget_->update(); // a caption of its own shows the title
}

plat::String Qt_WindowImp::GetText() const {
    return widget_ ? FromQt(widget_->windowTitle()) : plat::String();
}

Rect Qt_WindowImp::GetWindowRect() const {
    if (!widget_) {
        return Rect{};
    }
    // A window that draws its own caption is the whole window: a border a
    // window manager may still put around it is not part of it.
    return FromQt(topLevel_ && !frame_ ? widget_->frameGeometry() : widget_->geometry());
}

Rect Qt_WindowImp::ConfirmedWindowRect() const {
    Rect rect = GetWindowRect();
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!frame_ || x11 == nullptr || !widget_->testAttribute(Qt::WA_WState_Created)) {
        return rect;
    }
    // Only a window on the screen has its place for good: one not yet
    // mapped may still have our own request to move it waiting at the
    // window manager.
    xcb_connection_t* connection = x11->connection();
    if (connection == nullptr) {
        return rect; // a platform that answers as X11 without a server
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const auto window = static_cast<xcb_window_t>(widget_->winId());
    const auto attributesAsked = xcb_get_window_attributes(connection, window);
    const auto placeAsked = xcb_translate_coordinates(connection, window, screen->root, 0, 0);
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, attributesAsked, nullptr), &std::free);
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
        xcb_translate_coordinates_reply(connection, placeAsked, nullptr), &std::free);
    if (attributes && place && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
        rect.Offset(place->dst_x - rect.left, place->dst_y - rect.top);
    }
    return rect;
}

Rect Qt_WindowImp::GetClientRect() const {
    const QWidget* client = ClientWidget();
    return client != nullptr ? Rect::FromSize(0, 0, client->width(), client->height()) : Rect{};
}

void Qt_WindowImp::SetWindowRect(const Rect& rect) {
    if (!widget_) {
        return;
    }
    if (!topLevel_ || frame_) {
        // A child, or a window with its own caption: its own rectangle, as
        // GetWindowRect reports it.
        widget_->setGeometry(ToQt(rect));
        return;
    }
    // The frame belongs to the window manager: place the frame, size the client.
    const QRect frame = widget_->frameGeometry();
    const QRect client = widget_->geometry();
    const int extraWidth = frame.width() - client.width();
    const int extraHeight = frame.height() - client.height();
    Resize(std::max(0, rect.Width() - extraWidth), std::max(0, rect.Height() - extraHeight));
    widget_->move(rect.left, rect.top);
}

void Qt_WindowImp::SetClientSize(std::int32_t width, std::int32_t height) {
    if (!widget_) {
        return;
    }
    if (frame_) {
        const CaptionLayout& layout = frame_->Layout();
        Resize(layout.WindowWidth(width), layout.WindowHeight(height));
        FrameResized();
    } else {
        Resize(width, height);
    }
}

void Qt_WindowImp::Resize(std::int32_t width, std::int32_t height) {
    if (fixedSize_ && topLevel_) {
        widget_->setFixedSize(width, height);
    } else {
        widget_->resize(width, height);
    }
}

Point Qt_WindowImp::ClientOrigin() const {
    if (!widget_) {
        return Point{};
    }
    const QPoint at = ClientWidget()->mapToGlobal(QPoint(0, 0));
    return Point{at.x(), at.y()};
}

void Qt_WindowImp::SetMinimumClientSize(std::int32_t width, std::int32_t height) {
    if (!widget_) {
        return;
    }
    if (frame_) {
        frame_->SetMinimumClientSize(width, height);
        widget_->setMinimumSize(frame_->MinimumWindowWidth(), frame_->MinimumWindowHeight());
    } else {
        widget_->setMinimumSize(width, height);
    }
}

void Qt_WindowImp::Activate() {
    if (widget_) {
        widget_->show();
        widget_->raise();
        widget_->activateWindow();
    }
}

void Qt_WindowImp::ShowInactive() {
    if (!widget_ || widget_->isVisible()) {
        return;
    }
    // The window manager is told the user never touched the window (a user
    // time of 0), so it does not hand it the keyboard. The toolkit copies
    // the attribute into the window's property only where it makes the
    // native window, which a dialog has made already.
    widget_->setAttribute(Qt::WA_ShowWithoutActivating, true);
    if (QWindow* window = widget_->windowHandle()) {
        window->setProperty("_q_showWithoutActivating", true);
    }
    widget_->show();
    widget_->setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (QWindow* window = widget_->windowHandle()) {
        window->setProperty("_q_showWithoutActivating", false);
    }
}

void Qt_WindowImp::SetTopmost(bool topmost) {
    if (!widget_ || !topLevel_) {
        return;
    }
    if (widget_->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost) {
        return;
    }
    const bool visible = widget_->isVisible();
    widget_->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (visible) {
        widget_->show();
    }
}

void Qt_WindowImp::SetRole(const char* role) {
    if (widget_ && topLevel_) {
        widget_->setWindowRole(QString::fromLatin1(role));
    }
}

void Qt_WindowImp::SetCaptionTip(const plat::String& tip) {
    captionTip_ = ToQt(tip);
}

QString Qt_WindowImp::CaptionTipAt(QPoint point) const {
    if (!frame_ || frame_->HitTest(Point{point.x(), point.y()}) != HitCaption) {
        return QString();
    }
    return captionTip_;
}

void Qt_WindowImp::SetFaceColour(std::optional<plat::Colour> colour) {
    WindowImp::SetFaceColour(colour);
    if (!client_) {
        return;
    }
    // The client area and what shows through it (the size grip, the space a
    // folded note's text leaves) take the same colour.
    QPalette palette = QApplication::palette(client_);
    if (colour) {
        palette.setColor(QPalette::Window, ToQt(*colour));
    }
    client_->setPalette(palette);
    client_->setAutoFillBackground(colour.has_value());
}

std::unique_ptr<GCImp> Qt_WindowImp::CreateGC(bool paintCycle) {
    if (paintCycle && inPaint_ && paintTarget_ != nullptr) {
        return std::make_unique<Qt_GCImp>(paintTarget_, true);
    }
    return std::make_unique<Qt_GCImp>(ClientWidget(), false);
}

// --- the primitives of a window with its own caption ----------------------------

bool Qt_WindowImp::StartSystemMove() {
    QWindow* window = widget_ ? widget_->windowHandle() : nullptr;
    return window != nullptr && window->startSystemMove();
}

bool Qt_WindowImp::StartSystemResize(std::int32_t hit) {
    QWindow* window = widget_ ? widget_->windowHandle() : nullptr;
    if (window == nullptr) {
        return false;
    }
    Qt::Edges edges;
    if (hit == HitLeft || hit == HitTopLeft || hit == HitBottomLeft) {
        edges |= Qt::LeftEdge;
    }
    if (hit == HitRight || hit == HitTopRight || hit == HitBottomRight) {
        edges |= Qt::RightEdge;
    }
    if (hit == HitTop || hit == HitTopLeft || hit == HitTopRight) {
        edges |= Qt::TopEdge;
    }
    if (hit == HitBottom || hit == HitBottomLeft || hit == HitBottomRight) {
        edges |= Qt::BottomEdge;
    }
    return window->startSystemResize(edges);
}

void Qt_WindowImp::FrameMouse(NonClientEvent event, std::uint32_t flags, Point point,
                              Point screen) {
    if (frame_ && widget_) {
        frame_->Mouse(event, flags, point, screen, owner_);
    }
}

void Qt_WindowImp::FrameResized() {
    if (!frame_ || !widget_) {
        return;
    }
    frame_->SetWindowSize(widget_->width(), widget_->height());
    client_->setGeometry(ToQt(frame_->ClientRect()));
}

void Qt_WindowImp::PaintFrame() {
    QWidget* frame = widget_;
    paintTarget_ = frame;
    inPaint_ = true;
    {
        GC gc(std::make_unique<Qt_GCImp>(frame, true));
        frame_->Paint(gc, GetText(), frame->isActiveWindow());
    }
    // The owner's additions in a context of their own, over the finished strip.
    if (owner_ != nullptr) {
        owner_->OnNonClientPaint();
    }
    inPaint_ = false;
    paintTarget_ = nullptr;
}

} // namespace wkit
