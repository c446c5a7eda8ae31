#include "plat/linux/Linux_FileSpecImp.h"
#include "plat/linux/Linux_PathParts.h"

#include "plat/SystemError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

// Copies kept aside: a hard link where the file system has them, the bytes
// otherwise.
namespace plat {

namespace {

int CopyBytes(int from, int to) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got == 0) {
            return 0;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        ssize_t offset = 0;
        while (offset < got) {
            const ssize_t put =
                ::write(to, buffer.data() + offset, static_cast<std::size_t>(got - offset));
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return errno;
            }
            offset += put;
        }
    }
}

} // namespace

bool Linux_FileSpecImp::CopyAside(const String& from, const String& to) {
    // Follow a symbolic link: the copy must hold the bytes, not the link.
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        linux_paths::SyncFolder(linux_paths::FolderOf(to)); // the copy exists either way
        return true;
    }
    if (errno == EEXIST || errno == ENOENT) {
        return PushSystemError(errno);
    }
    // No hard links here: copy the bytes into a new file.
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        return PushSystemError(errno);
    }
    const int target = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (target < 0) {
        const int error = errno;
        ::close(source);
        return PushSystemError(error);
    }
    int error = CopyBytes(source, target);
    if (error == 0 && ::fsync(target) != 0) {
        error = errno;
    }
    ::close(source);
    if (::close(target) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(to.c_str());
        return PushSystemError(error);
    }
    return true;
}

bool Linux_FileSpecImp::ReplaceWithCopy(const String& from, const String& to) {
    // The old copy goes first: a copy is never written into a file that
    // another name (an older copy's link) still shares.
    if (::unlink(to.c_str()) != 0 && errno != ENOENT) {
        return PushSystemError(errno);
    }
    return CopyAside(from, to);
}

} // namespace plat
