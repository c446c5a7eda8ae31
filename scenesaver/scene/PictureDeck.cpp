#include "scene/PictureDeck.h"

#include "platform/ShowingNow.h"
#include "scene/FreshDraw.h"
#include "scene/PictureItem.h"
#include "scene/Playback.h"
#include "scene/ShuffleOrder.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {
// The key a set is known by: the same pictures in the same order give the
// same key, whichever saver shows them.
std::string SetKey(const std::vector<CPictureItem*>& pictures) {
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
    std::string key;
    for (int shift = 60; shift >= 0; shift -= 4) {
        key += DIGITS[(hash >> shift) & 0xF];
    }
    return key;
}
} // namespace

CPictureDeck::CPictureDeck(std::vector<CPictureItem*> pictures, bool shuffled)
    : m_pictures(std::move(pictures)), m_shuffled(shuffled), m_setKey(SetKey(m_pictures)) {
    if (m_shuffled) {
        m_key = "shuffle-" + m_setKey;
    }
}

CPictureDeck::~CPictureDeck() = default;

void CPictureDeck::Showing(
    CPlayback& playback, const std::function<void(const std::set<std::string>& elsewhere)>& step) {
    if (!m_asked) {
        m_showing = playback.ShowingNow("set-" + m_setKey);
        m_asked = true;
    }
    if (!m_showing) {
        step({});
        return;
    }
    m_showing->Update([&](const std::set<std::string>& elsewhere) {
        step(elsewhere);
        std::vector<std::string> mine;
        for (const std::optional<std::uint32_t>& index : {m_drawn, m_current}) {
            if (index) {
                mine.push_back(std::to_string(*index));
            }
        }
        return mine;
    });
}

std::uint32_t CPictureDeck::Draw(CPlayback& playback) {
    std::uint32_t next = 0;
    Showing(playback, [&](const std::set<std::string>& elsewhere) {
        next = DrawAround(playback, elsewhere);
        m_drawn = next;
    });
    return next;
}

// The place in the shuffled order is read at every draw and written when
// the drawn picture is taken: a saver stopped at any moment goes on from
// there at its next start, and a picture only made ready is not counted as
// shown. A picture another screen shows, or readies, is passed over.
std::uint32_t CPictureDeck::DrawAround(CPlayback& playback,
                                       const std::set<std::string>& elsewhere) {
    const auto count = static_cast<std::uint32_t>(m_pictures.size());
    const auto busy = [&](std::uint32_t index) {
        return index == m_current || elsewhere.contains(std::to_string(index));
    };
    if (!m_shuffled) {
        std::uint32_t skipped = 0;
        while (skipped < count && busy((m_turn + skipped) % count)) {
            ++skipped;
        }
        m_turn += skipped < count ? skipped : 0;
        return m_turn % count;
    }
    m_stateAtDraw = playback.ReadSavedState(m_key);
    CShuffleOrder order(count);
    order.Restore(m_stateAtDraw);
    const std::uint32_t next = order.Next(FreshDraw, busy);
    m_drawnState = order.Save();
    return next;
}

// Other screens may have moved the place on since the draw: the picture
// then counts as shown in the place they left.
void CPictureDeck::KeepTaken(CPlayback& playback, std::uint32_t taken) {
    const std::string now = playback.ReadSavedState(m_key);
    if (now == m_stateAtDraw) {
        playback.SaveState(m_key, m_drawnState);
        return;
    }
    CShuffleOrder order(static_cast<std::uint32_t>(m_pictures.size()));
    order.Restore(now);
    order.MarkShown(taken);
    playback.SaveState(m_key, order.Save());
}

CPictureItem* CPictureDeck::Upcoming(CPlayback& playback) {
    if (m_pictures.empty()) {
        return nullptr;
    }
    if (!m_drawn) {
        Draw(playback);
    }
    return m_pictures[*m_drawn];
}

CPictureItem* CPictureDeck::Take(CPlayback& playback) {
    CPictureItem* next = Upcoming(playback);
    if (next == nullptr) {
        return nullptr;
    }
    Showing(playback, [&](const std::set<std::string>& /*elsewhere*/) {
        if (m_shuffled) {
            KeepTaken(playback, *m_drawn);
        } else {
            ++m_turn;
        }
        m_current = m_drawn;
        m_drawn.reset();
    });
    return next;
}
