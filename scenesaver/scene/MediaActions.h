/*
 * Scene items that play or stop a medium. Both share the CMediaActionItem check that a medium is
 * set, and SetResource fills m_media only from a CMediaItem. Play adds its play settings; stop
 * adds none.
 */
#pragma once

#include "scene/ItemSpecs.h"
#include "scene/SceneItem.h"

class CMediaItem;

// Play and stop share their check: the medium they name must be there.
class CMediaActionItem : public CSceneItem {
public:
    explicit CMediaActionItem(std::uint32_t kind) : CSceneItem(kind) {}

    CMediaItem* m_media = nullptr; // not owned

    bool Prepare() override;
    void SetResource(CSceneItem& resource) override;
};

class CPlayMediaItem : public CMediaActionItem {
public:
    CPlayMediaItem() : CMediaActionItem(kindPlayMedia) {}

    // Repeat count, forever, wait, loop and video position; CopyFrom and Read handle each of them.
    CMediaPlaySpec m_play;

    void CopyFrom(const CSceneItem& other) override;
    bool Read(CArchive& ar) override;
    bool Run(CDC& dc, int& index, CPlayback& playback) override;
    std::unique_ptr<CSceneItem> Clone() const override;
};

class CStopMediaItem : public CMediaActionItem {
public:
    CStopMediaItem() : CMediaActionItem(kindStopMedia) {}

    bool Run(CDC& dc, int& index, CPlayback& playback) override;
    std::unique_ptr<CSceneItem> Clone() const override;
};
