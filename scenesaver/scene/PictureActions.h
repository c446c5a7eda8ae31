#pragma once

#include "scene/ColorSpec.h"
#include "scene/LiveFolderSource.h"
#include "scene/Placement.h"
#include "scene/SceneItem.h"

#include <functional>
#include <memory>
#include <vector>

class CLiveFolderDeck;
class CPictureDeck;
class CPictureItem;
class CPlayback;

// Which picture a show of the photo format takes at each run: its one
// picture, as every older block has it, the next of the pictures that name
// it as their user, in list order or shuffled, or the next photo of a
// folder as it is when the saver runs (a show only; the folder follows the
// order in the block).
enum PictureOrder : std::uint32_t {
    orderOne = 0,
    orderInTurn = 1,
    orderShuffled = 2,
    orderLiveFolder = 3,
};
inline constexpr std::uint32_t LAST_ORDER = orderLiveFolder;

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
    LiveFolderSource m_live;               // of a live folder's show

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
    bool RunLiveFolder(CDC& dc, CPlayback& playback);
    // The set's next picture made ready while this one stands.
    void MakeNextReady(CDC& dc, CPlayback& playback);
    // Shows the picture taken with the show's placement; a set's first in a
    // run comes in at once.
    void ShowTaken(CDC& dc, CPlayback& playback, const std::function<void()>& onceDrawn);

    std::unique_ptr<CPictureDeck> m_deck;        // of a set, made at its first show
    std::unique_ptr<CLiveFolderDeck> m_liveDeck; // of a live folder, likewise
    bool m_shownInThisRun = false;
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
