/*
 * Hold moves a drawn picture to the back without duplicating it, then releases the oldest pixels
 * until kHeldPictures remain.
 */
#include "scene/PictureCache.h"

#include "scene/PictureItem.h"

#include <algorithm>

void CPictureCache::Hold(CPictureItem& picture) {
    const auto at = std::find(held.begin(), held.end(), &picture);
    if (at != held.end()) {
        held.erase(at);
    }
    held.push_back(&picture);
    while (held.size() > kHeldPictures) {
        held.front()->ReleasePixels();
        held.erase(held.begin());
    }
}
