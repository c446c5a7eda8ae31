/*
 * Installs and removes a packed scene as an XScreenSaver hack: the saver file, an XML settings
 * description, a desktop entry and a line in the programs: list of ~/.xscreensaver. ChooseFolders
 * picks the system, user or prefix folders. InstallHack refuses any existing file it cannot
 * recognise as its own and parses the programs list before writing anything. It then writes the
 * saver through WriteHack, followed by the description, the desktop entry and the edited programs
 * file with a backup. UninstallHack walks one or two folder sets and removes only files that pass
 * the same ownership tests. It gathers the programs: edits across the sets and writes the file
 * once.
 */
#include "HackInstall.h"

#include "Packing.h"
#include "ProgramsList.h"
#include "SaverDesktopEntry.h"
#include "SceneSummary.h"
#include "scene/Scene.h"
#include "scene/SceneBlock.h"

#include <QString>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Marks the descriptions we wrote, so that one of another hack is never
// overwritten.
constexpr const char* kDescriptionMark = "<!-- Written by scenepack install. -->";
// Limits that CheckHackName and CheckHackLabel enforce, in bytes. Their error messages spell out
// the same numbers.
constexpr std::size_t kLongestName = 64;
constexpr std::size_t kLongestLabel = 100;

std::string HomeFolder() {
    // HOME is used only when it is an absolute path. Otherwise the password database is consulted,
    // and / is the last resort.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return home;
    }
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "/";
}

bool Writable(const fs::path& folder) {
    std::error_code error;
    // The folder must be an existing directory that this process can write. An error from the
    // directory test counts as not a directory.
    return fs::is_directory(folder, error) && access(folder.c_str(), W_OK) == 0;
}

// The folder can be written, or made in a parent that can.
bool CanWriteInto(const fs::path& folder) {
    std::error_code error;
    // Walks up to the first existing ancestor and asks whether that one is writable. The
    // parent_path != folder test stops at the root, whose parent is itself. Example: if
    // /usr/share/xscreensaver/config and /usr/share/xscreensaver are missing but /usr/share
    // exists, the answer is whether /usr/share is writable.
    if (fs::exists(folder, error)) {
        return Writable(folder);
    }
    return folder.has_parent_path() && folder.parent_path() != folder &&
           CanWriteInto(folder.parent_path());
}

HackFolders ChooseFolders(const HackInstallRequest& request) {
    switch (request.target) {
    case HackTarget::System:
        return FoldersUnder(XScreenSaverPrefix());
    case HackTarget::User:
        return UserFolders();
    case HackTarget::Prefix:
        return FoldersUnder(request.prefix);
    case HackTarget::Automatic:
        break;
    }
    // Only an installed XScreenSaver has a hack folder; making one for it
    // would install a saver that nothing runs.
    const HackFolders system = FoldersUnder(XScreenSaverPrefix());
    // The system hack folder must already exist and be writable, while the config folder may still
    // be made. Otherwise the user's folders are used.
    if (Writable(system.hacks) && CanWriteInto(system.config)) {
        return system;
    }
    return UserFolders();
}

// Escapes the four characters that can break element text or a double-quoted attribute.
// Apostrophes are left as they are, since every attribute written here uses double quotes.
std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool IsExecutable(const Bytes& bytes) {
    // A file starting with the ELF header is treated as a built saver; anything else at the scene
    // path is packed as a manifest.
    static constexpr char kElfMagic[] = {0x7f, 'E', 'L', 'F'};
    return bytes.size() >= 4 && std::equal(kElfMagic, kElfMagic + 4, bytes.begin());
}

// The description counts as ours when the mark appears anywhere in it. An unreadable file is not
// ours.
bool MadeByUs(const fs::path& description) {
    const std::optional<Bytes> text = ReadFile(description.string());
    const std::string mark = kDescriptionMark;
    return text && std::search(text->begin(), text->end(), mark.begin(), mark.end()) != text->end();
}

