/*
 * Runs the options dialog and the about box. At OK, open notes get any changed scroll-bar, colour
 * or keep-above setting before the check boxes commit their preferences, and the login entry is
 * switched only when its box differs from the entry's current state. Close and Escape revert the
 * boxes and hide the dialog. The about box lives in file-level state: Open creates one only while
 * none is open, OnInitDialog marks it open, and OnOK sets it aside for the next Open to free.
 */
#include "tray/OptionsDialog.h"

#include "plat/ErrorStack.h"
#include "plat/Preferences.h"
#include "tray/LoginStart.h"
#include "tray/PinnetWindow.h"
#include "tray/TrayResources.h"
#include "tray/Version.h"

#include <memory>

namespace {

std::unique_ptr<AboutDialog> about;
bool aboutOpen = false;
// The about box ends from its own button; it is freed at the next opening.
std::unique_ptr<AboutDialog> closedAbout;

} // namespace

OptionsDialog::OptionsDialog() : Dialog(DialogOptions, nullptr) {}

bool OptionsDialog::OnInitDialog() {
    askDelete_.Bind(*this, ControlAskDelete, "UI.AskUserAbout.DeleteNote", true);
    scrollBars_.Bind(*this, ControlScrollBars, "UI.ShowScrollBars", true);
    colours_.Bind(*this, ControlColours, "UI.ShowNoteColours", true);
    onTop_.Bind(*this, ControlOnTop, "UI.NotesAlwaysOnTop", true);
    loginStart_.Attach(*this, ControlLoginStart);
    ShowCurrentState();
    SetTopmost(true);
    return true;
}

void OptionsDialog::ShowCurrentState() {
    loginStart_.SetCheck(LoginStart::IsOn());
}

bool OptionsDialog::OnOK() {
    auto& preferences = plat::Preferences::Get();
    // Read before the loop below commits the boxes, so these still hold the old values and a
    // difference means the user changed the switch.
    const bool scrollBars = preferences.GetBool("UI.ShowScrollBars", true);
    const bool colours = preferences.GetBool("UI.ShowNoteColours", true);
    if (scrollBars_.GetCheck() != scrollBars || colours_.GetCheck() != colours) {
        PinnetWindow::ApplyOptions(scrollBars_.GetCheck(), colours_.GetCheck());
    }
    if (onTop_.GetCheck() != preferences.GetBool("UI.NotesAlwaysOnTop", true)) {
        PinnetWindow::SetAllTopmost(onTop_.GetCheck());
    }
    Hide();
    for (wkit::AutoPrefCheckBox* box : {&askDelete_, &scrollBars_, &colours_, &onTop_}) {
        box->Commit();
    }
    const bool loginStart = loginStart_.GetCheck();
    // The entry's state is asked again here, so nothing is written when it already matches; a
    // failed TurnOn or TurnOff leaves its error for Report.
    if (loginStart != LoginStart::IsOn() &&
        !(loginStart ? LoginStart::TurnOn() : LoginStart::TurnOff())) {
        plat::ErrorStateStack::Get().Report();
    }
    return true;
}

bool OptionsDialog::OnCancel() {
    // Escape puts the options away unchanged, as every dialog's Escape does.
    return OnClose();
}

bool OptionsDialog::OnClose() {
    for (wkit::AutoPrefCheckBox* box : {&askDelete_, &scrollBars_, &colours_, &onTop_}) {
        box->Revert();
    }
    Hide();
    return true;
}

AboutDialog::AboutDialog() : Dialog(DialogAbout, nullptr) {}

bool AboutDialog::IsOpen() {
    return aboutOpen;
}

void AboutDialog::Open() {
    if (aboutOpen) {
        return;
    }
    closedAbout.reset();
    about.reset(new AboutDialog);
    if (!about->Create(true)) {
        // A failed creation drops the object; aboutOpen stays false, so the next Open tries again.
        about.reset();
    }
}

bool AboutDialog::OnInitDialog() {
    plat::String version, text;
    version.Format("%d.%.2d", NoterixVersionMajor, NoterixVersionMinor);
    text.Format("Noterix v%s", version.c_str());
    SetControlText(ControlVersion, text);
    link_.Attach(*this, ControlWebAddress);
    aboutOpen = true;
    SetTopmost(true);
    return true;
}

bool AboutDialog::OnOK() {
    aboutOpen = false;
    End(wkit::IdOK);
    // Moved aside rather than reset, because this handler is still running on that object.
    closedAbout = std::move(about);
    return true;
}
