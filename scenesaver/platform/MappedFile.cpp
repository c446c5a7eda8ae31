#include "platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

std::unique_ptr<CMappedFile> CMappedFile::Map(const std::string& path, std::uint64_t offset,
                                              std::uint64_t length, std::string& why) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<CMappedFile> mapped = Map(fd, offset, length, path, why);
    close(fd); // the mapping keeps the file
    return mapped;
}

std::unique_ptr<CMappedFile> CMappedFile::Map(int fd, std::uint64_t offset, std::uint64_t length,
                                              const std::string& path, std::string& why) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = path + " is not a regular file";
        return nullptr;
    }
    const auto fileSize = static_cast<std::uint64_t>(info.st_size);
    if (length == 0 || offset > fileSize || length > fileSize - offset) {
        why = "the range to map is not inside " + path;
        return nullptr;
    }
    // The mapping starts at the page that holds the first byte.
    const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    const std::uint64_t start = offset - offset % page;
    const std::uint64_t lead = offset - start;
    if (length + lead > std::numeric_limits<std::size_t>::max()) {
        why = "the range to map does not fit the address space";
        return nullptr;
    }
    const auto mappingLength = static_cast<std::size_t>(length + lead);
    void* mapping = mmap(nullptr, mappingLength, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd,
                         static_cast<off_t>(start));
    if (mapping == MAP_FAILED) {
        why = "cannot map " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    const std::span<std::uint8_t> bytes(static_cast<std::uint8_t*>(mapping) + lead,
                                        static_cast<std::size_t>(length));
    return std::unique_ptr<CMappedFile>(new CMappedFile(mapping, mappingLength, bytes));
}

CMappedFile::~CMappedFile() {
    munmap(mapping, mappingLength);
}

bool CMappedFile::Seal() {
    const std::lock_guard<std::mutex> lock(changing);
    sealed = mprotect(mapping, mappingLength, PROT_READ) == 0;
    return sealed;
}

void CMappedFile::Change(std::span<std::uint8_t> part,
                         const std::function<void(std::span<std::uint8_t>)>& change) {
    if (part.empty()) {
        return;
    }
    const std::lock_guard<std::mutex> lock(changing);
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(part.data()) / page * page;
    const auto last = reinterpret_cast<std::uintptr_t>(part.data() + part.size());
    auto* pages = reinterpret_cast<void*>(first);
    const std::size_t length = last - first;
    if (sealed && mprotect(pages, length, PROT_READ | PROT_WRITE) != 0) {
        return; // left as it is: readers see the bytes unchanged, not a fault
    }
    // Known before the first write, so that no drop can take a written page.
    changedPages.emplace_back(first, (last + page - 1) / page * page);
#ifdef MADV_POPULATE_WRITE
    // One call makes every page a private one; page by page, each first
    // write would also have to take back a read-only page already mapped.
    madvise(pages, length, MADV_POPULATE_WRITE);
#endif
    change(part);
    if (sealed) {
        mprotect(pages, length, PROT_READ);
    }
}

void CMappedFile::DropUnchangedPages() {
    // The mapping's last page may be partly past its length; it is whole.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(mapping);
    DropUnchanged(from, (from + mappingLength + page - 1) / page * page);
}

void CMappedFile::DropUnchangedPages(std::span<const std::uint8_t> part) {
    const auto from = reinterpret_cast<std::uintptr_t>(mapping);
    const auto begin = reinterpret_cast<std::uintptr_t>(part.data());
    if (part.empty() || begin < from || part.size() > from + mappingLength - begin) {
        return;
    }
    // Only pages the part holds whole: a neighbour may still be read.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    DropUnchanged((begin + page - 1) / page * page, (begin + part.size()) / page * page);
}

void CMappedFile::DropUnchanged(std::uintptr_t from, std::uintptr_t end) {
    const std::lock_guard<std::mutex> lock(changing);
    std::sort(changedPages.begin(), changedPages.end());
    const auto drop = [](std::uintptr_t first, std::uintptr_t last) {
        if (first < last) {
            // A failure leaves the pages mapped, as they were.
            madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
        }
    };
    for (const auto& [first, last] : changedPages) {
        drop(from, std::min(first, end));
        from = std::max(from, last);
    }
    drop(from, end);
}
