#include "platform/LoadableModule.h"

#include <filesystem>

#include <dlfcn.h>

namespace {

// dlerror's text for the last failure, or the fallback when it has none.
std::string LoaderError(const char* fallback) {
    const char* text = dlerror();
    return text != nullptr ? text : fallback;
}

} // namespace

const void* OpenModuleTable(const std::string& fileName, const std::vector<std::string>& folders,
                            const char* entryName, std::string& why) {
    using Entry = const void* (*)();
    why.clear();
    for (const std::string& folder : folders) {
        const std::string path = (std::filesystem::path(folder) / fileName).lexically_normal();
        if (!why.empty()) {
            why += "; ";
        }
        // dlopen takes a relative path from the current folder, which is
        // not ours to load code from (an unknown program folder is empty).
        if (!std::filesystem::path(folder).is_absolute()) {
            why += "\"" + folder + "\": not an absolute folder";
            continue;
        }
        std::error_code ignored;
        if (!std::filesystem::exists(path, ignored)) {
            why += path + ": no such file";
            continue;
        }
        // RTLD_NOW: a module whose own libraries are missing fails here, with
        // their names, rather than at its first call.
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            why += LoaderError((path + ": cannot be opened").c_str());
            continue;
        }
        const auto entry = reinterpret_cast<Entry>(dlsym(library, entryName));
        if (entry == nullptr) {
            why += path + ": has no " + entryName;
            continue;
        }
        why.clear();
        return entry();
    }
    return nullptr;
}

std::string ProgramFolder() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
}
