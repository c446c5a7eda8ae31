#include "wkit/qt/Qt_ControlImp.h"

#include "wkit/Dialog.h"
#include "wkit/qt/QtText.h"
#include "wkit/qt/Qt_Input.h"
#include "wkit/qt/Qt_TextView.h"
#include "wkit/qt/Qt_WindowImp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSizeGrip>
#include <QTextCursor>
#include <QTextDocument>

namespace wkit {

namespace {

QWidget* MakeWidget(ControlKind kind, QWidget* parent, const QString& text, std::uint32_t style) {
    switch (kind) {
    case ControlKind::Edit: {
        auto* edit = new QPlainTextEdit(parent);
        edit->setFrameShape(QFrame::NoFrame);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setTabChangesFocus((style & WantReturn) == 0);
        edit->setPlainText(text);
        return edit;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(text, parent);
    case ControlKind::Button:
    case ControlKind::DefaultButton: {
        auto* button = new QPushButton(text, parent);
        button->setAutoDefault(false);
        button->setDefault(kind == ControlKind::DefaultButton);
        return button;
    }
    case ControlKind::Static:
    case ControlKind::CentredStatic: {
        // A static control shows its text as written: no rich text, no links.
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setText(QString(text).replace(QStringLiteral("&&"), QStringLiteral("&")));
        label->setWordWrap(true);
        label->setAlignment(kind == ControlKind::CentredStatic ? Qt::AlignHCenter | Qt::AlignTop
                                                               : Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case ControlKind::SizeGrip:
        return new QSizeGrip(parent);
    case ControlKind::Placeholder:
        break;
    }
    return new QWidget(parent);
}

} // namespace

bool Qt_ControlFilter::eventFilter(QObject*, QEvent* event) {
    Window* owner = imp_.Owner();
    if (owner == nullptr) {
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const std::int32_t code = VirtualKeyOf(key->key());
        const std::uint32_t flags = ModifierFlagsOf(key->modifiers());
        if (owner->WantsKey(code)) {
            owner->OnKeyDown(code, flags);
            return true;
        }
        return owner->OnKeyDown(code, flags);
    }
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        return owner->OnMouseDown(MouseFlags(mouse), PointOf(mouse));
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        return owner->OnMouseUp(MouseFlags(mouse), PointOf(mouse));
    }
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        return owner->OnMouseDoubleClick(MouseFlags(mouse), PointOf(mouse));
    }
    case QEvent::FocusIn:
        owner->OnSetFocus();
        return false;
    case QEvent::FocusOut:
        owner->OnKillFocus();
        return false;
    case QEvent::Leave:
        owner->OnMouseLeave();
        return false;
    default:
        return false;
    }
}

Qt_ControlImp::Qt_ControlImp(ControlKind kind, std::int32_t id, QWidget* widget)
    : kind_(kind), id_(id) {
    widget_ = widget;
    filter_ = std::make_unique<Qt_ControlFilter>(*this);
    widget->installEventFilter(filter_.get());
    if (auto* edit = qobject_cast<QAbstractScrollArea*>(widget)) {
        edit->viewport()->installEventFilter(filter_.get());
    }
}

Qt_TextView* Qt_ControlImp::TextView() const {
    return dynamic_cast<Qt_TextView*>(widget_.data());
}

void Qt_ControlImp::TellEdited() const {
    if (Dialog* owner = dialog_ != nullptr ? dialog_->OwnerDialog() : nullptr) {
        owner->OnNotification(id_, EditChanged);
    }
}

std::unique_ptr<Qt_ControlImp> Qt_ControlImp::Make(Qt_WindowImp& dialog, ControlKind kind,
                                                   std::int32_t id, const QString& text,
                                                   const QRect& rect, std::uint32_t style) {
    QWidget* widget = MakeWidget(kind, dialog.ClientWidget(), text, style);
    widget->setGeometry(rect);
    widget->setVisible((style & Hidden) == 0);
    std::unique_ptr<Qt_ControlImp> made(new Qt_ControlImp(kind, id, widget));
    made->dialog_ = &dialog;
    Qt_WindowImp* parent = &dialog;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QObject::connect(button, &QAbstractButton::clicked, button, [parent, id] {
            if (Dialog* owner = parent->OwnerDialog()) {
                owner->ControlClicked(id);
            }
        });
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [parent, id] {
            if (Dialog* owner = parent->OwnerDialog()) {
                owner->OnNotification(id, EditChanged);
            }
        });
    }
    return made;
}

Qt_ControlImp::~Qt_ControlImp() {
    // The widget goes later, from the loop: a key until then is no edit of
    // a control that is gone.
    if (Qt_TextView* view = TextView()) {
        view->SetChangeHandler(nullptr);
    }
    if (widget_) {
        widget_->removeEventFilter(filter_.get());
        if (auto* edit = qobject_cast<QAbstractScrollArea*>(widget_.data())) {
            edit->viewport()->removeEventFilter(filter_.get());
        }
    }
}

