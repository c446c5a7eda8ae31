#pragma once

#include "scene/SceneValues.h"

#include <cstdint>
#include <string>

// A folder a show takes its photos from as it is when the saver runs,
// in place of pictures packed into the scene.
struct LiveFolderSource {
    std::string folder;         // UTF-8
    BOOL recursive = FALSE;     // its sub-folders too
    std::uint32_t captions = 0; // a PhotoCaptionKind
    // A photo larger than this, or turned, is made into a JPEG of at most
    // this size when read, as packing does.
    std::uint32_t largestWidth = 3840;
    std::uint32_t largestHeight = 2160;
};
