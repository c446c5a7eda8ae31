/*
 * Copies, reads and runs remark and link items; each handles the base item's fields first, and a
 * link's run sets or clears the playback's link.
 */
#include "scene/NoteItems.h"

#include "scene/Archive.h"
#include "scene/Playback.h"

void CRemarkItem::CopyFrom(const CSceneItem& other) {
    CSceneItem::CopyFrom(other);
    // The reference cast throws std::bad_cast when other is not a remark.
    m_text = dynamic_cast<const CRemarkItem&>(other).m_text;
}

bool CRemarkItem::Read(CArchive& ar) {
    return CSceneItem::Read(ar) && ar.ReadScrambledString(m_text, "remark text");
}

bool CRemarkItem::Run(CDC& /*dc*/, int& /*index*/, CPlayback& /*playback*/) {
    return false;
}

std::unique_ptr<CSceneItem> CRemarkItem::Clone() const {
    return std::make_unique<CRemarkItem>();
}

void CLinkItem::CopyFrom(const CSceneItem& other) {
    CSceneItem::CopyFrom(other);
    const auto& link = dynamic_cast<const CLinkItem&>(other);
    m_clear = link.m_clear;
    m_triggerKey = link.m_triggerKey;
    m_link = link.m_link;
}

bool CLinkItem::Read(CArchive& ar) {
    // Fields come in their stored order, and the first failed read stops the rest.
    return CSceneItem::Read(ar) && ar.ReadFlag(m_clear, "clear flag") &&
           ar.ReadI32(m_triggerKey, "trigger key") && ar.ReadScrambledString(m_link, "link text");
}

std::unique_ptr<CSceneItem> CLinkItem::Clone() const {
    return std::make_unique<CLinkItem>();
}

bool CLinkItem::Run(CDC& /*dc*/, int& /*index*/, CPlayback& playback) {
    // A clearing link ignores its key and its text.
    if (m_clear) {
        playback.ClearLink();
    } else {
        playback.SetLink(m_link, m_triggerKey);
    }
    return true;
}
