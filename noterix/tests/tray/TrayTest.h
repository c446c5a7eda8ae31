/*
 * Starts a fresh tray program on the recording back-end for each test, in a test home with its
 * settings in memory and first run switched off, and ends it afterwards. The helpers reach the
 * recorder and the note store, and add a note the way the New note command and typing would.
 */
#pragma once

#include "../wkit/WkitTestSupport.h"
#include "RecordingPinnetApp.h"
#include "TestFolder.h"
#include "tray/PinnetWindow.h"
#include "tray/TrayResources.h"

#include <memory>
#include <string>
#include <vector>

// The tray program started on the recording back-end in a home of its own,
// without the shipped notes.
class Tray : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Preferences::Get().SetBool("System.FirstRun", false); // no shipped note
        app = std::make_unique<RecordingPinnetApp>();
        ASSERT_TRUE(app->CreateImp());
        ASSERT_TRUE(app->Initialise());
        ASSERT_TRUE(app->OnStart());
    }
    void TearDown() override {
        app->RunEndSequence();
        app.reset();
    }
    wkit::Recording_ApplicationImp& Recorder() { return *app->recorder; }
    NoteStore& Store() { return app->Keeper().Store(); }
    Note& AddNote(const char* text) {
        app->OnCommand(CommandNewNote);
        Note* note = nullptr;
        // The note just made is taken to be the last one in the store.
        Store().GetAt(Store().Count() - 1, note);
        PinnetWindow::Find(*note)->Edit().SetText(text);
        PinnetWindow::Find(*note)->OnEdited(ControlNoteEdit, wkit::EditChanged, 0);
        return *note;
    }
    const std::vector<std::string>& LastMenu() { return Recorder().shownMenus.back(); }

    TestFolder home;
    ScopedHome scopedHome{home.Path()};
    MemoryPreferences preferences;
    std::unique_ptr<RecordingPinnetApp> app;
};
