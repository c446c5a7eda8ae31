/*
 * Builds a dialog's controls on Qt widgets and links them to the dialog and to the portable
 * window. Make creates the widget for the kind (an edit box through MakeToolkitEditBox, anything
 * else through MakeWidget), places and shows it, installs a Qt_ControlFilter, and connects button
 * clicks and list double-clicks to the owning Dialog by id. The filter hands keys, mouse and focus
 * to the Window given by SetOwner, and lets Enter in a one-line box press OK. ExpectText can swap
 * a toolkit edit box for a large one, and the swap reapplies the stored scroll bars, read-only
 * state and corner height. Destroy deletes the widget through the event loop while this object
 * lives on.
 */
#include "wkit/qt/Qt_ControlImp.h"

#include "wkit/Dialog.h"
#include "wkit/qt/QtText.h"
#include "wkit/qt/Qt_EditBox.h"
#include "wkit/qt/Qt_Input.h"
#include "wkit/qt/Qt_WindowImp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSizeGrip>

namespace wkit {

namespace {

// The widget of a control other than an edit box, which has its own.
QWidget* MakeWidget(ControlKind kind, QWidget* parent, const QString& text) {
    // Make never brings an Edit here. Placeholder falls through to an empty QWidget.
    switch (kind) {
    case ControlKind::CheckBox:
        return new QCheckBox(text, parent);
    case ControlKind::Button:
    case ControlKind::DefaultButton: {
        auto* button = new QPushButton(text, parent);
        // Not auto-default, so a button does not become the default when it gets focus; only a
        // DefaultButton holds that role.
        button->setAutoDefault(false);
        button->setDefault(kind == ControlKind::DefaultButton);
        return button;
    }
    case ControlKind::Static:
    case ControlKind::CentredStatic: {
        // A static control shows its text as written: no rich text, no links.
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        // Plain text would show the && escape literally, so it is turned back into a single &:
        // "Save && close" shows as "Save & close".
        label->setText(QString(text).replace(QStringLiteral("&&"), QStringLiteral("&")));
        label->setWordWrap(true);
        label->setAlignment(kind == ControlKind::CentredStatic ? Qt::AlignHCenter | Qt::AlignTop
                                                               : Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case ControlKind::SizeGrip:
        return new QSizeGrip(parent);
    case ControlKind::List: {
        auto* list = new QListWidget(parent);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        // Every line one text line high: a long list is laid out by
        // arithmetic, not by measuring each line.
        list->setUniformItemSizes(true);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        return list;
    }
    case ControlKind::Edit:
    case ControlKind::Placeholder:
        break;
    }
    return new QWidget(parent);
}

} // namespace

namespace {

// Shades of a coloured control's face, in QColor's per cent (100: the face).
constexpr int handleShade = 115;
// darker(n) divides the colour's value by n/100, and lighter multiplies by it. A face of value 200
// gives about 174 for the handle, 133 for Dark and 100 for Shadow.
constexpr int lightShade = 105;
constexpr int midShade = 130;
constexpr int darkShade = 150;
constexpr int shadowShade = 200;

} // namespace

bool Qt_ControlImp::PressDefaultButton() const {
    // Only a one-line edit box turns Enter into OK. A multi-line box, any other control, or a
    // window that is not a Dialog returns false.
    if (!oneLine_ || dialog_ == nullptr) {
        return false;
    }
    auto* dialog = dynamic_cast<Dialog*>(dialog_->Owner());
    if (dialog == nullptr) {
        return false;
    }
    // Sends IdOK whichever button the template marked as default.
    dialog->ControlClicked(IdOK);
    return true;
}

bool Qt_ControlFilter::eventFilter(QObject*, QEvent* event) {
    // Returns false so the grip still gets the press, and Qt's own sizing goes ahead once the
    // dialog has been told.
    if (imp_.Kind() == ControlKind::SizeGrip && event->type() == QEvent::MouseButtonPress) {
        // The grip sizes the window through the toolkit: the person's resize.
        imp_.TellPlacedByUser();
        return false;
    }
    Window* owner = imp_.Owner();
    // With no portable control attached, every event goes on to the widget untouched.
    if (owner == nullptr) {
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const std::int32_t code = VirtualKeyOf(key->key());
        const std::uint32_t flags = ModifierFlagsOf(key->modifiers());
        // A key the control wants is eaten even when OnKeyDown reports it unhandled, so the widget
        // never handles it as well.
        if (owner->WantsKey(code)) {
            owner->OnKeyDown(code, flags);
            return true;
        }
        if (owner->OnKeyDown(code, flags)) {
            return true;
        }
        // This is the last resort: only Return with no modifiers, left unhandled by the control,
        // presses the default button.
        return code == KeyReturn && flags == 0 && imp_.PressDefaultButton();
    }
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The mouse handlers decide: returning true consumes the event before the widget sees it.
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
        // Focus and leave are only reported. Returning false lets the widget still update its own
        // focus and hover states.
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

Qt_ControlImp::Qt_ControlImp(ControlKind kind, std::int32_t id) : kind_(kind), id_(id) {
    // The filter is made before any Attach installs it, and it lives as long as the control, so
    // removing it always names a live object.
    filter_ = std::make_unique<Qt_ControlFilter>(*this);
}

void Qt_ControlImp::Attach(QWidget* widget) {
    widget_ = widget;
    font_.reset();
    widget->installEventFilter(filter_.get());
    if (edit_) {
        // A scroll area receives its mouse input on its viewport, not on itself, so the edit box's
        // viewport is filtered too.
        edit_->Widget()->viewport()->installEventFilter(filter_.get());
    }
}

void Qt_ControlImp::Detach() {
    // widget_ is a guarded pointer, so a widget that is already deleted is skipped.
    if (!widget_) {
        return;
    }
    widget_->removeEventFilter(filter_.get());
    if (edit_) {
        edit_->Widget()->viewport()->removeEventFilter(filter_.get());
    }
}

void Qt_ControlImp::TellPlacedByUser() const {
    // If there is no dialog, or its owner is not a Dialog, nobody is told.
    if (Dialog* owner = dialog_ != nullptr ? dialog_->OwnerDialog() : nullptr) {
        owner->OnPlacedByUser();
    }
}

void Qt_ControlImp::TellEdited() const {
    if (Dialog* owner = dialog_ != nullptr ? dialog_->OwnerDialog() : nullptr) {
        owner->OnNotification(id_, EditChanged);
    }
}

std::unique_ptr<Qt_ControlImp> Qt_ControlImp::Make(Qt_WindowImp& dialog, ControlKind kind,
                                                   std::int32_t id, const QString& text,
                                                   const QRect& rect, std::uint32_t style) {
    std::unique_ptr<Qt_ControlImp> made(new Qt_ControlImp(kind, id));
    made->dialog_ = &dialog;
    QWidget* widget = nullptr;
    if (kind == ControlKind::Edit) {
        Qt_ControlImp* control = made.get();
        // The callback holds the control's raw address. StopTelling in Destroy and in the
        // destructor cuts it off before the control goes.
        made->edit_ = MakeToolkitEditBox(dialog.ClientWidget(), text, (style & WantReturn) == 0,
                                         [control] { control->TellEdited(); });
        widget = made->edit_->Widget();
        // A box is one-line unless MultiLine is set, and only one-line boxes let Enter press OK.
        made->oneLine_ = (style & MultiLine) == 0;
    } else {
        widget = MakeWidget(kind, dialog.ClientWidget(), text);
    }
    widget->setGeometry(rect);
    widget->setVisible((style & Hidden) == 0);
    made->Attach(widget);
    Qt_WindowImp* parent = &dialog;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // The handlers capture the window and the id, not the control. Their context object is the
        // widget, so they end when the widget is deleted.
        QObject::connect(button, &QAbstractButton::clicked, button, [parent, id] {
            if (Dialog* owner = parent->OwnerDialog()) {
                owner->ControlClicked(id);
            }
        });
    }
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
        QObject::connect(list, &QListWidget::itemDoubleClicked, list, [parent, id] {
            if (Dialog* owner = parent->OwnerDialog()) {
                // A double-clicked line is reported as ListLineChosen; a single click only moves
                // the selection.
                owner->OnNotification(id, ListLineChosen);
            }
        });
    }
    return made;
}

Qt_ControlImp::~Qt_ControlImp() {
    // The widget goes later, from the loop: a key until then is no edit of
    // a control that is gone.
    if (edit_) {
        edit_->StopTelling();
    }
    Detach();
}

void Qt_ControlImp::Destroy() {
    if (!Exists()) {
        return;
    }
    // From here on Exists is false, even before the deferred delete has run.
    destroyed_ = true;
    if (edit_) {
        edit_->StopTelling();
    }
    widget_->deleteLater();
    // Clearing widget_ makes the widget-based calls below, such as SetCheck and the rects, do
    // nothing.
    widget_.clear();
    font_.reset();
}

void Qt_ControlImp::SetText(const plat::String& text) {
    // Lists and size grips ignore the text.
    if (edit_) {
        edit_->SetText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget_.data())) {
        button->setText(ToQt(text));
    } else if (auto* label = qobject_cast<QLabel*>(widget_.data())) {
        label->setText(ToQt(text));
    }
}

plat::String Qt_ControlImp::GetText() const {
    if (edit_) {
        return edit_->GetText();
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
    // False for any control without an edit box.
    return edit_ && edit_->GetTextWithCrLf(text);
}

Rect Qt_ControlImp::GetWindowRect() const {
    // Returns an empty rect once the widget is gone.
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
    // paintCycle is not used here.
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
    if (edit_) {
        edit_->SetScrollBars(flags);
    }
}

void Qt_ControlImp::AppendText(const plat::String& text) {
    if (edit_) {
        edit_->AppendText(text);
    } else {
        ControlImp::AppendText(text);
    }
}

void Qt_ControlImp::SelectNothing() {
    if (edit_) {
        edit_->SelectNothing();
    }
}

void Qt_ControlImp::SetColours(std::optional<plat::Colour> text, std::optional<plat::Colour> back) {
    if (!widget_) {
        return;
    }
    // With neither colour, the widget goes back to inheriting its parent's palette: clearing
    // WA_SetPalette drops its own palette.
    if (!text && !back) {
        widget_->setPalette(QPalette());
        widget_->setAttribute(Qt::WA_SetPalette, false);
        widget_->setAutoFillBackground(false);
        return;
    }
    // Starts from the application's palette for this widget, so only the roles set below differ
    // from it.
    QPalette palette = QApplication::palette(widget_);
    if (text) {
        palette.setColor(QPalette::Text, ToQt(*text));
        palette.setColor(QPalette::WindowText, ToQt(*text));
    }
    if (back) {
        const QColor face = ToQt(*back);
        palette.setColor(QPalette::Base, face);
        palette.setColor(QPalette::Window, face);
        // The scroll bar (the box's child, which takes its palette) in
        // shades of the same colour, not the theme's grey: its handle a
        // little darker than the groove, its edges darker still.
        palette.setColor(QPalette::Button, face.darker(handleShade));
        palette.setColor(QPalette::Light, face.lighter(lightShade));
        palette.setColor(QPalette::Midlight, face);
        palette.setColor(QPalette::Mid, face.darker(midShade));
        palette.setColor(QPalette::Dark, face.darker(darkShade));
        palette.setColor(QPalette::Shadow, face.darker(shadowShade));
    }
    widget_->setPalette(palette);
    // A label has to fill its background to show a Window colour, so only a label with a back
    // colour auto-fills.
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
    if (!edit_) {
        return;
    }
    // Kept so that a later swap to a large box can make the same room.
    cornerHeight_ = height;
    // An empty, unpainted widget below the scroll bar: it goes and comes with
    // the bar, and the grip shows over what lies beneath.
    QAbstractScrollArea* edit = edit_->Widget();
    auto* room = new QWidget(edit);
    room->setFixedHeight(height);
    // Mouse clicks pass through this room to the grip beneath it.
    room->setAttribute(Qt::WA_TransparentForMouseEvents);
    edit->addScrollBarWidget(room, Qt::AlignBottom);
}

void Qt_ControlImp::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    if (edit_) {
        edit_->SetReadOnly(readOnly);
    }
}

void Qt_ControlImp::ExpectText(std::size_t bytes) {
    // The swap happens at most once, only from a toolkit box and only for more than 4 << 20 =
    // 4,194,304 bytes. A 5 MiB text swaps; exactly 4 MiB does not.
    if (edit_ && bytes > LargeTextBytes && edit_->IsToolkitBox()) {
        UseLargeEditBox();
    }
    if (edit_) {
        // After a swap, the new box is the one told what to expect.
        edit_->ExpectText(bytes);
    }
}

void Qt_ControlImp::UseLargeEditBox() {
    std::unique_ptr<Qt_EditBox> old = std::move(edit_);
    // The old box stops reporting edits first, so nothing it does from here on reaches the dialog.
    old->StopTelling();
    edit_ = MakeLargeEditBox(*old, [this] { TellEdited(); });
    // widget_ is still the old box at this point. The old box and its viewport lose the filter
    // before Attach moves everything to the new box.
    widget_->removeEventFilter(filter_.get());
    old->Widget()->viewport()->removeEventFilter(filter_.get());
    Attach(edit_->Widget());
    // The state set on the old box (scroll bars, read-only, corner room) is applied again to the
    // new one from the stored fields.
    SetScrollBars(scrollBars_);
    edit_->SetReadOnly(readOnly_);
    if (cornerHeight_ > 0) {
        KeepCornerClear(cornerHeight_);
    }
    // The old widget is deleted from the event loop, not at once.
    old->Widget()->deleteLater();
}

void Qt_ControlImp::SetLines(const std::vector<plat::String>& lines) {
    auto* list = qobject_cast<QListWidget*>(widget_.data());
    if (list == nullptr) {
        return;
    }
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(lines.size()));
    for (const plat::String& line : lines) {
        texts.append(ToQt(line));
    }
    list->clear();
    list->addItems(texts);
    if (!texts.isEmpty()) {
        // The first line starts selected, so SelectedLine returns 0 after a non-empty SetLines and
        // -1 after an empty one.
        list->setCurrentRow(0);
    }
}

std::int32_t Qt_ControlImp::SelectedLine() const {
    auto* list = qobject_cast<QListWidget*>(widget_.data());
    // Returns -1 for a control that is not a list, as for a list with no current row.
    return list != nullptr ? list->currentRow() : -1;
}

void Qt_ControlImp::SelectLine(std::int32_t line) {
    if (auto* list = qobject_cast<QListWidget*>(widget_.data());
        list != nullptr && line >= 0 && line < list->count()) {
        list->setCurrentRow(line);
        list->scrollToItem(list->currentItem());
    }
}

} // namespace wkit
