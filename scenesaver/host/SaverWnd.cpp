/*
 * A saver window that shows the scene's back buffer and turns user input into the decision to end
 * the saver. The scene thread draws into the buffer. Its presenter queues Present on this window's
 * thread, which marks the changed area for repainting, and paintEvent then copies the buffer pixel
 * for pixel or scaled to fit. Input passes through exit rules read from the profile. PostClose
 * queues at most one OnClose, which may ask for the password, and DestroyWindow ends the
 * application's event loop. Create sets up the buffer and must come before show. Windows on other
 * monitors forward their input to an owner window through TakeInputFrom.
 */
#include "host/SaverWnd.h"

#include "host/Calibration.h"
#include "host/Password.h"
#include "host/PasswordDlg.h"
#include "host/StringTable.h"
#include "platform/AppProfile.h"
#include "platform/Drawing.h"
#include "platform/VirtualKeys.h"
#include "platform/X11Connection.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {
bool IsWatchedButton(Qt::MouseButton button) {
    return button == Qt::LeftButton || button == Qt::MiddleButton || button == Qt::RightButton;
}
} // namespace

CSaverWnd::CSaverWnd(CAppProfile& profile, std::string& exitLink, std::uint32_t& calibrationCount,
                     Kind kind)
    : profile(profile), exitLink(exitLink), calibrationCount(calibrationCount), kind(kind) {
    // The stored form is not needed here, because the dialog reads and checks the profile itself.
    passwordPrompt = [&profile](QWidget* owner, const std::string& /*storedForm*/) {
        CPasswordDlg dialog(profile, owner);
        return dialog.exec() == QDialog::Accepted;
    };
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    if (kind == Kind::FullScreen) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    }
    // The presenter may be called on any thread. The queued call runs Present on this window's
    // thread.
    screen.SetPresenter([this] {
        QMetaObject::invokeMethod(
            this, [this] { Present(); }, Qt::QueuedConnection);
    });
}

CSaverWnd::~CSaverWnd() {
    if (sceneThread != nullptr) {
        sceneThread->Stop();
    }
    // Cleared so that the buffer no longer holds a function that captures this destroyed window.
    screen.SetPresenter({});
}

void CSaverWnd::Create(QSize logicalSize, qreal devicePixelRatio, QSize sceneSize) {
    // A ratio of zero or below is treated as 1.
    pixelRatio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    resize(logicalSize);
    // For example, a logical size of 1280x720 at ratio 1.5 gives a 1920x1080 buffer.
    QSize buffer = (QSizeF(logicalSize) * pixelRatio).toSize();
    // Scenes place things in screen pixels: drawn at the window's size, a
    // preview would show only the scene's top left corner.
    scaled = !logicalSize.isEmpty() && sceneSize.isValid() &&
             (sceneSize.width() > buffer.width() || sceneSize.height() > buffer.height());
    if (scaled) {
        buffer = sceneSize;
    }
    screen.Resize(buffer, ColorRefToRgb(backgroundColor));
    setCursor(Qt::BlankCursor);
    CalibrateSpeed(profile, calibrationCount);
    // The screen-saver-running flag of the system has no counterpart here.
    mute = profile.GetProfileInt(LoadStringResource(IDS_SETTINGS), LoadStringResource(IDS_MUTE),
                                 0) != 0;
}

