#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

// A private view of part of a file, mapped rather than read: the pages come
// from the file as they are touched and cost no memory of their own until
// they are written. Writes stay in this process, so the bytes can be put
// right in place once and then sealed read-only.
class CMappedFile {
public:
    // Maps length bytes at offset of the file; null, with the reason in
    // why, when the file cannot be opened or the range is not in it.
    static std::unique_ptr<CMappedFile> Map(const std::string& path, std::uint64_t offset,
                                            std::uint64_t length, std::string& why);
    // The same over a file already open, which the caller keeps and closes.
    static std::unique_ptr<CMappedFile> Map(int fd, std::uint64_t offset, std::uint64_t length,
                                            const std::string& name, std::string& why);
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;
    ~CMappedFile();

    // Writable until sealed.
    std::span<std::uint8_t> Bytes() const { return bytes; }
    // Makes the bytes read-only; a later write is a fault, not silent damage.
    bool Seal();
    // Lets change write to part of the bytes, sealed or not: the pages that
    // hold them are writable for the call, and asked for as writable pages
    // at once rather than one fault at a time. One change runs at a time, so
    // that a page two parts share is never sealed under another's writes.
    void Change(std::span<std::uint8_t> part,
                const std::function<void(std::span<std::uint8_t>)>& change);
    // Gives back every page that still holds the file's own bytes: read
    // again, such a page comes back from the file, so nothing read through
    // the mapping changes, but a large block costs memory only for the
    // pages in use. The kernel maps a file a large folio (up to 2 MiB) at a
    // time, so reading a few bytes of headers here and there would otherwise
    // keep the whole block resident. Pages a change wrote to are this
    // process's own copies and stay.
    void DropUnchangedPages();
    // The same for the whole pages inside part, once it has been read for
    // good (a part outside the mapping is left alone).
    void DropUnchangedPages(std::span<const std::uint8_t> part);

private:
    CMappedFile(void* mapping, std::size_t mappingLength, std::span<std::uint8_t> bytes)
        : mapping(mapping), mappingLength(mappingLength), bytes(bytes) {}
    // Drops the unchanged pages from first to last, whole page addresses.
    void DropUnchanged(std::uintptr_t first, std::uintptr_t last);

    void* mapping;
    std::size_t mappingLength;
    std::span<std::uint8_t> bytes;
    bool sealed = false;
    std::mutex changing;
    // The pages changes wrote to, as [first, end) addresses.
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> changedPages;
};
