/*
 * Keeps preferences as one text file under the XDG config folder, parsed and serialized by
 * KeyFile. Load and Save each note the error stack's size first and drop whatever their file calls
 * pushed, so a failure shows only in the bool result. Save first creates any missing folders with
 * mode 0700, then writes through ReplacingFile, so the settings file is replaced whole.
 */
#include "plat/linux/Linux_PreferencesImp.h"

#include "plat/DiskFile.h"
#include "plat/ErrorStack.h"
#include "plat/Preferences.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace plat {

std::unique_ptr<PreferencesImp> Preferences::SystemImp(TreeNode& node) {
    return std::make_unique<Linux_PreferencesImp>(node);
}

namespace {

// mkdir -p with private folders.
bool MakeFolders(const String& path) {
    std::string partial;
    const std::string whole(path.c_str());
    // Tries each prefix that ends before a slash, then the whole path: "/a/b" tries "/a" and then
    // "/a/b". Starting at 1 skips the root. A folder that already exists is kept, whatever its
    // mode.
    for (std::size_t i = 1; i <= whole.size(); ++i) {
        if (i == whole.size() || whole[i] == '/') {
            partial = whole.substr(0, i);
            if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool Linux_PreferencesImp::SettingsPath(String& out) {
    // Without a product name there is no file name, and so no path.
    if (Preferences::Product().IsEmpty()) {
        return false;
    }
    const char* config = std::getenv("XDG_CONFIG_HOME");
    String folder;
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules require, and HOME/.config is used
    // instead.
    if (config != nullptr && config[0] == '/') {
        folder.Assign(config);
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0') {
            return false;
        }
        folder.Assign(home);
        folder.Append("/.config");
    }
    // With company C and product P the path is $HOME/.config/C/P.conf; without a company the file
    // sits directly in the config folder.
    if (!Preferences::Company().IsEmpty()) {
        folder = folder + "/" + Preferences::Company();
    }
    out = folder + "/" + Preferences::Product() + ".conf";
    return true;
}

bool Linux_PreferencesImp::Load(KeyFile& file) {
    String path;
    if (!SettingsPath(path)) {
        return false;
    }
    // Reading goes around the error stack: preferences report nothing.
    const std::size_t errorsBefore = ErrorStateStack::Get().Count();
    DiskFile disk;
    bool ok = true;
    std::string text;
    // A missing file leaves ok true and text empty, and that empty text goes to Parse.
    if (FileSpec(path).Exists() != FileSpec::Missing) {
        // A settings file that is there but cannot be read must not be
        // replaced by one that holds only the next value written.
        ok = disk.Open(FileSpec(path), File::ReadMode);
    }
    if (ok && disk.IsOpen()) {
        std::uint64_t size = 0;
        // A file larger than KeyFile::MaxFileSize fails the load rather than being read.
        ok = disk.GetSize(&size) && size <= KeyFile::MaxFileSize;
        if (ok) {
            text.resize(static_cast<std::size_t>(size));
            // An empty file skips the Read call altogether.
            ok = size == 0 || disk.Read(text.data(), text.size(), nullptr);
        }
    }
    ErrorStateStack::Get().DropNewerThan(errorsBefore);
    return ok && file.Parse(text);
}

bool Linux_PreferencesImp::Save(const KeyFile& file) {
    String path;
    // Missing folders are made before the file is opened.
    if (!SettingsPath(path) || !MakeFolders(FileSpec(path).Folder())) {
        return false;
    }
    const std::size_t errorsBefore = ErrorStateStack::Get().Count();
    ReplacingFile out;
    const std::string text = file.Serialize();
    // Each step runs only if the one before it succeeded.
    const bool ok =
        out.Open(FileSpec(path)) && out.Write(text.data(), text.size(), nullptr) && out.Commit();
    ErrorStateStack::Get().DropNewerThan(errorsBefore);
    return ok;
}

} // namespace plat
