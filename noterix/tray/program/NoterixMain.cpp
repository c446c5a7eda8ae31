// Noterix: sticky notes that live in the notification area.

#include "tray/HandOver.h"
#include "tray/PinnetApp.h"
#include "tray/StartRequests.h"
#include "tray/Version.h"
#include "wkit/CommandLine.h"

namespace {
// Set by CheckCommandLine to the option chosen and its value; both stay null for a plain start.
const wkit::ProgramOption* chosen = nullptr;
const char* chosenValue = nullptr;

// wkit::Main calls this after the command line was read; a null value is passed on as an empty
// string.
wkit::Application* MakeNoterix() {
    auto* app = new PinnetApp;
    app->SetStartRequest(RequestOfOption(chosen), chosen != nullptr,
                         chosenValue != nullptr ? chosenValue : "");
    return app;
}
} // namespace

int main(int argc, char** argv) {
    const wkit::ProgramInfo info{"Noterix", NoterixVersionText,
                                 "Sticky notes that live in the notification area. Started again, "
                                 "it hands its request to the copy running.",
                                 "Noterix(1)", StartOptions()};
    // A non-negative status ends this start with that status; a negative one lets it carry on.
    if (const int status =
            wkit::CheckCommandLine(argc, argv, info, stdout, stderr, &chosen, &chosenValue);
        status >= 0) {
        return status;
    }
    // Same rule: a non-negative status means the start goes no further.
    if (const int status =
            HandOverBeforeStart(RequestOfOption(chosen), chosenValue, stdout, stderr);
        status >= 0) {
        return status;
    }
    return wkit::Main(argc, argv, &MakeNoterix);
}
