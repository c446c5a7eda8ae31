/*
 * Wraps the lock calls of FileSpecImp: Acquire takes the lock once and keeps its handle, and
 * Release or the destructor gives it back.
 */
#include "plat/FileLock.h"

#include "plat/FileSpecImp.h"

#include <cerrno>

namespace plat {

FileLock::~FileLock() {
    Release();
}

FileLock::Result FileLock::Acquire(const FileSpec& lockFile) {
    if (IsHeld()) {
        return Result::Acquired;
    }
    error_ = 0;
    handle_ = FileSpecImp::Get().Lock(lockFile.Path(), error_);
    if (handle_ >= 0) {
        return Result::Acquired;
    }
    // EWOULDBLOCK means another holder has the lock; any other errno is Unavailable and stays
    // readable through LastError.
    return error_ == EWOULDBLOCK ? Result::HeldElsewhere : Result::Unavailable;
}

void FileLock::Release() {
    if (handle_ >= 0) {
        FileSpecImp::Get().Unlock(handle_);
        handle_ = -1;
    }
}

} // namespace plat
