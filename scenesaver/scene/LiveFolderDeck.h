#pragma once

#include "scene/FolderShuffle.h"
#include "scene/LiveFolder.h"
#include "scene/LiveFolderSource.h"
#include "scene/PictureOnScreen.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CPictureItem;
class CPlayback;
class CShowingNow;

// The photos of a live folder as a show takes them: shuffled with the
// folder's round kept between runs, each read ahead while the one before is
// on the screen, and the pictures they become reused in turn. Decks of the
// same folder on other screens share the round, and a photo one of them
// shows is passed over while another can come.
class CLiveFolderDeck {
public:
    explicit CLiveFolderDeck(const LiveFolderSource& source);
    ~CLiveFolderDeck();

    struct Taken {
        CPictureItem* picture = nullptr; // null when the stop came first
        // The picture is the message that the folder is missing or holds no
        // photos, not a photo.
        bool message = false;
        // Not on the screen yet: a message already shown is given again,
        // to be left as it stands.
        bool fresh = true;
    };
    // The next photo, once it is read. The first waits for the walk to find
    // one; a photo that cannot be read (taken away, broken) is said in the
    // log and passed over for the next.
    Taken Take(CPlayback& playback);
    // After a message: waits until the folder may have changed, or the stop.
    void WaitForChange(CPlayback& playback);
    // While the photo taken last stands: the next is read, put in its
    // picture and made ready for its show on the playback's worker.
    void MakeNextReady(CPlayback& playback, const ReadyFor& ready);

    // Pictures reused in turn: the one on the screen and the one a
    // transition brings in keep theirs, and one is being filled.
    static constexpr std::size_t PICTURE_SLOTS = 3;

private:
    // The photo read for the path in a picture of its own, or why it
    // cannot be shown.
    struct ReadPhoto {
        std::string path;
        CPictureItem* picture = nullptr;
        std::string error;
    };
    // On the worker: waits for the photo asked for and fills its picture.
    bool ReadNext(const std::string& path, const ReadyFor& ready, Event& stop);
    // The photo as the show takes it, or passed over (none).
    std::optional<Taken> Accept(CPlayback& playback, const ReadPhoto& read);
    CPictureItem* Fill(ImportedPhoto& photo);
    Taken Message(const std::string& text);
    void ReadAhead(CPlayback& playback);
    std::optional<std::string> DrawNext(const CLiveFolder::Known& known, CPlayback& playback);
    void KeepShown(const std::string& path, CPlayback& playback);
    // Runs the step under the lock of what other screens show (the round
    // read as they left it), and names the photos this screen shows from
    // then on.
    void Showing(CPlayback& playback,
                 const std::function<void(const std::set<std::string>& elsewhere)>& step);
    bool Wait(CPlayback& playback);

    LiveFolderSource m_source;
    std::string m_key; // where the folder's round is kept
    CLiveFolder m_folder;
    CFolderShuffle m_shuffle;
    bool m_restored = false;
    std::optional<std::string> m_upcoming;
    std::array<std::unique_ptr<CPictureItem>, PICTURE_SLOTS> m_slots;
    std::size_t m_nextSlot = 0;
    std::optional<ReadPhoto> m_readAhead; // by the worker, for m_upcoming
    std::unique_ptr<CPictureItem> m_message;
    bool m_messageStands = false; // the message is on the screen, nothing over it
    std::unique_ptr<CShowingNow> m_showing;
    bool m_asked = false; // for m_showing
    std::optional<std::string> m_current;
};
