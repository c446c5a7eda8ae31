/*
 * Checks the arguments before the toolkit sees them, in order, stopping at the first that settles
 * the matter. Help or version is printed and gives 0. A bad argument gives 2, with the message on
 * err. The toolkit's own options, and their values, are passed over. At most one of the program's
 * options may be given. -1 means go on, with that option and its value handed out.
 */
#include "wkit/CommandLine.h"

#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace wkit {

namespace {

// The toolkit's options that a person or a session manager may give, with a
// value, and without.
constexpr std::string_view toolkitWithValue[] = {
    "-display", "-platform",        "-session",      "-style",       "-stylesheet",
    "-name",    "-qwindowgeometry", "-qwindowtitle", "-qwindowicon", "-platformtheme"};
constexpr std::string_view toolkitFlags[] = {"-reverse", "-sync"};

// Only exact matches count, so a form such as -display=NAME is reported as an unknown option.
bool Among(std::string_view argument, std::span<const std::string_view> names) {
    for (const std::string_view name : names) {
        if (argument == name) {
            return true;
        }
    }
    return false;
}

} // namespace

// The first option whose name matches exactly; null when none does.
const ProgramOption* OwnOption(std::string_view argument, const ProgramInfo& info) {
    for (const ProgramOption& option : info.options) {
        if (argument == option.name) {
            return &option;
        }
    }
    return nullptr;
}

int CheckCommandLine(int argc, char** argv, const ProgramInfo& info, std::FILE* out, std::FILE* err,
                     const ProgramOption** chosen, const char** value) {
    const ProgramOption* own = nullptr;
    const char* ownValue = nullptr;
    // Arguments are taken in order, so an error before --help is reported instead of the help, and
    // --help ends the scan before any later error.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i] != nullptr ? argv[i] : "";
        if (argument == "--help" || argument == "-h") {
            std::fprintf(out, "Usage: %s [--help] [--version]%s\n%s\n\n", info.name,
                         info.options.empty() ? "" : " [OPTION]", info.summary);
            for (const ProgramOption& option : info.options) {
                // An option with a value is listed with the value's name after it, padded to 12
                // columns.
                std::string named = option.name;
                if (option.value != nullptr) {
                    named = named + " " + option.value;
                }
                std::fprintf(out, "      %-12s %s\n", named.c_str(), option.help);
            }
            std::fprintf(out,
                         "  -h, --help       show this help and end\n"
                         "      --version    show the version and end\n\n"
                         "The toolkit's -display NAME and -platform NAME are understood too.\n");
            if (info.manual != nullptr) {
                std::fprintf(out, "More in %s.\n", info.manual);
            }
            return 0;
        }
        if (argument == "--version") {
            std::fprintf(out, "%s %s\n", info.name, info.version);
            return 0;
        }
        // The next argument is taken as the value whatever it is, even one starting with '-'.
        if (Among(argument, toolkitWithValue)) {
            if (i + 1 >= argc) {
                std::fprintf(err, "%s: %s needs a value\nTry '%s --help'.\n", info.name, argv[i],
                             info.name);
                return 2;
            }
            ++i;
            continue;
        }
        if (Among(argument, toolkitFlags)) {
            continue;
        }
        if (const ProgramOption* option = OwnOption(argument, info)) {
            // The same option given twice is allowed, the later value replacing the earlier; two
            // different ones are an error.
            if (own != nullptr && own != option) {
                std::fprintf(err, "%s: %s and %s cannot be given together\nTry '%s --help'.\n",
                             info.name, own->name, option->name, info.name);
                return 2;
            }
            own = option;
            if (option->value != nullptr) {
                if (i + 1 >= argc) {
                    std::fprintf(err, "%s: %s needs a value\nTry '%s --help'.\n", info.name,
                                 argv[i], info.name);
                    return 2;
                }
                ownValue = argv[++i];
            }
            continue;
        }
        std::fprintf(err, "%s: %s '%s'\nTry '%s --help'.\n", info.name,
                     argument.starts_with('-') ? "unknown option" : "unexpected argument", argv[i],
                     info.name);
        return 2;
    }
    // Out pointers are filled only on the -1 path, and null ones are skipped.
    if (chosen != nullptr) {
        *chosen = own;
    }
    if (value != nullptr) {
        *value = ownValue;
    }
    return -1;
}

} // namespace wkit