// Writes the saver to install: a manifest packed now, or a saver as it is,
// linked where the two folders lie on one file system so that a large
// saver is not there twice. True in linked when it was.
bool WriteHack(const HackInstallRequest& request, const std::string& hack, bool& linked,
               std::string& error) {
    // A built saver has three outcomes. If it is already the same file as the target, nothing is
    // done. Otherwise a hard link is made under a .part name and renamed over the target. When
    // linking or renaming fails, for instance across file systems, a full copy is written.
    // Manifests are packed afresh by WriteManifestSaver.
    linked = false;
    std::optional<Bytes> file = ReadFile(request.scene);
    if (!file) {
        error = "cannot read " + request.scene;
        return false;
    }
    if (!IsExecutable(*file)) {
        return WriteManifestSaver(request.scene, hack, request.player, false, error);
    }
    std::string why;
    if (!HoldsScene(request.scene, why)) {
        error = request.scene + ": carries no scene: " + why;
        return false;
    }
    std::error_code failed;
    // Compares file identity, so installing a saver onto its own installed path succeeds without
    // touching it. An error, such as a missing target, yields false and falls through.
    if (fs::equivalent(request.scene, hack, failed)) {
        linked = true;
        return true;
    }
    // The link is made under a temporary name and then renamed, so the target is replaced in one
    // step. A .part left over from an earlier run is removed first, because create_hard_link fails
    // on an existing path.
    const fs::path part = hack + ".part";
    fs::remove(part, failed);
    failed.clear();
    fs::create_hard_link(request.scene, part, failed);
    if (!failed) {
        fs::rename(part, hack, failed);
        if (!failed) {
            linked = true;
            return true;
        }
        fs::remove(part, failed);
    }
    // The copy fallback gives the saver mode 0755 so that it stays executable.
    return WriteOutput(hack, *file, 0755, error);
}

// The file as it is now beside it, before it is changed.
bool KeepBackup(const std::string& path, std::string& backup, std::string& error) {
    std::error_code missing;
    // There is nothing to keep for a missing file. backup then stays empty, and callers print a
    // backup path only when it is nonempty.
    if (!fs::exists(path, missing)) {
        return true;
    }
    const std::optional<Bytes> old = ReadFile(path);
    backup = path + ".scenepack-backup";
    // The copy is written with mode 0600. Any error text from WriteOutput is appended to the
    // message.
    if (!old || !WriteOutput(backup, *old, 0600, error)) {
        error = "cannot keep a backup of " + path + (error.empty() ? "" : ": " + error);
        return false;
    }
    return true;
}

std::string ProgramsText() {
    const std::optional<Bytes> file = ReadFile(ProgramsFile());
    // A missing or unreadable file reads as empty text.
    return file ? std::string(file->begin(), file->end()) : std::string();
}

// Writes the edited programs: list, the old file kept; says nothing when
// nothing changed.
bool WritePrograms(const ProgramsEdit& edit, std::string& backup, std::string& error) {
    if (!edit.changed) {
        return true;
    }
    std::error_code ignored;
    fs::create_directories(fs::path(ProgramsFile()).parent_path(), ignored);
    // Keeps the existing file's permission bits, passing on only the low nine; a new file gets
    // 0644.
    const auto mode = fs::exists(ProgramsFile(), ignored)
                          ? static_cast<mode_t>(fs::status(ProgramsFile(), ignored).permissions())
                          : mode_t{0644};
    return KeepBackup(ProgramsFile(), backup, error) &&
           WriteOutput(ProgramsFile(), Bytes(edit.text.begin(), edit.text.end()), mode & 0777,
                       error);
}

std::string Unparsable(const ProgramsEdit& edit) {
    return ProgramsFile() + " cannot be read as XScreenSaver's settings (" + edit.why +
           "); it is left as it is";
}

int Fail(const std::string& message) {
    std::cerr << "scenepack: " << message << "\n";
    return 1;
}
} // namespace

