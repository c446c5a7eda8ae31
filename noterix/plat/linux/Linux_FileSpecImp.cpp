/*
 * Implements the Linux back-end's plain file operations over POSIX calls, with one shared instance
 * handed out by System(). A failure is either pushed as a system error, with that call's result
 * returned, or comes back as an errno through an out parameter, as in OpenStream. Exists and Stamp
 * treat a missing path as an ordinary answer rather than an error.
 */
#include "plat/linux/Linux_FileSpecImp.h"
#include "plat/linux/Linux_PathParts.h"

#include "plat/ErrorStack.h"
#include "plat/SystemError.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The plain file services: existence, moves, streams, stamps and listings.
// The user's folders, the safe replacement, copies and the lock live in
// files of their own beside this one.
namespace plat {

using linux_paths::StampOf;

// A function-local static, built on the first call and shared by every caller for the rest of the
// process.
FileSpecImp& FileSpecImp::System() {
    static Linux_FileSpecImp system;
    return system;
}

// Returns 0 for an empty or unreachable path, 2 for a folder and 1 for anything else. stat follows
// symbolic links, so a dangling link counts as missing.
int Linux_FileSpecImp::Exists(const String& path) {
    struct stat info {};
    if (path.IsEmpty() || ::stat(path.c_str(), &info) != 0) {
        return 0;
    }
    return S_ISDIR(info.st_mode) ? 2 : 1;
}

bool Linux_FileSpecImp::Move(const String& from, const String& to) {
    // RENAME_NOREPLACE makes the move fail with EEXIST rather than overwrite an existing target.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // Only EINVAL and ENOSYS, which mean the flag or the call is unsupported here, fall back to
    // link and unlink; any other failure is reported.
    if (errno != EINVAL && errno != ENOSYS) {
        return PushSystemError(errno);
    }
    // File systems without the no-replace rename: a hard link fails when the
    // target exists, which gives the same guarantee.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return PushSystemError(errno);
    }
    if (::unlink(from.c_str()) != 0) {
        // errno is saved before the cleanup unlink can overwrite it; removing the new link leaves
        // the file under its old name only.
        const int error = errno;
        ::unlink(to.c_str());
        return PushSystemError(error);
    }
    return true;
}

std::FILE* Linux_FileSpecImp::OpenStream(const String& path, const char* mode, int& error) {
    // Turns the fopen mode letters into open flags so that a new file gets mode 0600 and
    // close-on-exec; for example "a+" gives O_RDWR, O_CREAT and O_APPEND.
    int flags = 0;
    const bool plus = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
    case 'r':
        flags = plus ? O_RDWR : O_RDONLY;
        break;
    case 'w':
        flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        break;
    case 'a':
        flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        break;
    default:
        error = EINVAL;
        return nullptr;
    }
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    // On success the stream owns fd; on failure the descriptor is closed here so that it does not
    // leak.
    std::FILE* stream = ::fdopen(fd, mode);
    if (stream == nullptr) {
        error = errno;
        ::close(fd);
    }
    return stream;
}

// A missing path, or one with a non-folder in its way, yields an empty FileStamp and true, so
// callers can compare stamps without treating absence as an error.
bool Linux_FileSpecImp::Stamp(const String& path, FileStamp& out) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            out = FileStamp{};
            return true;
        }
        return PushSystemError(errno);
    }
    out = StampOf(info);
    return true;
}

bool Linux_FileSpecImp::ListFiles(const String& folder, std::vector<String>& names) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return PushSystemError(errno);
    }
    // fstatat against the open folder resolves each name relative to that folder and follows
    // links, so a link to a regular file is listed too.
    const int folderFd = ::dirfd(listing);
    // The entries "." and ".." are folders and drop out at S_ISREG; names are appended, so
    // anything already in the vector stays.
    while (const dirent* entry = ::readdir(listing)) {
        struct stat info {};
        if (::fstatat(folderFd, entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode)) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(listing);
    return true;
}

// A file that is already gone counts as removed.
bool Linux_FileSpecImp::Remove(const String& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return PushSystemError(errno);
    }
    return true;
}

} // namespace plat
