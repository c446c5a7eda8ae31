#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CPictureItem;
class CPlayback;
class CShowingNow;

// Which picture of a set a show takes next: in list order, or shuffled with
// the place kept between runs. The next picture is known before its show
// (Upcoming), so that it can be made ready while another is on the screen,
// and every show that takes from one deck shares its order. Decks of the
// same pictures on other screens share the shuffled place too, and a
// picture one of them shows is passed over.
class CPictureDeck {
public:
    // shuffled: a shuffled order; else list order. The pictures are not owned.
    CPictureDeck(std::vector<CPictureItem*> pictures, bool shuffled);
    ~CPictureDeck();

    // The picture Take gives next; null for an empty set.
    CPictureItem* Upcoming(CPlayback& playback);
    // The next picture, which from now on is the one shown.
    CPictureItem* Take(CPlayback& playback);

private:
    std::uint32_t Draw(CPlayback& playback);
    std::uint32_t DrawAround(CPlayback& playback, const std::set<std::string>& elsewhere);
    void KeepTaken(CPlayback& playback, std::uint32_t taken);
    // Runs the step under the lock of what other screens show, and names
    // the pictures this screen shows from then on.
    void Showing(CPlayback& playback,
                 const std::function<void(const std::set<std::string>& elsewhere)>& step);

    std::vector<CPictureItem*> m_pictures;
    bool m_shuffled;
    std::string m_key;                    // where the shuffled place is kept
    std::uint32_t m_turn = 0;             // the next in list order
    std::optional<std::uint32_t> m_drawn; // the upcoming one, once drawn
    std::string m_drawnState;             // the shuffled place to keep once it is taken
    std::string m_stateAtDraw;            // the place as the draw found it
    std::string m_setKey;                 // what other screens know the set by
    std::unique_ptr<CShowingNow> m_showing;
    bool m_asked = false;                   // for m_showing
    std::optional<std::uint32_t> m_current; // on the screen
};
