#include "scene/FreshDraw.h"
#include "scene/PictureActions.h"
#include "scene/PictureItem.h"
#include "scene/Playback.h"
#include "scene/ShuffleOrder.h"

#include <cstdint>
#include <string>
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