std::string XScreenSaverPrefix() {
    // An empty variable counts as unset.
    const char* prefix = std::getenv("SCENEPACK_XSCREENSAVER_PREFIX");
    return prefix != nullptr && *prefix != '\0' ? prefix : "/usr";
}

HackFolders FoldersUnder(const std::string& prefix) {
    // A relative prefix is made absolute against the current directory, so the printed paths and
    // the programs: line name full paths. The final true marks these as system folders, which
    // suppresses the note about copying the description.
    const fs::path root = fs::absolute(prefix);
    return {(root / "libexec/xscreensaver").string(), (root / "share/xscreensaver/config").string(),
            (root / "share/applications/screensavers").string(), true};
}

HackFolders UserFolders() {
    const fs::path home = HomeFolder();
    const char* data = std::getenv("XDG_DATA_HOME");
    // XDG_DATA_HOME is used only when absolute, else ~/.local/share. The hack folder always sits
    // under the home folder, and system is false for these folders.
    const fs::path share = data != nullptr && *data == '/' ? fs::path(data) : home / ".local/share";
    return {(home / ".local/libexec/xscreensaver").string(),
            (share / "xscreensaver/config").string(),
            (share / "applications/screensavers").string(), false};
}

std::string ProgramsFile() {
    return (fs::path(HomeFolder()) / ".xscreensaver").string();
}

bool CheckHackName(const std::string& name, std::string& why) {
    // Every character must be a letter, a digit or one of ._-+, and the first must be a letter or
    // digit. Example: my-scene.1 passes, while .hidden and a b fail.
    const auto allowed = [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '.' || c == '_' || c == '-' || c == '+';
    };
    if (name.empty() || name.size() > kLongestName ||
        std::isalnum(static_cast<unsigned char>(name[0])) == 0 ||
        !std::all_of(name.begin(), name.end(), allowed)) {
        why = "the name \"" + name +
              "\" must be 1 to 64 letters, digits, '.', '_', '-' or '+', "
              "starting with a letter or digit";
        return false;
    }
    return true;
}

bool CheckHackLabel(const std::string& label, std::string& why) {
    // The label is decoded as UTF-8, and every character must be printable and free of double
    // quotes and backslashes. ProgramsLine puts the label between double quotes unescaped, so
    // those characters would break the line. The round-trip comparison rejects bytes that are not
    // valid UTF-8. The 100 limit counts bytes, not characters.
    const QString text = QString::fromStdString(label);
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isPrint() && c != QLatin1Char('"') && c != QLatin1Char('\\');
    });
    if (label.empty() || label.size() > kLongestLabel || !plain || text.toStdString() != label) {
        why = "the label \"" + label +
              "\" must be 1 to 100 bytes of printable text without "
              "quotes or backslashes";
        return false;
    }
    return true;
}

std::string SettingsDescription(const std::string& name, const std::string& label,
                                const std::string& about, const std::string& hackPath) {
    // The mark goes right after the XML declaration; MadeByUs later looks for it to decide whether
    // the file may be overwritten or removed. The hack path is shell-quoted before XML escaping,
    // so the text shows the command as one would type it.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + std::string(kDescriptionMark) +
           "\n\n<screensaver name=\"" + XmlEscaped(name) + "\" _label=\"" + XmlEscaped(label) +
           "\">\n\n"
           "  <command arg=\"--root\"/>\n\n"
           "  <_description>\n" +
           XmlEscaped(about) +
           "\n\n"
           "Its own settings (sound, exit events) are made with \"" +
           XmlEscaped(ShellWord(hackPath)) +
           " /c\".\n"
           "  </_description>\n"
           "</screensaver>\n";
}

