#include "platform/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// The part copied through this process where the kernel cannot copy.
constexpr std::size_t COPY_CHUNK = std::size_t{1} << 20;

bool WriteAll(int fd, const std::uint8_t* data, std::size_t length) {
    while (length > 0) {
        const ssize_t wrote = write(fd, data, length);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        data += wrote;
        length -= static_cast<std::size_t>(wrote);
    }
    return true;
}

// Through a buffer: for file systems and kernels without copy_file_range
// between the two files.
bool CopyThrough(int from, int to, std::uint64_t length) {
    std::vector<std::uint8_t> buffer(COPY_CHUNK);
    while (length > 0) {
        const ssize_t got = read(from, buffer.data(), std::min<std::uint64_t>(length, COPY_CHUNK));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0 || !WriteAll(to, buffer.data(), static_cast<std::size_t>(got))) {
            return false;
        }
        length -= static_cast<std::uint64_t>(got);
    }
    return true;
}
} // namespace

std::unique_ptr<COutputFile> COutputFile::Create(const std::string& path, std::string& why) {
    std::string temporary = path + ".part";
    // Registered before it exists: a signal as it is made leaves nothing.
    auto removedOnSignal = std::make_unique<CSignalRemovedFile>(temporary);
    // A .part left by a killed run is ours to write over, but never through a
    // link someone put under that name: that would overwrite the file it
    // points to. A link is taken away and the file made new in its place.
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == ELOOP && unlink(temporary.c_str()) == 0) {
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    }
    if (fd < 0) {
        why = "cannot write " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<COutputFile>(
        new COutputFile(fd, path, std::move(temporary), std::move(removedOnSignal)));
}

COutputFile::~COutputFile() {
    if (fd >= 0) {
        close(fd);
    }
    if (!committed) {
        std::remove(temporary.c_str());
    }
}

bool COutputFile::Fail(const std::string& reason) {
    const std::lock_guard<std::mutex> lock(failing);
    if (why.empty()) {
        why = "cannot write " + path + ": " + reason;
    }
    return false;
}

void COutputFile::Expect(std::uint64_t length) {
    if (length > 0) {
        fallocate(fd, 0, 0, static_cast<off_t>(length));
    }
}

bool COutputFile::Append(std::span<const std::uint8_t> bytes) {
    if (!why.empty()) {
        return false;
    }
    if (!WriteAll(fd, bytes.data(), bytes.size())) {
        return Fail(std::strerror(errno));
    }
    size += bytes.size();
    return true;
}

bool COutputFile::AppendFile(const std::string& from, std::uint64_t length) {
    if (!why.empty()) {
        return false;
    }
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return Fail("cannot read " + from + ": " + std::strerror(errno));
    }
    std::uint64_t left = length;
    while (left > 0) {
        const ssize_t copied = copy_file_range(in, nullptr, fd, nullptr, left, 0);
        if (copied < 0 && errno == EINTR) {
            continue;
        }
        if (copied <= 0) {
            break;
        }
        left -= static_cast<std::uint64_t>(copied);
    }
    // What the kernel could not copy (another file system, an old kernel,
    // a file shorter than said) goes through here, from where it stopped.
    errno = 0;
    const bool copied = left == 0 || CopyThrough(in, fd, left);
    const int error = errno;
    close(in);
    if (!copied) {
        return Fail(error != 0 ? std::strerror(error) : from + " ended early");
    }
    size += length;
    return true;
}

std::uint64_t COutputFile::Skip(std::uint64_t length) {
    const std::uint64_t offset = size;
    if (why.empty() && lseek(fd, static_cast<off_t>(length), SEEK_CUR) < 0) {
        Fail(std::strerror(errno));
    }
    size += length;
    return offset;
}

bool COutputFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    const std::uint8_t* data = bytes.data();
    std::size_t length = bytes.size();
    while (length > 0) {
        const ssize_t wrote = pwrite(fd, data, length, static_cast<off_t>(offset));
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return Fail(std::strerror(errno));
        }
        data += wrote;
        length -= static_cast<std::size_t>(wrote);
        offset += static_cast<std::uint64_t>(wrote);
    }
    return true;
}

bool COutputFile::Commit(mode_t mode) {
    // A place kept last and never filled would leave the file short.
    if (why.empty() && ftruncate(fd, static_cast<off_t>(size)) != 0) {
        Fail(std::strerror(errno));
    }
    if (!why.empty()) {
        return false;
    }
    const int fdToClose = fd;
    fd = -1;
    if (close(fdToClose) != 0) {
        return Fail(std::strerror(errno));
    }
    if (chmod(temporary.c_str(), mode) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
        return Fail(std::strerror(errno));
    }
    committed = true;
    removedOnSignal.reset();
    return true;
}