void Qt_ControlImp::Destroy() {
    if (!Exists()) {
        return;
    }
    destroyed_ = true;
    if (Qt_TextView* view = TextView()) {
        view->SetChangeHandler(nullptr);
    }
    widget_->deleteLater();
    widget_.clear();
    font_.reset();
}

void Qt_ControlImp::SetText(const plat::String& text) {
    if (Qt_TextView* view = TextView()) {
        // Someone may be typing when the text is replaced (a merge): the
        // caret stays where it was, at the end if it was there.
        const std::size_t caret = view->Caret();
        const bool atEnd = caret > 0 && caret == view->Text().Size();
        view->SetText(std::string_view(text.c_str(), text.Length()));
        view->Select(atEnd ? view->Text().Size() : caret, atEnd ? view->Text().Size() : caret);
        return;
    }
    const QString value = ToQt(text);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget_.data())) {
        const QSignalBlocker quiet(edit);
        // Someone may be typing when the text is replaced (a merge): the
        // caret stays where it was, at the end if it was there.
        const int caret = edit->textCursor().position();
        const bool atEnd = caret > 0 && caret == edit->document()->characterCount() - 1;
        edit->setPlainText(value);
        const int length = edit->document()->characterCount() - 1;
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(atEnd ? length : std::min(caret, length));
        edit->setTextCursor(cursor);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget_.data())) {
        button->setText(value);
    } else if (auto* label = qobject_cast<QLabel*>(widget_.data())) {
        label->setText(value);
    }
}

plat::String Qt_ControlImp::GetText() const {
    if (const Qt_TextView* view = TextView()) {
        const auto [before, after] = view->Text().Pieces();
        plat::String text;
        text.Reserve(before.size() + after.size());
        text.AppendBytes(before.data(), before.size());
        text.AppendBytes(after.data(), after.size());
        return text;
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget_.data())) {
        return FromQt(edit->toPlainText());
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget_.data())) {
        return FromQt(button->text());
    }
    if (auto* label = qobject_cast<QLabel*>(widget_.data())) {
        return FromQt(label->text());
    }
    return plat::String();
}

bool Qt_ControlImp::GetTextWithCrLf(plat::String& text) const {
    const Qt_TextView* view = TextView();
    if (view == nullptr) {
        return false;
    }
    // One copy of a large text, not one with the toolkit's line ends and
    // another with ours.
    const TextBuffer& buffer = view->Text();
    text.Empty();
    text.Reserve(buffer.Size() + buffer.LineCount());
    const auto [before, after] = buffer.Pieces();
    for (std::string_view piece : {before, after}) {
        for (std::size_t end = piece.find('\n'); end != std::string_view::npos;
             end = piece.find('\n')) {
            text.AppendBytes(piece.data(), end);
            text.Append("\r\n");
            piece.remove_prefix(end + 1);
        }
        text.AppendBytes(piece.data(), piece.size());
    }
    return true;
}

Rect Qt_ControlImp::GetWindowRect() const {
    return widget_ ? FromQt(widget_->geometry()) : Rect{};
}

Rect Qt_ControlImp::GetClientRect() const {
    return widget_ ? Rect::FromSize(0, 0, widget_->width(), widget_->height()) : Rect{};
}

void Qt_ControlImp::SetWindowRect(const Rect& rect) {
    if (widget_) {
        widget_->setGeometry(ToQt(rect));
    }
}

std::unique_ptr<GCImp> Qt_ControlImp::CreateGC(bool) {
    return std::make_unique<Qt_GCImp>(widget_, false);
}

void Qt_ControlImp::SetCheck(bool checked) {
    if (auto* box = qobject_cast<QAbstractButton*>(widget_.data())) {
        box->setChecked(checked);
    }
}

bool Qt_ControlImp::GetCheck() const {
    auto* box = qobject_cast<QAbstractButton*>(widget_.data());
    return box != nullptr && box->isChecked();
}

void Qt_ControlImp::SetScrollBars(std::int32_t flags) {
    scrollBars_ = flags;
    if (Qt_TextView* view = TextView()) {
        view->setHorizontalScrollBarPolicy((flags & 1) != 0 ? Qt::ScrollBarAsNeeded
                                                            : Qt::ScrollBarAlwaysOff);
        view->SetWrap((flags & 1) == 0);
        view->setVerticalScrollBarPolicy((flags & 2) != 0 ? Qt::ScrollBarAsNeeded
                                                          : Qt::ScrollBarAlwaysOff);
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget_.data())) {
        // A scroll bar shows only when there is something to scroll.
        edit->setHorizontalScrollBarPolicy((flags & 1) != 0 ? Qt::ScrollBarAsNeeded
                                                            : Qt::ScrollBarAlwaysOff);
        edit->setLineWrapMode((flags & 1) != 0 ? QPlainTextEdit::NoWrap
                                               : QPlainTextEdit::WidgetWidth);
        edit->setVerticalScrollBarPolicy((flags & 2) != 0 ? Qt::ScrollBarAsNeeded
                                                          : Qt::ScrollBarAlwaysOff);
    }
}

