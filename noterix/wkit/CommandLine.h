#pragma once

#include <cstdio>
#include <span>

namespace wkit {

// An option of the program's own ("--new-note"), with a value when it
// names one ("--find TEXT").
struct ProgramOption {
    const char* name;
    const char* help;
    const char* value = nullptr; // its name in the help, e.g. "TEXT"
};

// What a program says about itself on its command line.
struct ProgramInfo {
    const char* name;    // as typed, e.g. "Noterix"
    const char* version; // e.g. "1.06"
    const char* summary; // one line: what the program is
    const char* manual;  // its manual page ("Noterix(1)"), or nullptr
    // The program's own options, of which one may be given.
    std::span<const ProgramOption> options = {};
};

// The command line before anything is shown: --help and --version answer and
// end the program; the toolkit's own options (-display NAME, -platform NAME,
// -session ID as a session manager restarts us, ...) pass through; anything
// else is an error, as is a second of the program's own options. Returns the
// exit status to end with (0 after --help or --version, 2 after an error), or
// -1 to go on with the program's own option in chosen (null when none) and
// its value in value.
int CheckCommandLine(int argc, char** argv, const ProgramInfo& info, std::FILE* out, std::FILE* err,
                     const ProgramOption** chosen = nullptr, const char** value = nullptr);

} // namespace wkit
