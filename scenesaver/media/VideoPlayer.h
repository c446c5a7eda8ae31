#pragma once

#include "media/MediaClip.h"
#include "platform/Event.h"

#include <memory>
#include <mutex>
#include <span>
#include <string>

class CVideoHost;

// The videos of a scene: each is written to a file of the private temporary
// folder (the decoder reads files), played in the saver window's media
// window or, when waited for, in a player window of its own, and its file is
// removed when it stops. Without a video host nothing plays.
class CVideoPlayer {
public:
    CVideoPlayer(Event& stopEvent, std::shared_ptr<CVideoHost> host);
    ~CVideoPlayer();
    CVideoPlayer(const CVideoPlayer&) = delete;
    CVideoPlayer& operator=(const CVideoPlayer&) = delete;

    bool Play(std::span<const std::uint8_t> bytes, const MediaPlay& play, bool mute);
    void Stop();
    // Ends a waited play too; for the stop that ends the scene.
    void StopBeforeExit();

private:
    void RemoveVideoFile();

    Event& stopEvent; // the scene thread's
    std::shared_ptr<CVideoHost> host;
    std::mutex videoFileMutex;
    std::string videoFile; // of the media window's video, removed at its stop
};
