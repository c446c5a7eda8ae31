// Windows and dialogs made from templates: the toolkit's window flags from
// the template's style, dialog units from its font, then its controls.

#include "wkit/Desktop.h"
#include "wkit/Dialog.h"
#include "wkit/qt/QtText.h"
#include "wkit/qt/Qt_GCImp.h"
#include "wkit/qt/Qt_WindowImp.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTimer>

namespace wkit {

namespace {

// The letters whose average width is the horizontal dialog unit's base.
constexpr const char* averagedLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr std::int32_t lettersInAlphabet = 26;
// A horizontal dialog unit is a quarter of the base, a vertical one an eighth.
constexpr std::int32_t unitsPerBaseX = 4;
constexpr std::int32_t unitsPerBaseY = 8;

Qt::WindowFlags FlagsOf(const DialogTemplate& source) {
    // Tool windows get Qt::Tool and all others Qt::Dialog. OwnCaption takes precedence over
    // NoCloseBox and makes the window frameless.
    Qt::WindowFlags flags = (source.style & ToolWindow) != 0 ? Qt::Tool : Qt::Dialog;
    if ((source.style & OwnCaption) != 0) {
        flags |= Qt::FramelessWindowHint;
    } else if ((source.style & NoCloseBox) != 0) {
        // CustomizeWindowHint with only WindowTitleHint keeps the title bar but drops the window's
        // buttons.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    }
    return flags;
}

QWidget* WidgetOf(Window* window) {
    // Returns null for no parent, or for a parent with no imp, so the new window then has no Qt
    // parent.
    if (window == nullptr || window->OwnImp() == nullptr) {
        return nullptr;
    }
    return static_cast<Qt_WindowImp*>(window->OwnImp())->Widget();
}

} // namespace

bool Qt_WindowImp::Build(const DialogTemplate& source, Window* parent) {
    // Building fails on a window that already exists.
    if (Exists()) {
        return false;
    }
    const bool ownCaption = (source.style & OwnCaption) != 0;
    const bool sizable = (source.style & SizingBorder) != 0;
    auto* widget = new Qt_WindowWidget(*this, WidgetOf(parent), FlagsOf(source),
                                       ownCaption ? Qt_WindowWidget::Role::Frame
                                                  : Qt_WindowWidget::Role::Whole);
    widget_ = widget;
    topLevel_ = true;
    destroyed_ = false;
    // Only a window with neither a sizing border nor its own caption has a fixed size.
    fixedSize_ = !sizable && !ownCaption;
    if (ownCaption) {
        // Gives two caption buttons when MinimiseBox is set, otherwise one.
        const std::int32_t buttons = (source.style & MinimiseBox) != 0 ? 2 : 1;
        frame_ = std::make_unique<CaptionFrame>(
            *this, sizable, Desktop::GetMetric(Desktop::Metric::OwnCaptionHeight), buttons,
            Desktop::GetMetric(Desktop::Metric::DragDistance));
        // With its own caption, the outer widget is the frame and this inner client widget holds
        // the controls. Mouse tracking reports moves even when no button is pressed.
        client_ = new Qt_WindowWidget(*this, widget, Qt::Widget, Qt_WindowWidget::Role::Client);
        client_->setMouseTracking(true);
    }
    widget->setWindowTitle(QString::fromUtf8(source.caption != nullptr ? source.caption : ""));

    Qt_FontImp font;
    font.Create(source.fontFace, source.fontPoints, 1, 0, 2, 0);
    // With no face named, the application font is used rather than the one Create made.
    const QFont face = source.fontFace != nullptr ? font.QtFont() : QApplication::font();
    widget->setFont(face);
    const QFontMetrics metrics(face);
    const std::int32_t letters = metrics.horizontalAdvance(QString::fromLatin1(averagedLetters));
    // The string holds each letter twice, upper and lower case, so dividing by 26 gives the width
    // of a pair. For 364 pixels that is 14 per pair, and (14 + 1) / 2 = 7, which is half rounded
    // up.
    const std::int32_t baseX = (letters / lettersInAlphabet + 1) / 2;
    // The vertical base is the font's line height, which spans 8 vertical units.
    const std::int32_t baseY = metrics.height();
    SetClientSize(ScaleRounded(source.width, baseX, unitsPerBaseX),
                  ScaleRounded(source.height, baseY, unitsPerBaseY));
    FrameResized();
    for (std::size_t i = 0; i < source.controlCount; ++i) {
        // Controls are made in template order, after the client size is set.
        AddControl(source.controls[i], baseX, baseY);
    }
    return true;
}

void Qt_WindowImp::AddControl(const ControlTemplate& control, std::int32_t baseX,
                              std::int32_t baseY) {
    const QRect rect(ScaleRounded(control.x, baseX, unitsPerBaseX),
                     ScaleRounded(control.y, baseY, unitsPerBaseY),
                     ScaleRounded(control.width, baseX, unitsPerBaseX),
                     ScaleRounded(control.height, baseY, unitsPerBaseY));
    // A repeated id replaces the earlier entry.
    controls_[control.id] = Qt_ControlImp::Make(
        *this, control.kind, control.id,
        QString::fromUtf8(control.text != nullptr ? control.text : ""), rect, control.style);
}

ControlImp* Qt_WindowImp::CreateControl(ControlKind kind, std::int32_t id, const plat::String& text,
                                        const Rect& rect) {
    // Returns null when the window does not exist or the id is already taken, so ids made here
    // stay unique.
    if (!widget_ || controls_.count(id) != 0) {
        return nullptr;
    }
    auto& made = controls_[id] = Qt_ControlImp::Make(*this, kind, id, ToQt(text), ToQt(rect), 0);
    made->Show(true);
    return made.get();
}

ControlImp* Qt_WindowImp::Control(std::int32_t id) {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second.get();
}

bool Qt_WindowImp::CreateDialog(const DialogTemplate& source, Window* parent) {
    if (!Build(source, parent)) {
        return false;
    }
    // InitDialog may close the window, so the result is whether it still exists.
    if (Dialog* dialog = OwnerDialog()) {
        dialog->InitDialog();
    }
    return Exists();
}

std::int32_t Qt_WindowImp::RunModal(const DialogTemplate& source, Window* parent) {
    if (!Build(source, parent)) {
        return -1;
    }
    // A guarded pointer, because InitDialog may destroy the widget; then no dialog runs and
    // IdCancel is returned.
    QPointer<QWidget> widget = widget_;
    if (Dialog* dialog = OwnerDialog()) {
        dialog->InitDialog();
    }
    std::int32_t code = IdCancel;
    if (widget && !destroyed_) {
        // Relies on the top-level widget being a QDialog.
        auto* dialog = static_cast<QDialog*>(widget.data());
        dialog->setModal(true);
        // Above the notes, which stay above other windows, and given the
        // keyboard once shown: a message under a note can be neither read
        // nor answered.
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        // Zero delay puts this after exec's loop has started, so the raise and activation apply to
        // the shown dialog.
        QTimer::singleShot(0, dialog, [dialog] {
            dialog->raise();
            dialog->activateWindow();
        });
        // exec returns the code passed to done, which is what EndDialog supplies.
        code = dialog->exec();
    }
    // The window is destroyed after every run, so each RunModal builds it anew from the template.
    Destroy();
    return code;
}

void Qt_WindowImp::EndDialog(std::int32_t code) {
    // Only a top-level window is ended; any other call is ignored.
    if (widget_ && topLevel_) {
        static_cast<QDialog*>(widget_.data())->done(code);
    }
}

} // namespace wkit
