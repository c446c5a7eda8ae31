#pragma once

#include "platform/MappedFile.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

// Bytes set aside while a long job makes them, in a file of no name beside
// where the job's result goes, and read back mapped: a thousand converted
// photos take the disk the result takes anyway, not memory. The file has
// no name from the start, so no end of the program leaves it behind.
class CSpoolFile {
public:
    // Null, with the reason, when no file can be made in the folder of
    // beside.
    static std::unique_ptr<CSpoolFile> Create(const std::string& beside, std::string& why);
    CSpoolFile(const CSpoolFile&) = delete;
    CSpoolFile& operator=(const CSpoolFile&) = delete;
    ~CSpoolFile();

    // Where the bytes went in the file; none, with Why(), when they could
    // not all be written. Safe on several threads at once.
    std::optional<std::uint64_t> Append(std::span<const std::uint8_t> bytes);
    // Everything appended, mapped; the appends must be over. Null, with the
    // reason, when nothing was appended or the file cannot be mapped.
    std::shared_ptr<CMappedFile> Map(std::string& why);
    std::string Why() const;

private:
    CSpoolFile(int fd, std::string folder) : fd(fd), folder(std::move(folder)) {}

    int fd;
    std::string folder;
    std::atomic<std::uint64_t> end{0};
    std::atomic<int> failure{0}; // the first errno of a failed append
};
