/*
 * Finds the folders the program keeps files in on Linux (documents, runtime, state, configuration)
 * and the running program's own file and folder. Each lookup fills its out string and returns
 * whether it worked; the documents and program lookups also push an error onto the ErrorStateStack
 * when they fail.
 */
#include "plat/linux/Linux_FileSpecImp.h"
#include "plat/linux/Linux_PathParts.h"

#include "plat/ErrorStack.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Where the user's documents, runtime and state folders are, and the
// program's own.
namespace plat {

namespace {

// Empty names are refused before stat; only an existing directory counts, not a file or a broken
// path.
bool IsUsableFolder(const QString& folder) {
    struct stat info {};
    const QByteArray bytes = QFile::encodeName(folder);
    return !folder.isEmpty() && ::stat(bytes.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

bool Linux_FileSpecImp::DocumentsFolder(String& out) {
    const char* home = std::getenv("HOME");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty()) {
        // A missing documents folder is created with its parents; only if that fails does the
        // lookup fall back to HOME.
        if (IsUsableFolder(documents) || QDir().mkpath(documents)) {
            out.Assign(QFile::encodeName(documents).constData());
            return true;
        }
    }
    if (home != nullptr && *home != '\0' && IsUsableFolder(QFile::decodeName(home))) {
        out.Assign(home);
        // Trailing slashes go, so "/home/u/" gives "/home/u"; a HOME of only slashes strips to
        // empty and is given back as "/".
        out.RemoveTrailing('/');
        if (out.IsEmpty()) {
            out.Assign("/");
        }
        return true;
    }
    return ErrorStateStack::Get().Push(ErrNotFound, SeverityError,
                                       "User Home directory not found.");
}

bool Linux_FileSpecImp::RuntimeFolder(String& out) {
    // Only a folder of our own that no one else may enter will do.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    // Refused when unset, relative, not a directory, owned by another user, or with any group or
    // other permission bit: mode 0755 has 055 within 077 and fails, 0700 passes.
    if (runtime == nullptr || *runtime != '/' || ::stat(runtime, &info) != 0 ||
        !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 077) != 0) {
        return false;
    }
    out.Assign(runtime);
    out.RemoveTrailing('/');
    return !out.IsEmpty();
}

bool Linux_FileSpecImp::StateFolder(String& out) {
    const char* state = std::getenv("XDG_STATE_HOME");
    QString folder;
    if (state != nullptr && *state == '/') {
        folder = QFile::decodeName(state);
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        folder = QFile::decodeName(home) + QStringLiteral("/.local/state");
    } else {
        return false;
    }
    // Unlike ConfigFolder, the state folder is created when missing.
    if (!IsUsableFolder(folder) && !QDir().mkpath(folder)) {
        return false;
    }
    out.Assign(QFile::encodeName(folder).constData());
    out.RemoveTrailing('/');
    return !out.IsEmpty();
}

bool Linux_FileSpecImp::MakeFolder(const String& path) {
    const QString folder = QFile::decodeName(path.c_str());
    // Owner-only read, write and search is set on the last folder of the path only; parents that
    // mkpath made keep the mode it gave them.
    return QDir().mkpath(folder) &&
           QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner);
}

bool Linux_FileSpecImp::ProgramFolder(String& out) {
    String path;
    if (!ProgramFile(path)) {
        return false;
    }
    out = linux_paths::FolderOf(path);
    return true;
}

bool Linux_FileSpecImp::ProgramFile(String& out) {
    std::vector<char> buffer(4096);
    // readlink adds no terminating zero, so the returned length is used; one byte is held back,
    // and a name filling all the rest may be cut short and fails.
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size() - 1) {
        return ErrorStateStack::Get().Push(ErrNoProgramFolder, SeverityError,
                                           "Couldn't get application home folder");
    }
    out.Assign(buffer.data(), static_cast<std::size_t>(length));
    return true;
}

bool Linux_FileSpecImp::ConfigFolder(String& out) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && *config == '/') {
        out.Assign(config);
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        out.Assign(home);
        out.RemoveTrailing('/');
        out.Append("/.config");
    } else {
        return false;
    }
    out.RemoveTrailing('/');
    return !out.IsEmpty();
}

} // namespace plat
