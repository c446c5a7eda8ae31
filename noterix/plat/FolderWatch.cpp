/*
 * Makes a fresh watch on each Watch call, from the test factory when one is set and from the
 * system otherwise. The watch is kept only if Start succeeds, and it is stopped before a new one
 * replaces it or when the object is destroyed.
 */
#include "plat/FolderWatch.h"

namespace plat {

namespace {
std::unique_ptr<FolderWatchImp> (*madeBy)() = nullptr;
} // namespace

void FolderWatchImp::SetFactory(std::unique_ptr<FolderWatchImp> (*factory)()) {
    madeBy = factory;
}

std::unique_ptr<FolderWatchImp> FolderWatchImp::Make() {
    return madeBy != nullptr ? madeBy() : System();
}

FolderWatch::~FolderWatch() {
    Stop();
}

bool FolderWatch::Watch(const FileSpec& folder, FolderWatchImp::Changed changed) {
    // The old watch ends first, so a failed Watch leaves no watch at all.
    Stop();
    auto imp = FolderWatchImp::Make();
    if (imp == nullptr || !imp->Start(folder.Path(), std::move(changed))) {
        return false;
    }
    imp_ = std::move(imp);
    return true;
}

void FolderWatch::Stop() {
    if (imp_ != nullptr) {
        imp_->Stop();
        imp_.reset();
    }
}

bool FolderWatch::DispatchPending() {
    return imp_ != nullptr && imp_->DispatchPending();
}

} // namespace plat
