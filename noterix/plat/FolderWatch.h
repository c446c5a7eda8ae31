#pragma once

#include "plat/FileSpec.h"
#include "plat/String.h"

#include <functional>
#include <memory>

namespace plat {

// Tells of files that appear, change or go in one folder: a file written and
// closed, renamed into or out of the folder, or removed. A sync tool that
// replaces a file by a rename shows as a file renamed into the folder. The
// system wakes the program only when something happens there.
class FolderWatchImp {
public:
    using Changed = std::function<void(const String& name)>;
    virtual ~FolderWatchImp() = default;
    // False (pushes) when the folder cannot be watched.
    virtual bool Start(const String& folder, Changed changed) = 0;
    virtual void Stop() = 0;
    // Hands every change that has arrived to the callback now, without
    // waiting for the event loop (false when there was none).
    virtual bool DispatchPending() = 0;

    // A watch of the operating system's, defined by the back-end folder.
    static std::unique_ptr<FolderWatchImp> System();
    // Makes watches of another kind (tests); null restores the system's.
    static void SetFactory(std::unique_ptr<FolderWatchImp> (*factory)());
    static std::unique_ptr<FolderWatchImp> Make();
};

class FolderWatch {
public:
    FolderWatch() = default;
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    ~FolderWatch();

    bool Watch(const FileSpec& folder, FolderWatchImp::Changed changed);
    void Stop();
    bool IsWatching() const { return imp_ != nullptr; }
    bool DispatchPending();

private:
    std::unique_ptr<FolderWatchImp> imp_;
};

} // namespace plat
