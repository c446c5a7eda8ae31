#pragma once

#include "media/MediaClip.h"

// The sound and video players a scene drives. Plays that wait return when
// the medium has ended or the scene's stop event is set. Play says whether
// anything played: a medium that cannot play (no sound device, no player)
// returns false at once.
class CSceneMedia {
public:
    virtual ~CSceneMedia() = default;

    virtual bool Play(const MediaClip& clip, const MediaPlay& play) = 0;
    virtual void Stop(const MediaClip& clip) = 0;
    // Everything the scene may have started: wave sound, MP3, the media window.
    virtual void StopAll() = 0;
    // The first steps of stopping the scene thread, on the thread that stops
    // it and before the stop event is set: the music and the videos end, so
    // that no wait for them holds up the stop.
    virtual void StopBeforeExit() {}
};

// Plays nothing: for scenes played without a sound device or a window.
class CSilentMedia : public CSceneMedia {
public:
    bool Play(const MediaClip& /*clip*/, const MediaPlay& /*play*/) override { return false; }
    void Stop(const MediaClip& /*clip*/) override {}
    void StopAll() override {}
};
