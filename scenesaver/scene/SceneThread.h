#pragma once

#include "media/SceneMedia.h"
#include "platform/WorkerThread.h"
#include "scene/PictureAhead.h"
#include "scene/PictureCache.h"
#include "scene/Playback.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

class CScene;
class CScreenBuffer;

// What the scene thread needs from the window it plays on. The saver window
// implements it; every call may come from the scene thread.
class CSceneWindow {
public:
    virtual ~CSceneWindow() = default;

    virtual CScreenBuffer& Screen() = 0;
    // Stores the colour (0x00BBGGRR) that erases the window and repaints it
    // completely with it; the raster operation is kept but not used.
    virtual void SetBackgroundColor(std::uint32_t colour, std::uint32_t rasterOperation) = 0;
    virtual std::uint32_t BackgroundColor() const = 0;
    virtual bool IsMuted() const = 0;
    virtual void SetLink(const std::string& text, std::int32_t triggerKey) = 0;
    virtual void ClearLink() = 0;
};

// The worker thread of run mode. In calibration mode it only counts how
// often it can poll its stop event until it is asked to stop; otherwise it
// plays the scene on the window.
//
// Stop protocol: Stop() first ends the music and the videos (the media's
// StopBeforeExit), then sets the stop event, waits for the finished event
// (set by the thread as the last thing it does) and joins the thread.
// The owner deletes the object after Stop().
class CSceneThread : public CPlayback {
public:
    CSceneThread(CSceneWindow* window, CScene* scene, std::uint32_t* calibrationCount,
                 bool calibrationMode);
    ~CSceneThread() override;
    CSceneThread(const CSceneThread&) = delete;
    CSceneThread& operator=(const CSceneThread&) = delete;

    // False when the thread could not be started.
    bool Start();
    void Stop();

    Event& StopEvent() override { return worker.StopEvent(); }
    Event& FinishedEvent() { return worker.FinishedEvent(); }
    bool IsStopping() override { return worker.StopEvent().isSet(); }

    CSceneWindow& Window() { return *window; }
    CSceneMedia& Media() override { return *media; }
    // Replaces the players; for tests and for the media code once it exists.
    void SetMedia(std::unique_ptr<CSceneMedia> replacement) { media = std::move(replacement); }

    // Waits the calibrated time for the setting on the scale, ending early
    // when the stop event is set. It sleeps on the event up to a high
    // resolution deadline instead of polling, so that animations cost almost
    // no processor time; only the last fraction of a millisecond is polled.
    void CalibratedWait(double setting, double scale) override;
    void ChunkedSleep(std::uint32_t milliseconds) override;
    bool WaitUntil(std::chrono::steady_clock::time_point due) override {
        return StopEvent().waitUntil(due);
    }
    std::string ReadSavedState(const std::string& key) override;
    void SaveState(const std::string& key, const std::string& text) override;
    std::unique_ptr<CShowingNow> ShowingNow(const std::string& key) override;

    // The whole work of run mode, on the calling thread; Start() runs it on
    // the worker.
    void PlayScene();

    void SetDesktopPictures(DesktopPictures files) { desktopPictures = std::move(files); }
    const DesktopPictures& GetDesktopPictures() const override { return desktopPictures; }

    // The window's, which must be there while a scene plays.
    std::uint32_t BackgroundColor() const override;
    void SetBackgroundColor(std::uint32_t colour, std::uint32_t rasterOperation) override;
    void SetLink(const std::string& text, std::int32_t triggerKey) override;
    void ClearLink() override;

    void HoldPixels(CPictureItem& picture) override { pictures.Hold(picture); }
    const CPictureCache& Pictures() const { return pictures; }
    CPictureAhead& Ahead() override { return ahead; }

private:
    void Main();
    void CountPolls();

    CSceneWindow* window;
    CScene* scene;
    std::uint32_t* calibrationCount;
    bool calibrationMode;
    std::unique_ptr<CSceneMedia> media = std::make_unique<CSilentMedia>();
    DesktopPictures desktopPictures;
    CPictureCache pictures;
    CPictureAhead ahead;
    CWorkerThread worker;
};
