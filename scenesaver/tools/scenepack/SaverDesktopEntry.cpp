/*
 * Builds the text of a .desktop entry for a saver, and recognises entries built this way by a
 * marker line placed right after the group header. Free text goes through Value, which escapes
 * backslash, newline and tab. The hack path for Exec is first quoted and escaped by ExecArgument
 * and then passed through Value as well, so a backslash added for Exec is doubled again.
 */
#include "SaverDesktopEntry.h"

#include <string_view>

namespace {

// Written as a line of its own so that IsOurDesktopEntry can find it framed by newlines; entries
// written with any other text would not be recognised.
constexpr std::string_view DESKTOP_MARK = "# Written by scenepack install.";

// A value of a string key: backslashes and line breaks escaped.
std::string Value(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out;
}

// One argument of Exec: quoted when it holds a character the launcher
// reads, with " ` $ \ escaped inside the quotes, and % doubled.
std::string ExecArgument(const std::string& argument) {
    constexpr std::string_view RESERVED = " \t\n\"'\\><~|&;$*?#()`";
    std::string escaped;
    for (const char c : argument) {
        if (c == '%') {
            escaped += "%%";
        } else if (std::string_view("\"`$\\").find(c) != std::string_view::npos) {
            escaped += '\\';
            escaped += c;
        } else {
            escaped += c;
        }
    }
    // Every character that gets a backslash is itself in RESERVED, so escapes only ever appear
    // inside quotes. For example, "/opt/a b" becomes "\"/opt/a b\"", while "/opt/50%" stays
    // unquoted as "/opt/50%%".
    if (argument.find_first_of(RESERVED) == std::string::npos) {
        return escaped;
    }
    return "\"" + escaped + "\"";
}

} // namespace

std::string SaverDesktopEntry(const std::string& label, const std::string& about,
                              const std::string& hackPath) {
    return "[Desktop Entry]\n" + std::string(DESKTOP_MARK) + "\nName=" + Value(label) +
           "\nExec=" + Value(ExecArgument(hackPath)) + " --root\nTryExec=" + Value(hackPath) +
           "\nComment=" + Value(about) +
           "\nStartupNotify=false\nTerminal=false\nType=Application\nCategories=Screensaver;\n"
           "OnlyShowIn=MATE;\n";
}

bool IsOurDesktopEntry(const std::string& text) {
    // Needs a newline on both sides, so the mark must be a whole line and cannot be the file's
    // first line; SaverDesktopEntry always puts it after the header.
    return text.find("\n" + std::string(DESKTOP_MARK) + "\n") != std::string::npos;
}
