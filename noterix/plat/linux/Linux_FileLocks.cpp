#include "plat/linux/Linux_FileSpecImp.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The lock that tells copies of the program apart. It is a lock on a file,
// so the file must stay the one at its name: opened without following a
// link someone put there, and checked once locked to be still the file the
// name leads to. Otherwise a later start would lock another file under the
// same name and run beside us.
namespace plat {

namespace {

// A name replaced between the open and the lock this often in a row is no
// race with another start but someone working against us.
constexpr int lockAttempts = 5;

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

int Linux_FileSpecImp::Lock(const String& path, int& error) {
    for (int attempt = 0; attempt < lockAttempts; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            error = errno;
            return -1;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            error = errno;
            ::close(fd);
            return -1;
        }
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            SameFile(held, named)) {
            return fd;
        }
        ::close(fd);
    }
    error = EBUSY;
    return -1;
}

void Linux_FileSpecImp::Unlock(int handle) {
    if (handle >= 0) {
        ::flock(handle, LOCK_UN);
        ::close(handle);
    }
}

} // namespace plat
