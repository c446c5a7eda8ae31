// The file in the runtime folder that names what each saver on the display
// shows: anyone who can write it could put anything there.
// Input: the file's bytes.
#include "platform/ShowingNow.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<ShowingLine> lines = ParseShowing(text);
    // What is kept reads back as itself.
    const std::string written = FormatShowing(lines);
    if (FormatShowing(ParseShowing(written)) != written) {
        __builtin_trap();
    }
    for (const ShowingLine& line : lines) {
        if (line.pid <= 0 || line.holder.empty()) {
            __builtin_trap();
        }
    }
    return 0;
}