void Qt_ControlImp::AppendText(const plat::String& text) {
    if (Qt_TextView* view = TextView()) {
        view->AppendText(std::string_view(text.c_str(), text.Length()));
        return;
    }
    auto* edit = qobject_cast<QPlainTextEdit*>(widget_.data());
    if (edit == nullptr) {
        ControlImp::AppendText(text);
        return;
    }
    const QSignalBlocker quiet(edit);
    QTextDocument* document = edit->document();
    const int end = document->characterCount() - 1;
    const bool caretAtEnd = edit->textCursor().position() == end && end > 0;
    // A piece of the text being set, not an edit: nothing for undo to take back.
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(ToQt(text));
    document->setUndoRedoEnabled(true);
    if (caretAtEnd) {
        QTextCursor caret = edit->textCursor();
        caret.movePosition(QTextCursor::End);
        edit->setTextCursor(caret);
    }
}

void Qt_ControlImp::SelectNothing() {
    if (Qt_TextView* view = TextView()) {
        view->Select(0, 0);
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget_.data())) {
        QTextCursor cursor = edit->textCursor();
        cursor.movePosition(QTextCursor::Start);
        edit->setTextCursor(cursor);
    }
}

void Qt_ControlImp::SetColours(std::optional<plat::Colour> text, std::optional<plat::Colour> back) {
    if (!widget_) {
        return;
    }
    if (!text && !back) {
        widget_->setPalette(QPalette());
        widget_->setAttribute(Qt::WA_SetPalette, false);
        widget_->setAutoFillBackground(false);
        return;
    }
    QPalette palette = QApplication::palette(widget_);
    if (text) {
        palette.setColor(QPalette::Text, ToQt(*text));
        palette.setColor(QPalette::WindowText, ToQt(*text));
    }
    if (back) {
        palette.setColor(QPalette::Base, ToQt(*back));
        palette.setColor(QPalette::Window, ToQt(*back));
    }
    widget_->setPalette(palette);
    widget_->setAutoFillBackground(back.has_value() &&
                                   qobject_cast<QLabel*>(widget_.data()) != nullptr);
}

void Qt_ControlImp::SetUnderlined(bool underlined) {
    if (widget_) {
        QFont font = widget_->font();
        font.setUnderline(underlined);
        widget_->setFont(font);
    }
}

void Qt_ControlImp::KeepCornerClear(std::int32_t height) {
    auto* edit = qobject_cast<QAbstractScrollArea*>(widget_.data());
    if (edit == nullptr || kind_ != ControlKind::Edit) {
        return;
    }
    cornerHeight_ = height;
    // An empty, unpainted widget below the scroll bar: it goes and comes with
    // the bar, and the grip shows over what lies beneath.
    auto* room = new QWidget(edit);
    room->setFixedHeight(height);
    room->setAttribute(Qt::WA_TransparentForMouseEvents);
    edit->addScrollBarWidget(room, Qt::AlignBottom);
}

void Qt_ControlImp::ExpectText(std::size_t bytes) {
    if (bytes > LargeTextBytes && qobject_cast<QPlainTextEdit*>(widget_.data()) != nullptr) {
        UseTextView();
    }
    if (Qt_TextView* view = TextView()) {
        view->ExpectText(bytes);
    }
}

void Qt_ControlImp::UseTextView() {
    auto* edit = qobject_cast<QPlainTextEdit*>(widget_.data());
    QWidget* parent = edit->parentWidget();
    auto* view = new Qt_TextView(parent);
    view->setFrameShape(edit->frameShape());
    view->setGeometry(edit->geometry());
    view->SetTabChangesFocus(edit->tabChangesFocus());
    if (edit->testAttribute(Qt::WA_SetPalette)) {
        view->setPalette(edit->palette());
    }
    if (edit->testAttribute(Qt::WA_SetFont)) {
        view->setFont(edit->font());
    }
    view->setEnabled(edit->isEnabled());
    // In the edit box's place among its siblings: under the size grip.
    view->stackUnder(edit);
    view->setVisible(!edit->isHidden());
    const bool focused = edit->hasFocus();

    widget_->removeEventFilter(filter_.get());
    edit->viewport()->removeEventFilter(filter_.get());
    view->installEventFilter(filter_.get());
    view->viewport()->installEventFilter(filter_.get());
    view->SetChangeHandler([this] { TellEdited(); });
    widget_ = view;
    font_.reset();
    SetScrollBars(scrollBars_);
    if (cornerHeight_ > 0) {
        KeepCornerClear(cornerHeight_);
    }
    if (focused) {
        view->setFocus(Qt::OtherFocusReason);
    }
    edit->hide();
    edit->deleteLater();
}

} // namespace wkit
