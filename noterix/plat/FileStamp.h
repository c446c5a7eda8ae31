#pragma once

#include <cstdint>

namespace plat {

// What tells one version of a file from another: a rewrite in place changes
// its size or modification time, a replacement its inode.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

} // namespace plat
