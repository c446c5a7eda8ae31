#pragma once

#include "media/MediaClip.h"
#include "picture/EmbeddedBytes.h"
#include "scene/ItemSpecs.h"
#include "scene/SceneItem.h"

#include <cstdint>
#include <string>
#include <vector>

// A media resource: an embedded wave sound, video or MP3 file.
class CMediaItem : public CSceneItem {
public:
    CMediaItem() : CSceneItem(kindMedia) {}

    std::uint32_t m_mediaType = mediaWave;
    std::string m_fileName;
    CEmbeddedBytes m_mediaBytes; // valid for the life of the scene
    std::vector<CItemRef> m_users;

    void CopyFrom(const CSceneItem& other) override;
    bool Read(CArchive& ar) override;
    bool Prepare() override;
    bool Run(CDC& dc, int& index, CPlayback& playback) override;
    std::unique_ptr<CSceneItem> Clone() const override;
    void AddUser(CSceneItem& user) override;

    // The medium as the players take it; its bytes live as long as the scene.
    MediaClip Clip() const {
        return MediaClip{m_mediaType, {m_mediaBytes.data(), m_mediaBytes.size()}};
    }
};
