/*
 * Exercises the settings dialog against the fixture's profile. Each control is found by its object
 * name. Values are read back from the "Settings" section, and the system's password switch is read
 * back through the host helpers. The dialog reads the profile when it is constructed. After that,
 * only accept() writes anything back: reject() leaves the profile and the switch as they were.
 */
#include "HostTestSupport.h"

#include "host/Password.h"
#include "host/SettingsDlg.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <map>

namespace {
// Each key is both the profile value name and the loop label, and each value is the object name of
// that exit checkbox, so one table drives both the widget lookups and the profile reads.
const std::map<std::string, const char*> kExitBoxIds = {
    {"MouseMove", "1006"}, {"ButtonDown", "1007"}, {"DoubleClick", "1008"},
    {"KeyDown", "1009"},   {"Escape", "1010"},
};

template <typename T>
T* Control(QDialog& dialog, const char* id) {
    // A missing control records a non-fatal failure naming its id, so the report says which widget
    // the dialog lacks.
    auto* control = dialog.findChild<T*>(id);
    EXPECT_NE(control, nullptr) << id;
    return control;
}

class SettingsDialog : public HostTest {
protected:
    // The default of 99 is neither 0 nor 1, so a key that was never written can be told apart from
    // a stored 0; CancelWritesNothing relies on this.
    unsigned Value(const char* name, unsigned missing = 99) {
        return profile.GetProfileInt("Settings", name, missing);
    }
    // Checks all five exit boxes, labelling any mismatch with its profile name.
    void ExpectExitBoxesEnabled(CSettingsDlg& dialog, bool enabled) {
        for (const auto& [name, id] : kExitBoxIds) {
            EXPECT_EQ(Control<QCheckBox>(dialog, id)->isEnabled(), enabled) << name;
        }
    }
};
} // namespace

// With an empty profile, the standard radio button is checked, mute is off, and all five exit
// boxes are unchecked and disabled; the expected texts include the & mnemonic markers.
TEST_F(SettingsDialog, OpensWithTheDefaultsAndTheMnemonics) {
    CSettingsDlg dialog(profile);
    EXPECT_EQ(dialog.windowTitle(), "Settings");
    EXPECT_TRUE(Control<QRadioButton>(dialog, "1013")->isChecked());
    EXPECT_EQ(Control<QRadioButton>(dialog, "1013")->text(), "&Standard exit settings");
    EXPECT_EQ(Control<QRadioButton>(dialog, "1014")->text(), "&Custom exit settings");
    EXPECT_EQ(Control<QCheckBox>(dialog, "1006")->text(), "On Mouse &Move");
    EXPECT_EQ(Control<QCheckBox>(dialog, "1007")->text(), "On Mouse &Click");
    EXPECT_EQ(Control<QCheckBox>(dialog, "1008")->text(), "On &Double Click");
    EXPECT_EQ(Control<QCheckBox>(dialog, "1009")->text(), "On &Key Pressed");
    EXPECT_EQ(Control<QCheckBox>(dialog, "1010")->text(), "On Esca&pe");
    EXPECT_EQ(Control<QCheckBox>(dialog, "1004")->text(), "&Mute screen saver");
    EXPECT_FALSE(Control<QCheckBox>(dialog, "1004")->isChecked());
    ExpectExitBoxesEnabled(dialog, false);
    for (const auto& [name, id] : kExitBoxIds) {
        EXPECT_FALSE(Control<QCheckBox>(dialog, id)->isChecked()) << name;
    }
}

// Choosing custom enables the exit boxes, and choosing standard again disables them.
TEST_F(SettingsDialog, RadioButtonsSwitchTheExitBoxes) {
    CSettingsDlg dialog(profile);
    Control<QRadioButton>(dialog, "1014")->click();
    ExpectExitBoxesEnabled(dialog, true);
    Control<QRadioButton>(dialog, "1013")->click();
    ExpectExitBoxesEnabled(dialog, false);
}

// Standard 0 shows as the custom radio button with enabled boxes; only the stored 1 values come up
// checked, and MouseMove, never written, shows unchecked.
TEST_F(SettingsDialog, StoredCustomSettingsAreShown) {
    profile.WriteProfileInt("Settings", "Standard", 0);
    profile.WriteProfileInt("Settings", "DoubleClick", 1);
    profile.WriteProfileInt("Settings", "Mute", 1);
    CSettingsDlg dialog(profile);
    EXPECT_TRUE(Control<QRadioButton>(dialog, "1014")->isChecked());
    ExpectExitBoxesEnabled(dialog, true);
    EXPECT_TRUE(Control<QCheckBox>(dialog, "1008")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(dialog, "1006")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(dialog, "1004")->isChecked());
}

