#pragma once

#include <functional>
#include <string>
#include <vector>

// Whether a file's name says it is a photo of a format we take.
bool IsPhotoFileName(const std::string& name);

// What a walk through a folder found.
struct PhotoFolderContents {
    std::vector<std::string> photos; // in name order
    std::vector<std::string> loops;  // links back to a folder they lie in
};

// What a walk tells as it goes: each photo file as it is found, and each
// link back to a folder it lies in. Returning false from onPhoto ends the
// walk there.
struct PhotoFolderVisitor {
    std::function<bool(const std::string& path)> onPhoto;
    std::function<void(const std::string& path)> onLoop;
};

// Walks the photo files of a folder, and of its sub-folders when recursive,
// linked ones too; hidden files and folders are passed over. Unreadable
// files and dangling links are among the photos, to be named with their
// reason rather than left out in silence. A link back to a folder above it
// is a loop: not followed. Photos come in the order the folder lists them.
// False when the walk was ended by the visitor.
bool WalkPhotoFolder(const std::string& folder, bool recursive, const PhotoFolderVisitor& visitor);

// The same walk, gathered: the photos sorted by name.
PhotoFolderContents CollectPhotoFolder(const std::string& folder, bool recursive);