// XScreenSaver hands the command to the shell: a home folder with a blank
// in its name must not split the saver's path.
std::string ShellWord(const std::string& text) {
    // The text counts as plain when it is nonempty and made only of letters, digits and /._+-.
    // Otherwise the whole text is single-quoted, with each ' written as '\''. Example: /home/a b/x
    // becomes '/home/a b/x', and an empty text becomes ''.
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
               std::string_view("/._+-").find(c) != std::string_view::npos;
    });
    if (plain) {
        return text;
    }
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string ProgramsLine(const std::string& label, const std::string& hackPath) {
    // The line ends with a literal backslash-n and then a backslash, which continues the resource
    // value onto the next line.
    return "\"" + label + "\"  " + ShellWord(hackPath) + " --root  \\n\\";
}

// Names are checked first. Then every existing target file is tested for ownership and the
// programs: list is parsed, all before any folder or file is created, so a refusal leaves nothing
// written.
int InstallHack(const HackInstallRequest& request) {
    std::string why;
    // An empty label falls back to the name, which must then also pass the label check.
    const std::string label = request.label.empty() ? request.name : request.label;
    if (!CheckHackName(request.name, why) || !CheckHackLabel(label, why)) {
        std::cerr << "scenepack: " << why << "\n";
        return 2;
    }
    std::string error;
    const HackFolders folders = ChooseFolders(request);
    const fs::path hack = fs::path(folders.hacks) / request.name;
    const fs::path description = fs::path(folders.config) / (request.name + ".xml");
    const fs::path desktop = fs::path(folders.desktop) / (request.name + ".desktop");
    std::error_code ignored;
    // An existing file at the hack path is replaced only when it holds a scene. The description
    // and the desktop entry get the same treatment through the mark and IsOurDesktopEntry.
    if (fs::exists(hack, ignored) && !HoldsScene(hack.string(), why)) {
        return Fail(hack.string() + " is another program; choose another name");
    }
    if (fs::exists(description, ignored) && !MadeByUs(description)) {
        return Fail(description.string() + " describes another hack; choose another name");
    }
    if (const std::optional<Bytes> entry = ReadFile(desktop.string());
        entry && !IsOurDesktopEntry(std::string(entry->begin(), entry->end()))) {
        return Fail(desktop.string() + " lists another saver; choose another name");
    }
    const std::string line = ProgramsLine(label, hack.string());
    // The same shell word is what UninstallHack passes to RemoveFromPrograms, so entries added
    // here can be found again.
    const ProgramsEdit programs = AddToPrograms(ProgramsText(), line, ShellWord(hack.string()));
    if (!programs.parsed) {
        return Fail(Unparsable(programs) + "; add this line to its programs: list yourself:\n  " +
                    line);
    }
    std::error_code made;
    // These errors are not checked. A folder that could not be made shows up below as a failure to
    // write into it.
    fs::create_directories(folders.hacks, made);
    fs::create_directories(folders.config, made);
    fs::create_directories(folders.desktop, made);
    bool linked = false;
    if (!WriteHack(request, hack.string(), linked, error)) {
        return Fail(error);
    }
    // The description is read from the installed hack, so it describes what was just written,
    // whether packed, linked or copied.
    const std::string about = DescribeSaver(hack.string());
    const std::string text = SettingsDescription(request.name, label, about, hack.string());
    const std::string entry = SaverDesktopEntry(label, about, hack.string());
    std::string backup;
    // Writing stops at the first failure, and files written before it stay in place.
    if (!WriteOutput(description.string(), Bytes(text.begin(), text.end()), 0644, error) ||
        !WriteOutput(desktop.string(), Bytes(entry.begin(), entry.end()), 0644, error) ||
        !WritePrograms(programs, backup, error)) {
        return Fail(error);
    }
    if (request.quiet) {
        return 0;
    }
    std::cout << "Installed \"" << label << "\" for XScreenSaver and other desktops:\n"
              << "  saver:    " << hack.string()
              << (linked ? " (a link to " + request.scene + ")" : std::string()) << "\n"
              << "  settings: " << description.string() << "\n"
              << "  desktop:  " << desktop.string() << "\n"
              << "Its own settings (sound, exit events): " << ShellWord(hack.string()) << " /c\n";
    // Only UserFolders yields system false. Prefix installs count as system folders and get no
    // note.
    if (!folders.system) {
        std::cout << "XScreenSaver reads settings descriptions only from its own folder,\n"
                  << FoldersUnder(XScreenSaverPrefix()).config
                  << "; copied there, this one describes the saver in its settings too.\n";
    }
    if (!programs.changed) {
        std::cout << ProgramsFile() << " lists it already:\n\n";
    } else {
        std::cout << "Added to the programs: list of " << ProgramsFile()
                  << (backup.empty() ? std::string() : " (the file as it was: " + backup + ")")
                  << ":\n\n";
    }
    std::cout << "  " << line << "\n";
    return 0;
}

