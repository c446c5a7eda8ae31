#include "tray/LoginStart.h"

#include "plat/DiskFile.h"
#include "plat/ErrorStack.h"

#include <cstring>

namespace {

constexpr const char* entryName = "org.noterix.Noterix.desktop";
// The name a desktop finds on its path when the program's own file cannot
// be written as an argument.
constexpr const char* programName = "Noterix";
// Characters that make an Exec argument need quotes, and those that need a
// backslash inside them.
constexpr const char* reserved = " \t\n\"'\\><~|&;$*?#()`";
constexpr const char* escapedInQuotes = "\"`$\\";

bool Among(char c, const char* set) {
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// A desktop entry's string value: a backslash stands for itself doubled.
plat::String StringValue(const plat::String& text) {
    plat::String value;
    for (std::size_t i = 0; i < text.Length(); ++i) {
        if (text[i] == '\\') {
            value.Append('\\');
        }
        value.Append(text[i]);
    }
    return value;
}

// Whether a line of an entry is "key=value", spaces around '=' allowed.
bool IsSetting(const plat::String& line, const char* key, const char* value) {
    const std::size_t keyLength = std::strlen(key);
    if (!line.StartsWithNoCase(key)) {
        return false;
    }
    plat::String rest = line.Mid(keyLength);
    rest.Trim();
    if (rest[0] != '=') {
        return false;
    }
    rest = rest.Mid(1);
    rest.Trim();
    return rest.EqualsNoCase(value);
}

} // namespace

bool LoginStart::EntryPath(plat::FileSpec& out) {
    plat::FileSpec path;
    if (!path.SetToConfigFolder()) {
        return false;
    }
    path.Append("autostart");
    path.Append(entryName);
    out = path;
    return true;
}

bool LoginStart::IsOn() {
    plat::FileSpec path;
    if (!EntryPath(path) || path.Exists() != plat::FileSpec::IsFile) {
        return false;
    }
    auto& errors = plat::ErrorStateStack::Get();
    const std::size_t before = errors.Count();
    plat::DiskFile entry;
    bool on = entry.Open(path, plat::File::ReadMode);
    plat::String line;
    while (on && !entry.IsEOF() && entry.ReadLine(line)) {
        // What desktop settings tools write to switch an entry off.
        if (IsSetting(line, "Hidden", "true") ||
            IsSetting(line, "X-GNOME-Autostart-enabled", "false")) {
            on = false;
        }
    }
    errors.DropNewerThan(before);
    return on;
}

bool LoginStart::TurnOn() {
    plat::FileSpec path, program;
    if (!EntryPath(path)) {
        return plat::ErrorStateStack::Get().Push(plat::ErrNotFound, plat::SeverityError,
                                                 "User Home directory not found.");
    }
    if (!program.SetToProgramFile() || !plat::FileSpec::MakeFolder(plat::FileSpec(path.Folder()))) {
        return false;
    }
    const plat::String text = EntryText(program.Path());
    plat::ReplacingFile entry;
    return entry.Open(path) && entry.Write(text.c_str(), text.Length(), nullptr) && entry.Commit();
}

bool LoginStart::TurnOff() {
    plat::FileSpec path;
    return !EntryPath(path) || path.Remove();
}

plat::String LoginStart::ExecArgument(const plat::String& program) {
    bool quoted = false;
    for (std::size_t i = 0; i < program.Length(); ++i) {
        const auto c = static_cast<unsigned char>(program[i]);
        // A line break would end the entry's line; no quoting carries one.
        if (c < 0x20 && c != '\t') {
            return plat::String();
        }
        quoted = quoted || Among(program[i], reserved);
    }
    plat::String argument;
    if (quoted) {
        argument.Append('"');
    }
    for (std::size_t i = 0; i < program.Length(); ++i) {
        const char c = program[i];
        if (quoted && Among(c, escapedInQuotes)) {
            argument.Append('\\');
        }
        argument.Append(c);
        // A percent sign would start a field code.
        if (c == '%') {
            argument.Append('%');
        }
    }
    if (quoted) {
        argument.Append('"');
    }
    return StringValue(argument);
}

plat::String LoginStart::EntryText(const plat::String& program) {
    plat::String exec = ExecArgument(program);
    plat::String text("[Desktop Entry]\n"
                      "Type=Application\n"
                      "Name=Noterix\n"
                      "Comment=Shows your sticky notes when you log in\n");
    if (exec.IsEmpty()) {
        text.Append("Exec=");
        text.Append(programName);
        text.Append("\nTryExec=");
        text.Append(programName);
    } else {
        text.Append("Exec=");
        text.Append(exec);
        // The program's own file: a copy removed or moved leaves an entry
        // that desktops skip instead of one that fails at every login.
        text.Append("\nTryExec=");
        text.Append(StringValue(program));
    }
    text.Append("\nIcon=org.noterix.Noterix\n"
                "Terminal=false\n"
                "NoDisplay=true\n"
                "X-GNOME-Autostart-enabled=true\n"
                // The notification area is up by then on a slower login.
                "X-GNOME-Autostart-Delay=3\n");
    return text;
}
