/*
 * Copying, reading and preparing the stored form that show, move and hide share. Read takes the
 * base item, the placement and the colour, then, from version 4.1, the picture order and, for a
 * live folder, its source, failing on any value out of range. SetResource gathers the pictures
 * named as resources and relies on the order being read already. Prepare refuses an enabled item
 * left with no picture.
 */
#include "scene/PictureActions.h"

#include "photos/PhotoCaption.h"
#include "photos/PhotoImport.h"
#include "platform/MessageBox.h"
#include "scene/Archive.h"
#include "scene/LiveFolderDeck.h"
#include "scene/PictureDeck.h"
#include "scene/PictureItem.h"
#include "scene/SceneMessages.h"

#include <string>

void CPictureActionItem::CopyFrom(const CSceneItem& other) {
    CSceneItem::CopyFrom(other);
    const auto& action = dynamic_cast<const CPictureActionItem&>(other);
    m_placement.CopyFrom(action.m_placement);
    m_color.CopyFrom(action.m_color);
    m_order = action.m_order;
    m_live = action.m_live;
}

namespace {
// Every field must be read before any is checked; then an empty path, captions past
// LAST_CAPTION_KIND, or a side outside the photo limits fails.
bool ReadLiveFolder(CArchive& ar, LiveFolderSource& live) {
    if (!ar.ReadScrambledString(live.folder, "live folder") ||
        !ar.ReadFlag(live.recursive, "live folder recursion") ||
        !ar.ReadU32(live.captions, "live folder captions") ||
        !ar.ReadU32(live.largestWidth, "live folder largest width") ||
        !ar.ReadU32(live.largestHeight, "live folder largest height")) {
        return false;
    }
    if (live.folder.empty()) {
        return ar.Fail("the live folder has no path");
    }
    if (live.captions > LAST_CAPTION_KIND) {
        return ar.Fail("live folder captions " + std::to_string(live.captions) + " are not 0 to " +
                       std::to_string(LAST_CAPTION_KIND));
    }
    // Both bounds are inclusive.
    const auto sideFits = [](std::uint32_t side) {
        return side >= SMALLEST_PHOTO_SIDE && side <= LARGEST_PHOTO_SIDE;
    };
    if (!sideFits(live.largestWidth) || !sideFits(live.largestHeight)) {
        return ar.Fail("the live folder's largest photo size is not from " +
                       std::to_string(SMALLEST_PHOTO_SIDE) + " to " +
                       std::to_string(LARGEST_PHOTO_SIDE) + " each way");
    }
    return true;
}
} // namespace

bool CPictureActionItem::Read(CArchive& ar) {
    if (!CSceneItem::Read(ar)) {
        return false;
    }
    // The label is filled in by the base read, so this must follow it.
    m_placement.m_ownerLabel = m_label.m_text;
    m_color.m_ownerLabel = m_label.m_text;
    if (!m_placement.Read(ar) || !m_color.Read(ar)) {
        return false;
    }
    // Older versions store no order, so m_order keeps its value, orderOne on a fresh item.
    if (!(ar.m_version >= 4.1F)) {
        return true;
    }
    if (!ar.ReadU32(m_order, "picture order")) {
        return false;
    }
    if (m_order > LAST_ORDER) {
        return ar.Fail("picture order " + std::to_string(m_order) + " is not 0 to " +
                       std::to_string(LAST_ORDER));
    }
    // Only a live folder stores more.
    if (m_order != orderLiveFolder) {
        return true;
    }
    if (m_kind != kindShowPicture) {
        return ar.Fail("only a show takes photos from a live folder");
    }
    return ReadLiveFolder(ar, m_live);
}

bool CPictureActionItem::Prepare() {
    // A live folder's photos are found when it runs.
    if (IsDisabled() || m_picture != nullptr || m_order == orderLiveFolder) {
        return true;
    }
    AfxMessageBox(MSG_CHOOSE_IMAGE, MessageIcon::Stop);
    return false;
}

// A resource list may name an item of another kind; only a picture counts.
void CPictureActionItem::SetResource(CSceneItem& resource) {
    if (auto* picture = dynamic_cast<CPictureItem*>(&resource)) {
        // With resources A then B, a set gets m_pictures {A, B} and m_picture A; a single picture
        // ends with B, the last one named.
        if (m_order != orderOne) {
            m_pictures.push_back(picture);
            if (m_picture != nullptr) {
                return; // the first of a set until one is shown
            }
        }
        m_picture = picture;
    }
}

CShowPictureItem::CShowPictureItem() : CPictureActionItem(kindShowPicture) {}
// Defined here, where the deck types are complete, because unique_ptr must be able to destroy
// them.
CShowPictureItem::~CShowPictureItem() = default;

std::unique_ptr<CSceneItem> CShowPictureItem::Clone() const {
    return std::make_unique<CShowPictureItem>();
}

std::unique_ptr<CSceneItem> CMovePictureItem::Clone() const {
    return std::make_unique<CMovePictureItem>();
}

std::unique_ptr<CSceneItem> CHidePictureItem::Clone() const {
    return std::make_unique<CHidePictureItem>();
}
