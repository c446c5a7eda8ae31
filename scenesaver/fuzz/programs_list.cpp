// ~/.xscreensaver is the user's file, written by hand or by XScreenSaver:
// scenepack install reads it and changes its programs: list.
// Input: the file's bytes.
#include "ProgramsList.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
const std::string HACK = "/home/a/.local/libexec/xscreensaver/fuzzed";
const std::string ENTRY = "\"Fuzzed\"  " + HACK + " --root  \\n\\";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    const ProgramsEdit added = AddToPrograms(file, ENTRY, HACK);
    const ProgramsEdit removed = RemoveFromPrograms(file, HACK);
    // Both read the file alike.
    if (added.parsed != removed.parsed) {
        __builtin_trap();
    }
    if (!added.parsed) {
        return 0;
    }
    // What was added is listed (adding again changes nothing), and comes out
    // again: the list no longer runs it, so it could be added anew. The
    // command may stand in other settings too, which stay as they are.
    const ProgramsEdit again = AddToPrograms(added.text, ENTRY, HACK);
    if ((added.changed && added.text.find(ENTRY) == std::string::npos) || !again.parsed ||
        again.changed) {
        __builtin_trap();
    }
    const ProgramsEdit out = RemoveFromPrograms(added.text, HACK);
    if (!out.parsed || !out.changed) {
        __builtin_trap();
    }
    const ProgramsEdit anew = AddToPrograms(out.text, ENTRY, HACK);
    if (!anew.parsed || !anew.changed || RemoveFromPrograms(out.text, HACK).changed) {
        __builtin_trap();
    }
    return 0;
}
