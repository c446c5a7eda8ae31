#include "scene/PictureActions.h"

#include "platform/MessageBox.h"
#include "scene/Archive.h"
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
}

bool CPictureActionItem::Read(CArchive& ar) {
    if (!CSceneItem::Read(ar)) {
        return false;
    }
    m_placement.m_ownerLabel = m_label.m_text;
    m_color.m_ownerLabel = m_label.m_text;
    if (!m_placement.Read(ar) || !m_color.Read(ar)) {
        return false;
    }
    if (!(ar.m_version >= 4.1F)) {
        return true;
    }
    if (!ar.ReadU32(m_order, "picture order")) {
        return false;
    }
    return m_order <= LAST_ORDER ||
           ar.Fail("picture order " + std::to_string(m_order) + " is not 0, 1 or 2");
}

bool CPictureActionItem::Prepare() {
    if (IsDisabled() || m_picture != nullptr) {
        return true;
    }
    AfxMessageBox(MSG_CHOOSE_IMAGE, MessageIcon::Stop);
    return false;
}

// A resource list may name an item of another kind; only a picture counts.
void CPictureActionItem::SetResource(CSceneItem& resource) {
    if (auto* picture = dynamic_cast<CPictureItem*>(&resource)) {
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
