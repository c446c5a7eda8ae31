/*
 * A modal prompt for the current password. OK accepts the dialog only when CheckStoredPassword
 * matches, which may also upgrade the stored form. Otherwise the prompt stays open for another
 * try.
 */
#include "host/PasswordDlg.h"

#include "host/Password.h"
#include "host/PasswordEdit.h"
#include "host/StringTable.h"
#include "platform/DialogOwner.h"
#include "platform/MessageBox.h"

#include <QFormLayout>
#include <QLineEdit>

CPasswordDlg::CPasswordDlg(CAppProfile& profile, QWidget* owner) : profile(profile) {
    SetDialogOwner(*this, owner);
    setWindowTitle(QStringLiteral("Password"));
    auto* layout = new QFormLayout(this);
    edit = AddPasswordEdit(*layout, QStringLiteral("&Password"), QStringLiteral("1000"));
    AddOkCancelButtons(*this, *layout);
}

void CPasswordDlg::accept() {
    if (CheckStoredPassword(profile, edit->text())) {
        QDialog::accept();
        return;
    }
    // Not calling QDialog::accept keeps the dialog open. The wrong entry is cleared, and the focus
    // is put back once the message box has been dismissed.
    edit->clear();
    AfxMessageBox(LoadStringResource(IDS_BAD_PASSWORD), MessageIcon::Exclamation);
    edit->setFocus();
}
