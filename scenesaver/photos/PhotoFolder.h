#pragma once

#include <string>
#include <vector>

// Whether a file's name says it is a photo of a format we take.
bool IsPhotoFileName(const std::string& name);

// What a walk through a folder found.
struct PhotoFolderContents {
    std::vector<std::string> photos; // in name order
    std::vector<std::string> loops;  // links back to a folder they lie in
};

// The photo files of a folder, and of its sub-folders when recursive, linked
// ones too; hidden files and folders are passed over. Unreadable files and
// dangling links are among the photos, to be named with their reason rather
// than left out in silence. A link back to a folder above it is a loop: not
// followed, and listed.
PhotoFolderContents CollectPhotoFolder(const std::string& folder, bool recursive);
