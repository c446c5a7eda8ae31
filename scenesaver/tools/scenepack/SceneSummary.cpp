/*
 * Describes a saver in one line by mapping the scene block appended to the saver file and scanning
 * its picture items. A live-folder item ends the scan at once with a sentence naming its folder.
 * Otherwise a photo count decides the sentence, and an unreadable block or a scene with no counted
 * pictures gets ANY_SCENE.
 */
#include "SceneSummary.h"

#include "platform/MappedFile.h"
#include "scene/PictureActions.h"
#include "scene/PictureItem.h"
#include "scene/Scene.h"
#include "scene/SceneBlock.h"

#include <algorithm>
#include <memory>

namespace {
constexpr const char* ANY_SCENE = "A SceneSaver scene: pictures with their transitions, text, "
                                  "lines, music, sounds and videos, played as its author "
                                  "arranged them.";
} // namespace

std::string DescribeSaver(const std::string& saverPath) {
    // Mapped, not read: a saver of a whole library is large.
    CScene scene;
    std::string why;
    std::unique_ptr<CMappedFile> block = MapAppendedBlock(saverPath, why);
    if (!block || !ReadSceneBlock(std::move(block), scene, why)) {
        return ANY_SCENE;
    }
    std::size_t photos = 0;
    for (const auto& item : scene.Items()) {
        if (const auto* show = dynamic_cast<const CShowPictureItem*>(item.get())) {
            if (show->m_order == orderLiveFolder) {
                return "The photos in " + show->m_live.folder +
                       (show->m_live.recursive ? " and its sub-folders" : "") +
                       ", shuffled, as they are whenever it runs.";
            }
            // Items in orderOne are skipped, and the largest count is taken rather than a sum, so
            // items of 5 and 8 pictures give "8 photos".
            if (show->m_order != orderOne) {
                photos = std::max(photos, show->m_pictures.size());
            }
        }
    }
    if (photos == 0) {
        return ANY_SCENE;
    }
    return std::to_string(photos) + (photos == 1 ? " photo" : " photos") +
           ", each fitted to the screen with a slow pan and zoom.";
}
