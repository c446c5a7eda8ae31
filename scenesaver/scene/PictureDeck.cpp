#include "scene/PictureDeck.h"

#include "scene/FreshDraw.h"
#include "scene/PictureItem.h"
#include "scene/Playback.h"
#include "scene/ShuffleOrder.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {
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

CPictureDeck::CPictureDeck(std::vector<CPictureItem*> pictures, bool shuffled)
    : m_pictures(std::move(pictures)), m_shuffled(shuffled),
      m_key(shuffled ? ShuffleKey(m_pictures) : std::string()) {}

// The place in the shuffled order is read at every draw and written when
// the drawn picture is taken: a saver stopped at any moment goes on from
// there at its next start, and a picture only made ready is not counted as
// shown.
std::uint32_t CPictureDeck::Draw(CPlayback& playback) {
    const auto count = static_cast<std::uint32_t>(m_pictures.size());
    if (!m_shuffled) {
        return m_turn % count;
    }
    CShuffleOrder order(count);
    order.Restore(playback.ReadSavedState(m_key));
    const std::uint32_t next = order.Next(FreshDraw);
    m_drawnState = order.Save();
    return next;
}

CPictureItem* CPictureDeck::Upcoming(CPlayback& playback) {
    if (m_pictures.empty()) {
        return nullptr;
    }
    if (!m_drawn) {
        m_drawn = Draw(playback);
    }
    return m_pictures[*m_drawn];
}

CPictureItem* CPictureDeck::Take(CPlayback& playback) {
    CPictureItem* next = Upcoming(playback);
    if (next == nullptr) {
        return nullptr;
    }
    if (m_shuffled) {
        playback.SaveState(m_key, m_drawnState);
    } else {
        ++m_turn;
    }
    m_drawn.reset();
    return next;
}