void CSaverWnd::GrabInput() {
    // Grabs are made only for the full-screen kind and only on X11.
    if (kind != Kind::FullScreen || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    activateWindow();
    setFocus();
    grabKeyboard();
    grabMouse();
    inputGrabbed = true;
    // Forty attempts at 50 ms intervals keep retrying for about two seconds.
    RetryServerGrab(40);
}

void CSaverWnd::RetryServerGrab(int attempts) {
    // The server refuses a grab until the window is viewable, which comes a
    // moment after show(); keep asking until it takes.
    QWindow* window = windowHandle();
    if (!inputGrabbed || destroyed || window == nullptr) {
        return;
    }
    const bool keyboard = window->setKeyboardGrabEnabled(true);
    const bool mouse = window->setMouseGrabEnabled(true);
    // Retrying stops once both grabs succeed or the attempts run out.
    if ((!keyboard || !mouse) && attempts > 1) {
        QTimer::singleShot(50, this, [this, attempts] { RetryServerGrab(attempts - 1); });
    }
}

void CSaverWnd::ReleaseInput() {
    if (inputGrabbed) {
        releaseMouse();
        releaseKeyboard();
        inputGrabbed = false;
    }
}

bool CSaverWnd::ExitRule(const std::string& eventName) {
    const std::string& section = LoadStringResource(IDS_SETTINGS);
    // A missing standard setting counts as 1, so by default any watched event ends the saver. The
    // per-event setting applies only when standard is set to another value, and it defaults to
    // off.
    if (profile.GetProfileInt(section, LoadStringResource(IDS_STANDARD), 1) == 1 ||
        profile.GetProfileInt(section, eventName, 0) == 1) {
        PostClose();
        return true;
    }
    return false;
}

void CSaverWnd::PostClose() {
    // One close request at a time: more input before it is handled, or while
    // the prompt is open, must not stack up further prompts.
    if (closePending || prompting || destroyed) {
        return;
    }
    closePending = true;
    // Queued, so OnClose runs later from the event loop rather than inside the input handler. The
    // flag is cleared first, so a refused prompt allows a later request.
    QMetaObject::invokeMethod(
        this,
        [this] {
            closePending = false;
            OnClose();
        },
        Qt::QueuedConnection);
}

void CSaverWnd::OnMouseMove(QPoint position) {
    if (kind != Kind::FullScreen) {
        return;
    }
    // (-1, -1) marks that no rest position exists yet. The first move only records where the
    // pointer is, and any later move to another position is judged by the rule.
    if (mouseAnchor == QPoint(-1, -1)) {
        mouseAnchor = position;
    } else if (position != mouseAnchor) {
        ExitRule(LoadStringResource(IDS_MOUSE_MOVE));
    }
}

void CSaverWnd::OnButtonDown() {
    if (kind == Kind::FullScreen) {
        ExitRule(LoadStringResource(IDS_BUTTON_DOWN));
    }
}

void CSaverWnd::OnDoubleClick() {
    if (kind == Kind::FullScreen) {
        ExitRule(LoadStringResource(IDS_DOUBLE_CLICK));
    }
}

bool CSaverWnd::SelectsLink(int virtualKey) {
    // 0, 1 and 2 select one key each, and 3 selects any of the three. ClearLink's -1 and any other
    // value select none.
    switch (triggerKey) {
    case 0:
        return virtualKey == VK_RETURN;
    case 1:
        return virtualKey == VK_F12;
    case 2:
        return virtualKey == VK_SPACE;
    case 3:
        return virtualKey == VK_RETURN || virtualKey == VK_F12 || virtualKey == VK_SPACE;
    default:
        return false;
    }
}

void CSaverWnd::OnKeyDown(int virtualKey) {
    if (kind != Kind::FullScreen) {
        return;
    }
    {
        // linkText and triggerKey are read under the same mutex SetLink holds, so the pair is seen
        // together. The link is stored before the exit rule, so a key that also ends the saver
        // still leaves it for ShutDown to open.
        std::lock_guard lock(linkMutex);
        if (SelectsLink(virtualKey)) {
            exitLink = linkText;
        }
    }
    // Escape has its own setting, consulted only when the general key rule did not already close.
    if (!ExitRule(LoadStringResource(IDS_KEY_DOWN)) && virtualKey == VK_ESCAPE &&
        profile.GetProfileInt(LoadStringResource(IDS_SETTINGS), LoadStringResource(IDS_ESCAPE),
                              0) == 1) {
        PostClose();
    }
}

void CSaverWnd::OnSysKeyDown(int /*virtualKey*/) {
    if (kind == Kind::FullScreen) {
        ExitRule(LoadStringResource(IDS_KEY_DOWN));
    }
}

void CSaverWnd::OnClose() {
    if (destroyed) {
        return;
    }
    // Embedded and preview windows close at once, without a password.
    if (kind != Kind::FullScreen) {
        DestroyWindow();
        return;
    }
    const std::string stored = StoredPassword(profile);
    // A prompt appears only when the system flag is on and a stored form exists.
    const bool ask = SystemRequiresSaverPassword() && !stored.empty();
    setCursor(Qt::ArrowCursor);
    if (!ask) {
        DestroyWindow();
        return;
    }
    // The grab is released so that the dialog can receive keyboard and mouse.
    ReleaseInput();
    // While prompting is set, PostClose ignores further input, so prompts cannot stack.
    prompting = true;
    const bool accepted = passwordPrompt(this, stored);
    prompting = false;
    if (accepted) {
        DestroyWindow();
        return;
    }
    // The user stays; the pointer where the prompt left it is the new rest
    // position, so that the hand still on the mouse does not end it at once.
    mouseAnchor = mapFromGlobal(QCursor::pos());
    setCursor(Qt::BlankCursor);
    // The grab is retaken only when the window is still shown.
    if (isVisible()) {
        GrabInput();
    }
}

void CSaverWnd::DestroyWindow() {
    if (destroyed) {
        return;
    }
    // Set first, so repeated calls, later close requests and retried grabs all return early.
    destroyed = true;
    if (sceneThread != nullptr) {
        sceneThread->Stop();
    }
    ReleaseInput();
    hide();
    // Every path that ends the saver ends the whole event loop, after which the application shuts
    // down.
    QCoreApplication::exit(0);
}

void CSaverWnd::SetBackgroundColor(std::uint32_t colour, std::uint32_t operation) {
    backgroundColor = colour;
    rasterOperation = operation;
    // The buffer is filled at once, so the new colour shows before the scene next draws.
    screen.Fill(ColorRefToRgb(colour));
}

void CSaverWnd::SetLink(const std::string& text, std::int32_t trigger) {
    std::lock_guard lock(linkMutex);
    linkText = text;
    triggerKey = trigger;
}

void CSaverWnd::ClearLink() {
    // With trigger -1, SelectsLink matches no key, so nothing is chosen.
    SetLink({}, -1);
}

void CSaverWnd::KeyPressed(int qtKey, Qt::KeyboardModifiers modifiers) {
    const int virtualKey = VirtualKeyFromQtKey(qtKey);
    // Keys pressed with Alt held, Alt itself and F10 are system keys.
    const bool system =
        (modifiers & Qt::AltModifier) || virtualKey == VK_MENU || virtualKey == VK_F10;
    if (system && virtualKey == VK_F4) {
        return; // Alt+F4 is dropped before it is seen at all
    }
    if (system) {
        OnSysKeyDown(virtualKey);
    } else {
        OnKeyDown(virtualKey);
    }
}

bool CSaverWnd::TakeInputFrom(QEvent* event) {
    switch (event->type()) {
    // Input forwarded from a cover or another monitor's window is handled as this window's own. A
    // move is mapped into this window's coordinates, so the rest-position comparison uses one
    // frame.
    case QEvent::MouseMove:
        // The rules compare positions in this window's coordinates.
        OnMouseMove(mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()));
        return true;
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The other input types are re-sent to this window, so they run through its own event()
        // handling.
        QCoreApplication::sendEvent(this, event);
        return true;
    default:
        return false;
    }
}

