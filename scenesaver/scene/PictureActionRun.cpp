#include "platform/DeviceContext.h"
#include "scene/LiveFolderDeck.h"
#include "scene/PictureActions.h"
#include "scene/PictureAhead.h"
#include "scene/PictureDeck.h"
#include "scene/PictureItem.h"
#include "scene/Playback.h"
#include "scene/Positions.h"

namespace {
// The raster operation that paints the background as it is (SRCCOPY).
constexpr std::uint32_t PLAIN_BACKGROUND = 0x00CC0020;
// The longest the first photo of a set or folder takes to come in at each
// run: it comes over the black screen the saver starts with, so there is
// nothing to go from, and a saver should show something at once.
constexpr std::uint32_t FIRST_TRANSITION_MS = 300;
} // namespace

void CShowPictureItem::ShowTaken(CDC& dc, CPlayback& playback,
                                 const std::function<void()>& onceDrawn) {
    const QSize size = m_picture->GetSize();
    ComputePositions(m_placement, size.width(), size.height(), dc.ScreenSize());
    CPlacement placement = m_placement;
    // A show of one picture keeps its transition as it was made; so does
    // every untimed one (0: paced steps, as older scenes have them).
    if (!m_shownInThisRun && m_order != orderOne &&
        placement.m_transitionMs > FIRST_TRANSITION_MS) {
        placement.m_transitionMs = FIRST_TRANSITION_MS;
    }
    m_shownInThisRun = true;
    m_picture->Show(dc, playback, placement, m_color, onceDrawn);
}

// A message in place of the photos stands alone in the middle of the screen,
// until the folder changes.
bool CShowPictureItem::RunLiveFolder(CDC& dc, CPlayback& playback) {
    if (!m_liveDeck) {
        m_liveDeck = std::make_unique<CLiveFolderDeck>(m_live);
    }
    const CLiveFolderDeck::Taken taken = m_liveDeck->Take(playback);
    if (taken.picture == nullptr) {
        return true;
    }
    m_picture = taken.picture;
    if (taken.message) {
        if (taken.fresh) {
            playback.SetBackgroundColor(playback.BackgroundColor(), PLAIN_BACKGROUND);
            CPlacement placement = m_placement;
            placement.m_mode = {modeCentred, modeCentred, modeCentred, modeCentred};
            placement.m_fit = fitNone;
            placement.m_effect = displayNormal;
            placement.m_motion = motionNone;
            placement.m_transitionMs = 0;
            const QSize size = m_picture->GetSize();
            ComputePositions(placement, size.width(), size.height(), dc.ScreenSize());
            m_picture->Show(dc, playback, placement, m_color);
        }
        m_liveDeck->WaitForChange(playback);
        return true;
    }
    ShowTaken(dc, playback, [&] {
        m_liveDeck->MakeNextReady(playback,
                                  {m_placement, dc.ScreenSize(),
                                   m_picture->ShownBackground(playback), dc.GetServerWindow()});
    });
    return true;
}

void CShowPictureItem::MakeNextReady(CDC& dc, CPlayback& playback) {
    CPictureItem* next = m_deck->Upcoming(playback);
    // A picture shows only once at a time: the one on the screen is made
    // ready again at its next show.
    if (next == nullptr || next == m_picture || m_placement.m_fit != fitScreen) {
        return;
    }
    const ReadyFor ready{m_placement, dc.ScreenSize(), m_picture->ShownBackground(playback),
                         dc.GetServerWindow()};
    playback.Ahead().Begin(
        next, [next, ready](Event& stop) { return next->MakeReady(ready, stop); },
        [next] { next->ForgetReady(); }, playback.StopEvent());
}

bool CShowPictureItem::Run(CDC& dc, int& /*index*/, CPlayback& playback) {
    if (m_order == orderLiveFolder) {
        return RunLiveFolder(dc, playback);
    }
    if (m_order != orderOne && !m_pictures.empty()) {
        if (!m_deck) {
            m_deck = std::make_unique<CPictureDeck>(m_pictures, m_order == orderShuffled);
        }
        m_picture = m_deck->Take(playback);
        // Made ahead or not, it is shown; only the stop ends the wait.
        if (playback.Ahead().Take(m_picture, playback.StopEvent()) ==
            CPictureAhead::Outcome::stopped) {
            return true;
        }
    }
    if (m_picture != nullptr) {
        ShowTaken(dc, playback, [&] {
            if (m_deck) {
                MakeNextReady(dc, playback);
            }
        });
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
