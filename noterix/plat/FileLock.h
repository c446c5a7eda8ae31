#pragma once

#include "plat/FileSpec.h"

namespace plat {

// An exclusive advisory lock on a lock file, held for the life of the object
// or until released. The system drops it when the process dies.
class FileLock {
public:
    enum class Result { Acquired, HeldElsewhere, Unavailable };

    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    Result Acquire(const FileSpec& lockFile);
    void Release();
    bool IsHeld() const { return handle_ >= 0; }
    // Why the last Acquire gave Unavailable (an errno value).
    int LastError() const { return error_; }

private:
    int handle_ = -1;
    int error_ = 0;
};

} // namespace plat
