#pragma once

#include "scene/ColorSpec.h"
#include "scene/Placement.h"
#include "scene/SceneItem.h"

#include <memory>
#include <vector>

class CPictureDeck;
class CPictureItem;
class CPlayback;

// Which picture a show of the photo format takes at each run: its one
// picture, as every older block has it, or the next of the pictures that
// name it as their user, in list order or shuffled.
enum PictureOrder : std::uint32_t {
    orderOne = 0,
    orderInTurn = 1,
    orderShuffled = 2,
};
inline constexpr std::uint32_t LAST_ORDER = orderShuffled;

// Show, move and hide share their stored form: a picture, where it goes and
// the colour behind it.
class CPictureActionItem : public CSceneItem {
public:
    explicit CPictureActionItem(std::uint32_t kind) : CSceneItem(kind) {}

    CPictureItem* m_picture = nullptr; // not owned; of a set, the one shown last
    CPlacement m_placement;
    CColorSpec m_color;
    std::uint32_t m_order = orderOne;
    std::vector<CPictureItem*> m_pictures; // a set, in list order; not owned

    void CopyFrom(const CSceneItem& other) override;
    bool Read(CArchive& ar) override;
    bool Prepare() override;
    void SetResource(CSceneItem& resource) override;
};

class CShowPictureItem : public CPictureActionItem {
public:
    CShowPictureItem();
    ~CShowPictureItem() override;
    bool Run(CDC& dc, int& index, CPlayback& playback) override;
    std::unique_ptr<CSceneItem> Clone() const override;

private:
    std::unique_ptr<CPictureDeck> m_deck; // of a set, made at its first show
};

class CMovePictureItem : public CPictureActionItem {
public:
    CMovePictureItem() : CPictureActionItem(kindMovePicture) {}
    bool Run(CDC& dc, int& index, CPlayback& playback) override;
    std::unique_ptr<CSceneItem> Clone() const override;
};

// Only the picture is used; the placement and colour are stored all the same.
class CHidePictureItem : public CPictureActionItem {
public:
    CHidePictureItem() : CPictureActionItem(kindHidePicture) {}
    bool Run(CDC& dc, int& index, CPlayback& playback) override;
    std::unique_ptr<CSceneItem> Clone() const override;
};
