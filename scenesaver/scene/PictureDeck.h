#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CPictureItem;
class CPlayback;

// Which picture of a set a show takes next: in list order, or shuffled with
// the place kept between runs. The next picture is known before its show
// (Upcoming), so that it can be made ready while another is on the screen,
// and every show that takes from one deck shares its order.
class CPictureDeck {
public:
    // shuffled: a shuffled order; else list order. The pictures are not owned.
    CPictureDeck(std::vector<CPictureItem*> pictures, bool shuffled);

    // The picture Take gives next; null for an empty set.
    CPictureItem* Upcoming(CPlayback& playback);
    // The next picture, which from now on is the one shown.
    CPictureItem* Take(CPlayback& playback);

private:
    std::uint32_t Draw(CPlayback& playback);

    std::vector<CPictureItem*> m_pictures;
    bool m_shuffled;
    std::string m_key;                    // where the shuffled place is kept
    std::uint32_t m_turn = 0;             // the next in list order
    std::optional<std::uint32_t> m_drawn; // the upcoming one, once drawn
    std::string m_drawnState;             // the shuffled place to keep once it is taken
};
