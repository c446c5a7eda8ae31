/*
 * Opens the formats module once per process, checks its table's version, and sends the module's
 * library messages to the library message collector; every call gets the same table or the same
 * reason.
 */
#include "photos/FormatFunctions.h"

#include "photos/LibraryMessages.h"
#include "platform/LoadableModule.h"

namespace {

void OnFormatsMessage(const char* line) {
    NoteLibraryMessage(line);
}

struct OpenedModule {
    const FormatFunctions* functions = nullptr;
    std::string why;
};

OpenedModule Open() {
    OpenedModule opened;
    const std::string here = ProgramFolder();
    const auto* table = static_cast<const FormatFunctions*>(
        OpenModuleTable(FORMATS_MODULE_FILE, {here, here + "/" SCENEPACK_MODULE_FOLDER},
                        FORMATS_MODULE_ENTRY, opened.why));
    // A table of another version is refused with its own reason, which then gets the common prefix
    // like any other failure.
    if (table != nullptr && table->version != FORMAT_FUNCTIONS_VERSION) {
        opened.why = std::string(FORMATS_MODULE_FILE) + " belongs to another scenepack";
        table = nullptr;
    }
    opened.functions = table;
    if (table != nullptr) {
        // Only a table that passed the version check is given the sink.
        table->setMessageSink(OnFormatsMessage);
    }
    if (table == nullptr) {
        opened.why = "scenepack's formats module, which cannot be opened (" + opened.why + ")";
    }
    return opened;
}

} // namespace

const FormatFunctions* FormatModule(std::string& why) {
    // Opened once, also when photos are imported on several threads at once.
    static const OpenedModule opened = Open();
    why = opened.why;
    return opened.functions;
}
