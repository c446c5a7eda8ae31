/*
 * String and stat helpers shared by the Linux file back-ends; each one works on the path text or a
 * single system call and keeps no state.
 */
#include "plat/linux/Linux_PathParts.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace plat::linux_paths {

String FolderOf(const String& path) {
    std::size_t at = 0;
    if (!path.ReverseFind('/', at)) {
        return String(".");
    }
    // A slash at position 0 means the root: "/notes" gives "/", and "a/b" gives "a".
    return at == 0 ? String("/") : path.Left(at);
}

String NameOf(const String& path) {
    std::size_t at = 0;
    // A trailing slash gives an empty name: "a/" gives "".
    return path.ReverseFind('/', at) ? path.Mid(at + 1) : path;
}

int SyncFolder(const String& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int result = 0;
    // EINVAL means this file system cannot sync a folder, and that is taken as success.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        result = errno;
    }
    ::close(fd);
    return result;
}

String ReplacementTarget(const String& path) {
    struct stat info {};
    // Only a symbolic link is resolved; realpath follows the whole chain to an absolute path.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return path;
    }
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return path; // a dangling link is replaced like a file
    }
    String target(resolved);
    std::free(resolved);
    return target;
}

FileStamp StampOf(const struct stat& info) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    // The nanoseconds are kept, so two writes within the same second still give different stamps.
    stamp.modifiedSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return stamp;
}

} // namespace plat::linux_paths
