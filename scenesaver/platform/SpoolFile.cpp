/*
 * Sets aside bytes in an unnamed file in the result's folder. Each Append first reserves its
 * offset atomically and then writes there, so threads can append at once without overlapping. The
 * first error of a failed append is kept for Why(). Map sizes the file to everything reserved and
 * maps it for reading once appending is over.
 */
#include "platform/SpoolFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {
// "what FOLDER: the system's reason".
std::string Failure(const char* what, const std::string& folder, int error) {
    // what is expected to end with a space, e.g. "cannot make a working file in " + "/out" + ": "
    // + the system's message.
    std::string text(what);
    text += folder;
    text += ": ";
    text += std::strerror(error);
    return text;
}
} // namespace

std::unique_ptr<CSpoolFile> CSpoolFile::Create(const std::string& beside, std::string& why) {
    const std::filesystem::path parent = std::filesystem::path(beside).parent_path();
    // A bare name such as "photos.bin" has no parent, so the current folder is used.
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    // O_TMPFILE makes a file with no name in the folder, which disappears when fd is closed.
    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A file system without unnamed files: a named one, unnamed at once.
        std::string name = folder + "/.spool-XXXXXX";
        // mkostemp rewrites the X's in place, so it needs a writable, NUL-terminated copy;
        // unlinking right away leaves the file reachable only through fd.
        std::vector<char> path(name.begin(), name.end());
        path.push_back('\0');
        fd = mkostemp(path.data(), O_CLOEXEC);
        if (fd >= 0) {
            unlink(path.data());
        }
    }
    if (fd < 0) {
        why = Failure("cannot make a working file in ", folder, errno);
        return nullptr;
    }
    return std::unique_ptr<CSpoolFile>(new CSpoolFile(fd, folder));
}

CSpoolFile::~CSpoolFile() {
    close(fd);
}

std::optional<std::uint64_t> CSpoolFile::Append(std::span<const std::uint8_t> bytes) {
    // Reserving before writing is what keeps concurrent appends apart: appends of 10 and 5 bytes
    // get offsets 0 and 10 in whichever order they run. A failed append still keeps its reserved
    // range.
    const std::uint64_t at = end.fetch_add(bytes.size());
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote =
            pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(at + done));
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        // A write of 0 bytes would loop forever, so it counts as a full disk. Only the first
        // failure is recorded.
        if (wrote <= 0) {
            int none = 0;
            failure.compare_exchange_strong(none, wrote < 0 ? errno : ENOSPC);
            return std::nullopt;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return at;
}

std::shared_ptr<CMappedFile> CSpoolFile::Map(std::string& why) {
    // A failed append may have left the file short of its last place.
    if (ftruncate(fd, static_cast<off_t>(end.load())) != 0) {
        why = Failure("cannot size a working file in ", folder, errno);
        return nullptr;
    }
    // The path given is only a label for messages, since the file has no name.
    return CMappedFile::Map(fd, 0, end.load(), folder + "/(working file)", why);
}

std::string CSpoolFile::Why() const {
    const int error = failure.load();
    // With no recorded errno, the reason falls back to a full disk.
    return Failure("cannot write a working file in ", folder, error != 0 ? error : ENOSPC);
}
