#pragma once

#include <QDialog>

#include <array>

class CAppProfile;
class QCheckBox;
class QRadioButton;

// The settings dialog (resource 133): standard or custom exit settings, the
// five custom exit events, the mute switch, and the saver password: whether
// it is asked for when the saver ends (the desktop's switch, shared by every
// saver) and a button that changes it. Controls carry their resource ids as
// object names ("1013", ...); the password controls, which have none, go by
// "askPassword" and "changePassword".
class CSettingsDlg : public QDialog {
public:
    explicit CSettingsDlg(CAppProfile& profile, QWidget* parent = nullptr);

    void accept() override; // OK

private:
    void EnableExitBoxes(bool enable);
    void ChangePassword();

    CAppProfile& profile;
    QRadioButton* standard = nullptr;
    QRadioButton* custom = nullptr;
    std::array<QCheckBox*, 5> exitBoxes{};
    QCheckBox* mute = nullptr;
    QCheckBox* askPassword = nullptr;
};
