/*
 * Builds the settings dialog, fills it from the profile's settings section and the desktop's
 * password switch, and writes everything back only when OK is pressed. The two radio buttons
 * enable or disable the five exit boxes. kExitBoxes and exitBoxes share their indexes, so entry i
 * ties a box to its profile value both when loading and when saving. The change-password button
 * runs the password dialogs at once, apart from OK: a new password is stored even if the dialog is
 * later cancelled.
 */
#include "host/SettingsDlg.h"

#include "host/NewPasswordDlg.h"
#include "host/Password.h"
#include "host/PasswordDlg.h"
#include "host/StringTable.h"
#include "platform/AppProfile.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Pairs the string resource that names a profile value with the label of the box that edits it.
struct ExitBox {
    unsigned stringId; // the profile value; the box's id is this minus 32002
    const char* text;
};
constexpr std::array<ExitBox, 5> kExitBoxes = {{
    {IDS_MOUSE_MOVE, "On Mouse &Move"},
    {IDS_BUTTON_DOWN, "On Mouse &Click"},
    {IDS_DOUBLE_CLICK, "On &Double Click"},
    {IDS_KEY_DOWN, "On &Key Pressed"},
    {IDS_ESCAPE, "On Esca&pe"},
}};
// Subtracted from each stringId to give the exit boxes resource-style object names like the other
// controls.
constexpr unsigned kStringToControlId = 32002;
} // namespace

CSettingsDlg::CSettingsDlg(CAppProfile& profile, QWidget* parent)
    : QDialog(parent), profile(profile) {
    setWindowTitle(QStringLiteral("Settings"));
    auto* layout = new QVBoxLayout(this);

    standard = new QRadioButton(QStringLiteral("&Standard exit settings"), this);
    standard->setObjectName(QStringLiteral("1013"));
    custom = new QRadioButton(QStringLiteral("&Custom exit settings"), this);
    custom->setObjectName(QStringLiteral("1014"));
    layout->addWidget(standard);
    layout->addWidget(custom);

    auto* group = new QGroupBox(QStringLiteral("Exit"), this);
    auto* groupLayout = new QVBoxLayout(group);
    for (size_t i = 0; i < kExitBoxes.size(); ++i) {
        exitBoxes[i] = new QCheckBox(QString::fromLatin1(kExitBoxes[i].text), group);
        exitBoxes[i]->setObjectName(QString::number(kExitBoxes[i].stringId - kStringToControlId));
        groupLayout->addWidget(exitBoxes[i]);
    }
    layout->addWidget(group);

    mute = new QCheckBox(QStringLiteral("&Mute screen saver"), this);
    mute->setObjectName(QStringLiteral("1004"));
    layout->addWidget(mute);

    auto* passwordRow = new QHBoxLayout;
    askPassword = new QCheckBox(QStringLiteral("&Ask for the password when the saver ends"), this);
    askPassword->setObjectName(QStringLiteral("askPassword"));
    auto* change = new QPushButton(QStringLiteral("C&hange Password..."), this);
    change->setObjectName(QStringLiteral("changePassword"));
    change->setAutoDefault(false);
    connect(change, &QPushButton::clicked, this, [this] { ChangePassword(); });
    passwordRow->addWidget(askPassword);
    passwordRow->addWidget(change);
    layout->addLayout(passwordRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(standard, &QRadioButton::clicked, this, [this] { EnableExitBoxes(false); });
    connect(custom, &QRadioButton::clicked, this, [this] { EnableExitBoxes(true); });

    const std::string& section = LoadStringResource(IDS_SETTINGS);
    // A missing Standard value reads as 1, so a fresh profile starts on standard settings; any
    // other stored value, such as 0 or 2, selects custom.
    const bool isStandard =
        profile.GetProfileInt(section, LoadStringResource(IDS_STANDARD), 1) == 1;
    (isStandard ? standard : custom)->setChecked(true);
    // Called directly because setChecked does not emit clicked, so the lambdas connected above
    // never run for the initial state.
    EnableExitBoxes(!isStandard);
    // The boxes load their saved state even under standard settings, where they are disabled; a
    // missing value reads as 0, unchecked.
    for (size_t i = 0; i < kExitBoxes.size(); ++i) {
        exitBoxes[i]->setChecked(
            profile.GetProfileInt(section, LoadStringResource(kExitBoxes[i].stringId), 0) != 0);
    }
    mute->setChecked(profile.GetProfileInt(section, LoadStringResource(IDS_MUTE), 0) != 0);
    // The switch is shared by every saver and is not stored in this profile.
    askPassword->setChecked(SystemRequiresSaverPassword());
}

// When a password is already stored, the old one must be confirmed first; cancelling that check
// leaves both the password and the check box unchanged.
void CSettingsDlg::ChangePassword() {
    // As the change-password mode does: the old password first, if any.
    if (!StoredPassword(profile).empty()) {
        CPasswordDlg check(profile, this);
        if (check.exec() != QDialog::Accepted) {
            return;
        }
    }
    CNewPasswordDlg dialog(profile, this);
    // The stored password is read again after the dialog, so accepting it with an empty password
    // leaves the check box as it was.
    if (dialog.exec() == QDialog::Accepted && !StoredPassword(profile).empty()) {
        // A password just set is meant to be asked for.
        askPassword->setChecked(true);
    }
}

void CSettingsDlg::EnableExitBoxes(bool enable) {
    for (QCheckBox* box : exitBoxes) {
        box->setEnabled(enable);
    }
}

void CSettingsDlg::accept() {
    const bool anyExit = std::any_of(exitBoxes.begin(), exitBoxes.end(),
                                     [](const QCheckBox* box) { return box->isChecked(); });
    // The fallback happens before anything is written, so such a profile is saved as standard.
    if (!anyExit && !standard->isChecked()) {
        // A custom setting without any exit event would never end.
        standard->setChecked(true);
    }
    const std::string& section = LoadStringResource(IDS_SETTINGS);
    const bool isStandard = standard->isChecked();
    profile.WriteProfileInt(section, LoadStringResource(IDS_STANDARD), isStandard ? 1 : 0);
    for (size_t i = 0; i < kExitBoxes.size(); ++i) {
        // Under standard settings every exit value is saved as 0. For example, custom with mouse
        // move ticked, then standard and OK, stores MouseMove as 0, and the tick is gone the next
        // time custom is picked.
        const bool on = !isStandard && exitBoxes[i]->isChecked();
        profile.WriteProfileInt(section, LoadStringResource(kExitBoxes[i].stringId), on ? 1 : 0);
    }
    profile.WriteProfileInt(section, LoadStringResource(IDS_MUTE), mute->isChecked() ? 1 : 0);
    // The shared system setting is written only when the user changed it.
    if (askPassword->isChecked() != SystemRequiresSaverPassword()) {
        SetSystemRequiresSaverPassword(askPassword->isChecked());
    }
    // Runs last, so the dialog closes as accepted only after every value is written.
    QDialog::accept();
}
