/*
 * Finds photo files by their suffix in a folder, and in its subfolders when asked, and hands each
 * to a visitor whose false return stops the whole walk. Walk keeps the canonical paths of the
 * folders it is inside, so a link leading back to one of them is reported as a loop and not
 * entered again. Names starting with a dot are skipped. CollectPhotoFolder gathers the photos and
 * the loops and sorts the photos.
 */
#include "photos/PhotoFolder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>

namespace {

namespace fs = std::filesystem;

bool Walk(const fs::path& folder, bool recursive, std::vector<fs::path>& ancestors,
          const PhotoFolderVisitor& visitor) {
    std::error_code error;
    const fs::path real = fs::canonical(folder, error);
    if (error) {
        // A folder that cannot be resolved is skipped, not taken as a stop: the walk goes on with
        // its siblings.
        return true;
    }
    if (std::find(ancestors.begin(), ancestors.end(), real) != ancestors.end()) {
        if (visitor.onLoop) {
            visitor.onLoop(folder.string());
        }
        return true;
    }
    ancestors.push_back(real);
    bool going = true;
    for (fs::directory_iterator it(folder, error), end; going && !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with('.')) {
            continue; // hidden, as a file manager keeps them
        }
        std::error_code kind;
        if (it->is_directory(kind)) {
            if (recursive) {
                going = Walk(it->path(), recursive, ancestors, visitor);
            }
        } else if (IsPhotoFileName(name)) {
            going = visitor.onPhoto(it->path().string());
        }
    }
    // Popped on the way out, so a folder reached by two different branches, neither inside the
    // other, is walked both times.
    ancestors.pop_back();
    return going;
}

} // namespace

bool IsPhotoFileName(const std::string& name) {
    static constexpr std::array<std::string_view, 12> SUFFIXES = {
        "jpg", "jpeg", "jpe", "bmp", "png", "webp", "tif", "tiff", "gif", "heic", "heif", "avif"};
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    // The suffix after the last dot, lowercased: photo.JPG matches, while archive.jpg.zip does
    // not.
    std::string suffix = name.substr(dot + 1);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(SUFFIXES.begin(), SUFFIXES.end(), suffix) != SUFFIXES.end();
}

bool WalkPhotoFolder(const std::string& folder, bool recursive, const PhotoFolderVisitor& visitor) {
    std::vector<fs::path> ancestors;
    return Walk(folder, recursive, ancestors, visitor);
}

PhotoFolderContents CollectPhotoFolder(const std::string& folder, bool recursive) {
    PhotoFolderContents contents;
    WalkPhotoFolder(folder, recursive,
                    {[&contents](const std::string& path) {
                         contents.photos.push_back(path);
                         return true;
                     },
                     [&contents](const std::string& path) { contents.loops.push_back(path); }});
    // Sorted by path text, so the order does not depend on the order of the directory listing.
    std::sort(contents.photos.begin(), contents.photos.end());
    return contents;
}
