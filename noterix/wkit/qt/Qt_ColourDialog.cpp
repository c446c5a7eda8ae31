// The colour picker: the toolkit's own colour dialog, the same on every
// desktop, so that it is reached and put away by the keyboard alike.

#include "wkit/qt/QtText.h"
#include "wkit/qt/Qt_Services.h"
#include "wkit/qt/Qt_WindowImp.h"

#include <QAbstractSpinBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace wkit {

namespace {

// The field of the colour's code (#rrggbb), unlike the fields inside the
// dialog's number boxes.
QLineEdit* CodeField(QColorDialog& dialog) {
    for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
        if (qobject_cast<QAbstractSpinBox*>(field->parentWidget()) == nullptr &&
            field->text().startsWith(QLatin1Char('#'))) {
            return field;
        }
    }
    return nullptr;
}

} // namespace

bool Qt_Services::ChooseColour(WindowImp* owner, const plat::String& title, plat::Colour& colour) {
    QWidget* parent = owner != nullptr ? static_cast<Qt_WindowImp*>(owner)->Widget() : nullptr;
    QColorDialog dialog(ToQt(colour), parent);
    dialog.setWindowTitle(ToQt(title));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Above the notes, which stay above other windows, as every dialog of
    // the program is.
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The keyboard starts in the code field, all of it selected: typing a
    // colour's code replaces it, and Tab reaches the rest.
    QPointer<QLineEdit> code = CodeField(dialog);
    QPointer<QColorDialog> shown = &dialog;
    QTimer::singleShot(0, &dialog, [shown, code] {
        if (shown) {
            shown->raise();
            shown->activateWindow();
        }
        if (code) {
            code->setFocus(Qt::OtherFocusReason);
            code->selectAll();
        }
    });
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid()) {
        return false;
    }
    colour = FromQtColour(dialog.selectedColor());
    return true;
}

} // namespace wkit
