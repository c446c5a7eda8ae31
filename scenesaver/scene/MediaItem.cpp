/*
 * A medium resource item: Read loads its name, type and bytes, Prepare checks them only when a
 * user is recorded, and Run does nothing at its turn.
 */
#include "scene/MediaItem.h"

#include "platform/MessageBox.h"
#include "scene/Archive.h"
#include "scene/ResourceUsers.h"
#include "scene/SceneMessages.h"

void CMediaItem::CopyFrom(const CSceneItem& other) {
    CSceneItem::CopyFrom(other);
    const auto& media = dynamic_cast<const CMediaItem&>(other);
    m_mediaType = media.m_mediaType;
    m_fileName = media.m_fileName;
    m_mediaBytes = media.m_mediaBytes;
}

// Before format 2.0 every medium was a wave sound and no type was stored.
bool CMediaItem::Read(CArchive& ar) {
    std::uint32_t size = 0;
    if (!CSceneItem::Read(ar) || !ar.ReadU32(size, "media size")) {
        return false;
    }
    // A zero size stores no medium: name and type are absent and the bytes stay empty, so Prepare
    // fails if the item is used.
    if (size == 0) {
        return true;
    }
    if (!ar.ReadScrambledString(m_fileName, "media file name")) {
        return false;
    }
    if (ar.m_version >= 2.0F) {
        if (!ar.ReadU32(m_mediaType, "media type")) {
            return false;
        }
    } else {
        m_mediaType = mediaWave;
    }
    return ar.ReadScrambledBytes(m_mediaBytes, size, "media bytes");
}

bool CMediaItem::Prepare() {
    // A resource with no users is never checked, so an empty one is accepted there.
    if (IsUnusedResource(*this, m_users)) {
        return true;
    }
    if (m_mediaBytes.empty()) {
        AfxMessageBox(MSG_CHOOSE_MEDIA, MessageIcon::Stop);
        return false;
    }
    return true;
}

bool CMediaItem::Run(CDC& /*dc*/, int& /*index*/, CPlayback& /*playback*/) {
    return false; // a resource: nothing happens at its turn
}

std::unique_ptr<CSceneItem> CMediaItem::Clone() const {
    return std::make_unique<CMediaItem>();
}

void CMediaItem::AddUser(CSceneItem& user) {
    // Each call appends, so a user added twice is recorded twice.
    m_users.push_back(CItemRef{&user});
}
