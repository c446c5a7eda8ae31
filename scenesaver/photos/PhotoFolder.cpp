#include "photos/PhotoFolder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>

namespace {

namespace fs = std::filesystem;

void Collect(const fs::path& folder, bool recursive, std::vector<fs::path>& ancestors,
             PhotoFolderContents& contents) {
    std::error_code error;
    const fs::path real = fs::canonical(folder, error);
    if (error) {
        return;
    }
    if (std::find(ancestors.begin(), ancestors.end(), real) != ancestors.end()) {
        contents.loops.push_back(folder.string());
        return;
    }
    ancestors.push_back(real);
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with('.')) {
            continue; // hidden, as a file manager keeps them
        }
        std::error_code kind;
        if (it->is_directory(kind)) {
            if (recursive) {
                Collect(it->path(), recursive, ancestors, contents);
            }
        } else if (IsPhotoFileName(name)) {
            contents.photos.push_back(it->path().string());
        }
    }
    ancestors.pop_back();
}

} // namespace

bool IsPhotoFileName(const std::string& name) {
    static constexpr std::array<std::string_view, 12> SUFFIXES = {
        "jpg", "jpeg", "jpe", "bmp", "png", "webp", "tif", "tiff", "gif", "heic", "heif", "avif"};
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    std::string suffix = name.substr(dot + 1);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(SUFFIXES.begin(), SUFFIXES.end(), suffix) != SUFFIXES.end();
}

PhotoFolderContents CollectPhotoFolder(const std::string& folder, bool recursive) {
    PhotoFolderContents contents;
    std::vector<fs::path> ancestors;
    Collect(folder, recursive, ancestors, contents);
    std::sort(contents.photos.begin(), contents.photos.end());
    return contents;
}