bool CSaverWnd::event(QEvent* event) {
    // A window handed to an owner gives its input to that owner, so only the owner's exit rules
    // and link apply.
    if (inputOwner != nullptr && inputOwner->TakeInputFrom(event)) {
        return true;
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Taken before focus navigation can eat Tab and Backtab.
        const auto* key = static_cast<QKeyEvent*>(event);
        KeyPressed(key->key(), key->modifiers());
        return true;
    }
    case QEvent::ShortcutOverride:
        // Accepting the override makes the key arrive as a KeyPress rather than being taken as a
        // shortcut.
        event->accept();
        return true;
    case QEvent::MouseMove:
        // From the global position: while the pointer is grabbed, moves on
        // another X screen arrive here with no position inside this window.
        OnMouseMove(mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()));
        return true;
    case QEvent::MouseButtonPress:
        // Other buttons are swallowed without ending the saver.
        if (IsWatchedButton(static_cast<QMouseEvent*>(event)->button())) {
            OnButtonDown();
        }
        return true;
    case QEvent::Show:
        // The native window exists once the widget is shown. On Hide the server window is
        // withdrawn again.
        PublishServerWindow();
        return QWidget::event(event);
    case QEvent::Hide:
        screen.SetServerWindow({});
        return QWidget::event(event);
    case QEvent::MouseButtonDblClick:
        if (IsWatchedButton(static_cast<QMouseEvent*>(event)->button())) {
            OnDoubleClick();
        }
        return true;
    default:
        return QWidget::event(event);
    }
}