// Custom with no exit box checked is saved as Standard 1, with every exit value written as 0
// rather than left unwritten.
TEST_F(SettingsDialog, CustomWithoutAnyExitStoresStandard) {
    CSettingsDlg dialog(profile);
    Control<QRadioButton>(dialog, "1014")->click();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Value("Standard"), 1u);
    for (const auto& [name, id] : kExitBoxIds) {
        EXPECT_EQ(Value(name.c_str()), 0u) << name;
    }
    EXPECT_EQ(Value("Mute"), 0u);
}

// Custom with Escape checked stores Standard 0, writes Escape 1 and an explicit 0 for each of the
// other four exits, and saves Mute independently.
TEST_F(SettingsDialog, CustomEscapeOnlyStoresEachValue) {
    CSettingsDlg dialog(profile);
    Control<QRadioButton>(dialog, "1014")->click();
    Control<QCheckBox>(dialog, "1010")->setChecked(true);
    Control<QCheckBox>(dialog, "1004")->setChecked(true);
    dialog.accept();
    EXPECT_EQ(Value("Standard"), 0u);
    EXPECT_EQ(Value("Escape"), 1u);
    for (const char* name : {"MouseMove", "ButtonDown", "DoubleClick", "KeyDown"}) {
        EXPECT_EQ(Value(name), 0u) << name;
    }
    EXPECT_EQ(Value("Mute"), 1u);
}

// Accepting with standard overwrites a previously stored custom KeyDown 1 with 0.
TEST_F(SettingsDialog, StandardClearsTheCustomValues) {
    profile.WriteProfileInt("Settings", "Standard", 0);
    profile.WriteProfileInt("Settings", "KeyDown", 1);
    CSettingsDlg dialog(profile);
    Control<QRadioButton>(dialog, "1013")->click();
    dialog.accept();
    EXPECT_EQ(Value("Standard"), 1u);
    EXPECT_EQ(Value("KeyDown"), 0u);
}

// After reject, every key still reads the 99 default, so nothing was written, not even zeros.
TEST_F(SettingsDialog, CancelWritesNothing) {
    CSettingsDlg dialog(profile);
    Control<QRadioButton>(dialog, "1014")->click();
    Control<QCheckBox>(dialog, "1006")->setChecked(true);
    Control<QCheckBox>(dialog, "1004")->setChecked(true);
    dialog.reject();
    EXPECT_EQ(Value("Standard"), 99u);
    EXPECT_EQ(Value("MouseMove"), 99u);
    EXPECT_EQ(Value("Mute"), 99u);
}

// Values written under a profile with a different application name leave this dialog on its
// defaults.
TEST_F(SettingsDialog, RenamedExecutableHasItsOwnSettings) {
    CAppProfile renamed("Quorvatronics\\Screen Saver", "Renamed Saver");
    renamed.WriteProfileInt("Settings", "Standard", 0);
    renamed.WriteProfileInt("Settings", "Escape", 1);
    CSettingsDlg dialog(profile);
    EXPECT_TRUE(Control<QRadioButton>(dialog, "1013")->isChecked());
}

// Runs from both starting states; cancelling a flipped box leaves the system switch unchanged, and
// accepting a second dialog writes the flipped value.
TEST_F(SettingsDialog, AskForThePasswordShowsAndWritesTheDesktopsSwitch) {
    for (const bool stored : {false, true}) {
        SetSystemUsesPassword(stored);
        CSettingsDlg dialog(profile);
        auto* ask = Control<QCheckBox>(dialog, "askPassword");
        EXPECT_EQ(ask->text(), "&Ask for the password when the saver ends");
        EXPECT_EQ(ask->isChecked(), stored);
        EXPECT_NE(Control<QPushButton>(dialog, "changePassword"), nullptr);

        ask->setChecked(!stored);
        dialog.reject();
        EXPECT_EQ(SystemRequiresSaverPassword(), stored) << "Cancel changed the switch";

        CSettingsDlg again(profile);
        Control<QCheckBox>(again, "askPassword")->setChecked(!stored);
        again.accept();
        EXPECT_EQ(SystemRequiresSaverPassword(), !stored);
    }
}
