#pragma once

#include "../QtTestApplication.h"
#include "../wkit/WkitTestSupport.h"
#include "tray/TrayResources.h"
#include "wkit/Application.h"
#include "wkit/qt/Qt_WindowImp.h"

#include <QWidget>
#include <cstdint>

// A test of the tray program's windows on the toolkit (the offscreen
// platform): the application's back-end made, the program's templates
// installed, the settings in memory.
class TrayQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        app.CreateImp();
        app.Imp()->Initialise(app);
        InstallTrayResources();
    }
    // The toolkit's widget of a window's control; none when it has no such
    // control.
    static QWidget* ControlWidget(wkit::Window& window, std::int32_t id) {
        auto* control = static_cast<wkit::Qt_ControlImp*>(
            static_cast<wkit::Qt_WindowImp&>(*window.OwnImp()).Control(id));
        return control != nullptr ? control->Widget() : nullptr;
    }
    // The toolkit's widget of the window itself.
    static QWidget* Face(wkit::Window& window) {
        return static_cast<wkit::Qt_WindowImp&>(*window.OwnImp()).Widget();
    }

    MemoryPreferences preferences;
    wkit::Application app;
};
