#pragma once

#include "media/MP3Player.h"
#include "media/SceneMedia.h"
#include "media/VideoPlayer.h"
#include "media/WaveSound.h"

#include <atomic>
#include <functional>
#include <memory>

class CVideoHost;

// The players of a scene: wave sounds, MP3 music and videos, and the rules
// between them (a wave sound or a video ends the music, music ends a wave
// sound, a muted saver plays no sound). Videos need the saver window's video
// host; without one they do not play.
class CScenePlayers : public CSceneMedia {
public:
    // The stop event is the scene thread's; muted is asked at every play.
    CScenePlayers(Event& stopEvent, std::function<bool()> muted,
                  std::shared_ptr<CVideoHost> videoHost);
    ~CScenePlayers() override;

    bool Play(const MediaClip& clip, const MediaPlay& play) override;
    void Stop(const MediaClip& clip) override;
    void StopAll() override;
    void StopBeforeExit() override;

private:
    bool PlayWave(const MediaClip& clip, const MediaPlay& play);
    bool PlayMp3(const MediaClip& clip, const MediaPlay& play);
    bool PlayVideo(const MediaClip& clip, const MediaPlay& play);

    Event& stopEvent;
    std::function<bool()> muted;
    CMP3Player mp3;
    CWaveSound wave;
    CVideoPlayer video;
    // Set by the stop that ends the thread: nothing new starts after it.
    std::atomic<bool> exiting = false;
};
