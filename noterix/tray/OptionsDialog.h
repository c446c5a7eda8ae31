#pragma once

#include "wkit/Controls.h"

// The application's main dialog: four switches, applied to the open notes
// at OK, and whether Noterix starts at login. It is only ever shown and
// hidden.
class OptionsDialog : public wkit::Dialog {
public:
    OptionsDialog();
    bool OnInitDialog() override;
    // Before each showing: the login start as it is now (a desktop's own
    // settings may have changed it meanwhile).
    void ShowCurrentState();
    bool OnOK() override;
    // Escape, the close box and the window manager's close (Alt+F4) put the
    // options away unchanged.
    bool OnCancel() override;
    bool OnClose() override;

private:
    wkit::AutoPrefCheckBox askDelete_;
    wkit::AutoPrefCheckBox scrollBars_;
    wkit::AutoPrefCheckBox colours_;
    wkit::AutoPrefCheckBox onTop_;
    wkit::CheckBox loginStart_;
};

// The version and the maker's web address; at most one is open.
class AboutDialog : public wkit::Dialog {
public:
    static void Open();
    static bool IsOpen();
    bool OnInitDialog() override;
    bool OnOK() override;
    bool OnCancel() override { return OnOK(); }

private:
    AboutDialog();
    wkit::URLButton link_;
};