QRectF CSaverWnd::ScaledSceneArea() {
    const QSizeF scene(screen.Size());
    if (scene.isEmpty()) {
        return {};
    }
    // For example, a 1920x1080 buffer in a 200x150 window fits as 200x112.5, placed 18.75 down,
    // which leaves bars above and below.
    const QSizeF fitted = scene.scaled(QSizeF(size()), Qt::KeepAspectRatio);
    return {QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted};
}

void CSaverWnd::PublishServerWindow() {
    // The X server may draw on the window for the scene only where the window
    // shows the buffer pixel for pixel.
    xcb_connection_t* connection = X11Connection();
    // Server drawing is allowed only when buffer pixels and window pixels coincide, that is,
    // unscaled and at ratio 1.
    if (connection == nullptr || scaled || pixelRatio != 1.0) {
        screen.SetServerWindow({});
        return;
    }
    const QScreen* shownOn = QWidget::screen();
    // Without a screen, the refresh rate is passed as 0.
    screen.SetServerWindow(ServerWindow{connection, static_cast<std::uint32_t>(winId()),
                                        shownOn != nullptr ? shownOn->refreshRate() : 0.0});
}

void CSaverWnd::Present() {
    const QRect dirty = screen.TakeDirty();
    if (dirty.isEmpty()) {
        return;
    }
    if (scaled) {
        const QRectF area = ScaledSceneArea();
        // For the 200-wide fit of a 1920-wide buffer, the scale is 200/1920.
        const qreal scale = area.width() / screen.Size().width();
        const QRectF logical(area.topLeft() + QPointF(dirty.topLeft()) * scale,
                             QSizeF(dirty.size()) * scale);
        // Smoothing reaches a pixel beyond the changed ones.
        update(logical.toAlignedRect().adjusted(-1, -1, 1, 1));
        return;
    }
    // For example, a dirty 300x150 buffer rectangle at ratio 1.5 becomes 200x100 logical pixels.
    // toAlignedRect rounds outward, so no changed pixel is missed.
    const QRectF logical(QPointF(dirty.topLeft()) / pixelRatio, QSizeF(dirty.size()) / pixelRatio);
    update(logical.toAlignedRect());
}

void CSaverWnd::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Source mode replaces pixels instead of blending them, which the opaque-paint attributes rely
    // on.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect area = event->rect();
    if (scaled) {
        const QRectF scene = ScaledSceneArea();
        const QRectF target = QRectF(area).intersected(scene);
        // max(1, …) keeps a zero-width buffer from dividing by zero.
        const qreal scale = scene.width() / std::max(1, screen.Size().width());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!target.isEmpty() && scale > 0) {
            // The part of the window being painted is mapped back into buffer pixels by undoing
            // the offset and the scale.
            const QRectF source((target.topLeft() - scene.topLeft()) / scale,
                                target.size() / scale);
            // The buffer's lock is held only while its pixels are copied.
            auto lock = screen.Lock();
            painter.drawImage(target, screen.Image(), source);
        }
        // The bars around the fitted scene get the background colour.
        for (const QRect& rect : QRegion(area) - QRegion(scene.toAlignedRect())) {
            painter.fillRect(rect, QColor(ColorRefToRgb(backgroundColor)));
        }
        return;
    }
    // The logical paint area times the ratio gives the buffer pixels it shows.
    const QRect source(
        (QRectF(area.topLeft() * pixelRatio, QSizeF(area.size()) * pixelRatio)).toAlignedRect());
    {
        auto lock = screen.Lock();
        if (!screen.Image().isNull()) {
            painter.drawImage(QRectF(area), screen.Image(), QRectF(source));
        }
    }
    // Whatever lies outside the back buffer is the background colour.
    const QRect covered(QPoint(0, 0), (QSizeF(screen.Size()) / pixelRatio).toSize());
    const QRegion outside = QRegion(area) - QRegion(covered);
    for (const QRect& rect : outside) {
        painter.fillRect(rect, QColor(ColorRefToRgb(backgroundColor)));
    }
}

void CSaverWnd::closeEvent(QCloseEvent* event) {
    // Close requests from the window manager are not ours to follow; the
    // saver ends only by its exit rules or a termination signal.
    event->ignore();
}
