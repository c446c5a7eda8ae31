#pragma once

#include "platform/SignalRemovedFiles.h"

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

// A file written whole or not at all. The bytes go to a temporary file
// beside the target, which takes the target's name only when all is
// written: a failed write leaves no half file, and a program running from
// the old file keeps it. A terminating signal, in a program that has asked
// for it, removes the temporary file too.
class COutputFile {
public:
    // Null, with the reason, when the temporary file cannot be made.
    static std::unique_ptr<COutputFile> Create(const std::string& path, std::string& why);
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;
    // Removes the temporary file unless it was committed.
    ~COutputFile();

    // Says how long the file will be, so that the file system places it
    // whole at once rather than page by page as it is written; a file system
    // that cannot is no failure.
    void Expect(std::uint64_t length);
    bool Append(std::span<const std::uint8_t> bytes);
    // Appends the first length bytes of another file, copied by the kernel
    // where it can: they never pass through this process.
    bool AppendFile(const std::string& path, std::uint64_t length);
    // Keeps a place of length bytes, to be filled by WriteAt; its offset.
    std::uint64_t Skip(std::uint64_t length);
    // Writes into a kept place; may run on several threads at once.
    bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    // Gives the file its permissions and its name.
    bool Commit(mode_t mode);

    std::uint64_t Size() const { return size; }
    // Why the first failed call failed.
    const std::string& Why() const { return why; }

private:
    COutputFile(int fd, std::string path, std::string temporary,
                std::unique_ptr<CSignalRemovedFile> removedOnSignal)
        : fd(fd), path(std::move(path)), temporary(std::move(temporary)),
          removedOnSignal(std::move(removedOnSignal)) {}
    bool Fail(const std::string& reason);

    int fd;
    std::string path;
    std::string temporary;
    std::unique_ptr<CSignalRemovedFile> removedOnSignal; // until it has its name
    std::uint64_t size = 0;
    bool committed = false;
    std::mutex failing; // guards why, which WriteAt's threads may set
    std::string why;
};
