#include "platform/DeviceContext.h"
#include "scene/PictureActions.h"
#include "scene/PictureDeck.h"
#include "scene/PictureItem.h"
#include "scene/Positions.h"

bool CShowPictureItem::Run(CDC& dc, int& /*index*/, CPlayback& playback) {
    if (m_order != orderOne && !m_pictures.empty()) {
        if (!m_deck) {
            m_deck = std::make_unique<CPictureDeck>(m_pictures, m_order == orderShuffled);
        }
        m_picture = m_deck->Take(playback);
    }
    if (m_picture != nullptr) {
        const QSize size = m_picture->GetSize();
        ComputePositions(m_placement, size.width(), size.height(), dc.ScreenSize());
        m_picture->Show(dc, playback, m_placement, m_color);
    }
    return true;
}

bool CMovePictureItem::Run(CDC& dc, int& /*index*/, CPlayback& playback) {
    if (m_picture != nullptr) {
        const QSize size = m_picture->GetSize();
        ComputePositions(m_placement, size.width(), size.height(), dc.ScreenSize());
        m_picture->Move(dc, playback, m_placement, m_color);
    }
    return true;
}

bool CHidePictureItem::Run(CDC& dc, int& /*index*/, CPlayback& playback) {
    if (m_picture != nullptr) {
        m_picture->Hide(dc, playback);
    }
    return true;
}