int UninstallHack(const HackInstallRequest& request) {
    std::string why;
    if (!CheckHackName(request.name, why)) {
        std::cerr << "scenepack: " << why << "\n";
        return 2;
    }
    std::vector<HackFolders> places;
    // Automatic removes from both the system and the user folders, since an Automatic install
    // could have used either.
    if (request.target == HackTarget::Automatic) {
        places = {FoldersUnder(XScreenSaverPrefix()), UserFolders()};
    } else {
        places = {ChooseFolders(request)};
    }
    // Edits are applied to this copy across all folder sets. The result is then compared with the
    // file as read again, to decide whether to write.
    std::string programs = ProgramsText();
    bool found = false;
    bool failed = false;
    std::error_code ignored;
    for (const HackFolders& folders : places) {
        const fs::path hack = fs::path(folders.hacks) / request.name;
        const fs::path description = fs::path(folders.config) / (request.name + ".xml");
        const fs::path desktop = fs::path(folders.desktop) / (request.name + ".desktop");
        const ProgramsEdit edit = RemoveFromPrograms(programs, ShellWord(hack.string()));
        if (!edit.parsed) {
            std::cerr << "scenepack: " << Unparsable(edit) << "; take " << hack.string()
                      << " out of its programs: list yourself\n";
            failed = true;
        } else if (edit.changed) {
            programs = edit.text;
            found = true;
            std::cout << "Taken out of the programs: list: " << hack.string() << "\n";
        }
        const std::optional<Bytes> entry = ReadFile(desktop.string());
        // Each file is removed only when its own ownership test passes. Files that fail the test
        // are left alone without a message.
        const std::vector<std::pair<fs::path, bool>> files = {
            {hack, fs::exists(hack, ignored) && HoldsScene(hack.string(), why)},
            {description, fs::exists(description, ignored) && MadeByUs(description)},
            {desktop, entry && IsOurDesktopEntry(std::string(entry->begin(), entry->end()))},
        };
        for (const auto& [path, ours] : files) {
            if (!ours) {
                continue;
            }
            std::error_code removed;
            if (fs::remove(path, removed)) {
                found = true;
                std::cout << "Removed " << path.string() << "\n";
            } else {
                std::cerr << "scenepack: cannot remove " << path.string() << ": "
                          << removed.message() << "\n";
                failed = true;
            }
        }
    }
    ProgramsEdit whole;
    whole.parsed = true;
    // changed is recomputed against the file on disk, so WritePrograms writes and keeps a backup
    // only when an edit took an entry out.
    whole.changed = programs != ProgramsText();
    whole.text = programs;
    std::string backup;
    std::string error;
    if (!WritePrograms(whole, backup, error)) {
        return Fail(error);
    }
    if (!backup.empty()) {
        std::cout << "The programs: list as it was: " << backup << "\n";
    }
    // Returns 1 both when nothing was found and when a step failed. It returns 0 only when
    // something was removed or taken out and no step failed.
    if (!found && !failed) {
        return Fail("nothing is installed as " + request.name);
    }
    return failed ? 1 : 0;
}
