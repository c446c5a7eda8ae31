#pragma once

#include "platform/ShowingNow.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

class CPictureAhead;
class CPictureItem;
class CSceneMedia;
class Event;

// The desktop snapshot and the wallpaper picture the saver wrote at start,
// which pictures of those sources show.
struct DesktopPictures {
    std::string desktop;
    std::string wallpaper;
};

// Everything a scene item may ask of whatever plays it: pacing, the stop,
// the window's background colour and link, the media players, the desktop
// pictures and the pixels held for drawing. The scene thread plays scenes
// through it; tests put one of their own in its place. Every call comes from
// the thread that plays the scene.
class CPlayback {
public:
    virtual ~CPlayback() = default;

    // Waits the calibrated time for the setting on the scale, ending early
    // when the stop event is set.
    virtual void CalibratedWait(double setting, double scale) = 0;
    // Sleeps in 100 ms chunks and then the remainder, leaving at once when
    // the stop event is set.
    virtual void ChunkedSleep(std::uint32_t milliseconds) = 0;
    virtual bool IsStopping() = 0;
    // Set when the saver stops; waits that may be long wait on it too.
    virtual Event& StopEvent() = 0;
    // Sleeps until the time, or until the stop: true when the stop came.
    virtual bool WaitUntil(std::chrono::steady_clock::time_point due) = 0;

    // The colour (0x00BBGGRR) that erases the window, and its change, which
    // repaints the whole window with it.
    virtual std::uint32_t BackgroundColor() const = 0;
    virtual void SetBackgroundColor(std::uint32_t colour, std::uint32_t rasterOperation) = 0;
    // The link a click or the trigger key opens, and its end.
    virtual void SetLink(const std::string& text, std::int32_t triggerKey) = 0;
    virtual void ClearLink() = 0;

    virtual CSceneMedia& Media() = 0;
    virtual const DesktopPictures& GetDesktopPictures() const = 0;
    // The picture's decoded pixels are in use; pictures drawn longest ago
    // may give theirs back.
    virtual void HoldPixels(CPictureItem& picture) = 0;
    // The worker that makes the next picture of a show ready while one is
    // on the screen; it ends with the play.
    virtual CPictureAhead& Ahead() = 0;

    // A short text kept for the saver between its runs under a key of
    // letters, digits and '-'; empty when there is none.
    virtual std::string ReadSavedState(const std::string& key) = 0;
    virtual void SaveState(const std::string& key, const std::string& text) = 0;

    // What other screens show of the set of photos the key names, so that a
    // photo is never on two at once; none: the scene plays as if alone.
    virtual std::unique_ptr<CShowingNow> ShowingNow(const std::string& /*key*/) { return nullptr; }
};
