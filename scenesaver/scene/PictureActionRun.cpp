#include "platform/DeviceContext.h"
#include "scene/ColorResolve.h"
#include "scene/PictureActions.h"
#include "scene/PictureItem.h"
#include "scene/Playback.h"
#include "scene/Positions.h"
#include "scene/ShuffleOrder.h"

#include <random>
#include <string>

namespace {
// A draw for what differs from show to show (the direction of a motion, a
// shuffled order); not the C library's generator, whose sequence the
// classic scene items depend on.
std::uint32_t FreshDraw(std::uint32_t bound) {
    thread_local std::mt19937 generator{std::random_device{}()};
    return bound == 0 ? 0 : std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(generator);
}

// The key a set's shuffled order is kept under: the same pictures in the
// same order give the same key, whichever saver shows them.
std::string ShuffleKey(const std::vector<CPictureItem*>& pictures) {
    std::uint64_t hash = 1469598103934665603ULL; // FNV-1a
    const auto mix = [&hash](const std::string& text) {
        for (const char c : text) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        }
        hash = (hash ^ 0xFFU) * 1099511628211ULL;
    };
    for (const CPictureItem* picture : pictures) {
        mix(picture->m_fileName);
        mix(std::to_string(picture->m_imageBytes.size()));
    }
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string key = "shuffle-";
    for (int shift = 60; shift >= 0; shift -= 4) {
        key += DIGITS[(hash >> shift) & 0xF];
    }
    return key;
}
} // namespace

CPictureItem* CShowPictureItem::NextOfSet(CPlayback& playback) {
    const auto count = static_cast<std::uint32_t>(m_pictures.size());
    if (m_order == orderInTurn) {
        return m_pictures[m_turn++ % count];
    }
    // The place in the shuffled order is read and written at every show:
    // a saver stopped at any moment goes on from there at its next start.
    const std::string key = ShuffleKey(m_pictures);
    CShuffleOrder order(count);
    order.Restore(playback.ReadSavedState(key));
    const std::uint32_t next = order.Next(FreshDraw);
    playback.SaveState(key, order.Save());
    return m_pictures[next];
}

bool CShowPictureItem::Run(CDC& dc, int& /*index*/, CPlayback& playback) {
    if (m_order != orderOne && !m_pictures.empty()) {
        m_picture = NextOfSet(playback);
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

// The picture's last colour: the block with its colour for this run.
void CPictureItem::TakeColor(CColorSpec& color) {
    const COLORREF resolved = ResolveColor(color);
    m_lastColor.CopyFrom(color);
    m_lastColor.m_color = resolved;
}

void CPictureItem::Place(const CPlacement& placement, CColorSpec& color) {
    m_lastPlacement = placement;
    TakeColor(color);
}

// Keeps the screen under the picture's area at the point for a later hide.
void CPictureItem::KeepBackground(CDC& dc, const CPlacement& placement, CPoint at) {
    m_savedBackground.DeleteObject();
    m_savedAt = QPoint(at.x, at.y);
    m_savedBackground.image = dc.Copy(QRect(m_savedAt, GetSize()));
    m_savedBackground.dimension = GetSize();
    m_savedPlacement = placement;
}

// A text drawn over the screen at its own place takes what was under it
// along, so that its hide puts that back rather than painting a box of the
// window's colour; so does every picture whose block asks for it.
bool CPictureItem::KeepsWhatIsUnder(const CPlacement& placement) const {
    const bool overScreen = IsText() && (!m_opaque || placement.m_typewriter);
    const bool ownPlace =
        placement.m_effect != displayTiled && placement.m_effect != displayStretched;
    return placement.m_keepBackground || (overScreen && ownPlace);
}

void CPictureItem::RestoreBackground(CDC& dc) {
    dc.BitBlt(m_savedAt, m_savedBackground.image, m_savedBackground.image.rect());
    m_savedBackground.DeleteObject();
}

void CPictureItem::Typewrite(CDC& dc, CPlayback& playback, std::uint32_t delay) {
    // A delay setting above 2000 means no pause at all, not a wrapped one.
    const std::uint32_t pause = delay < 2000 ? 2000 - delay : 0;
    // Each step draws the text so far over the screen as it was before the
    // first, not over the letters already there, whose soft edges would
    // otherwise thicken with every step.
    m_typing = !m_savedBackground.IsNull();
    for (std::size_t position = 0; !playback.IsStopping(); ++position) {
        if (!ShowNextCharacter(dc, playback, position)) {
            break;
        }
        playback.ChunkedSleep(pause);
    }
    m_typing = false;
}

void CPictureItem::Show(CDC& dc, CPlayback& playback, const CPlacement& placement,
                        CColorSpec& color) {
    Place(placement, color);
    if (KeepsWhatIsUnder(placement)) {
        KeepBackground(dc, placement, placement.m_start);
    }
    m_moving = placement.m_motion == motionPanZoom && placement.m_fit == fitScreen &&
               placement.m_motionMs > 0;
    if (m_moving) {
        m_motionPath = ChoosePanZoom(FreshDraw(0x10000));
    }
    if (IsText() && placement.m_typewriter) {
        Typewrite(dc, playback, placement.m_typewriterDelay);
    } else {
        Draw(dc, playback);
    }
    if (placement.m_motionMs > 0) {
        Animate(dc, playback, placement.m_motionMs);
    }
}

void CPictureItem::Move(CDC& dc, CPlayback& playback, const CPlacement& placement,
                        CColorSpec& color) {
    CPlacement working = placement;
    m_lastPlacement = working;
    m_backdrop.image = dc.Copy(QRect(QPoint(0, 0), dc.ScreenSize()));
    if (KeepsWhatIsUnder(placement)) {
        KeepBackground(dc, placement, placement.m_end);
    }
    TakeColor(color);
    bool complete = false;
    while (!playback.IsStopping()) {
        MoveStep(dc, playback, working);
        if (complete) {
            break;
        }
        if (Advance(working)) {
            complete = true;
        } else {
            playback.CalibratedWait(working.m_motionSpeed, 100000.0);
        }
        TakeColor(color);
    }
    m_backdrop.DeleteObject();
    if (KeepsWhatIsUnder(placement)) {
        m_savedPlacement = working;
    }
}

void CPictureItem::Hide(CDC& dc, CPlayback& playback) {
    if (!m_shown) {
        return;
    }
    if (KeepsWhatIsUnder(m_lastPlacement) && !m_savedBackground.IsNull()) {
        RestoreBackground(dc);
    } else {
        Erase(dc, playback);
    }
    m_shown = false;
}
