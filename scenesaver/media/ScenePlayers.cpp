/*
 * Sends each clip by its type to the wave, MP3 or video player and keeps the rules between them: a
 * wave sound or a video stops the music first, music stops a wave sound, and muted is asked on
 * every play. Play refuses anything once StopBeforeExit has set exiting or the stop event is set,
 * and a play that was running when exiting was set waits on the stop event before it returns.
 */
#include "media/ScenePlayers.h"

CScenePlayers::CScenePlayers(Event& stopEvent, std::function<bool()> muted,
                             std::shared_ptr<CVideoHost> videoHost)
    : stopEvent(stopEvent), muted(std::move(muted)), mp3(&stopEvent),
      video(stopEvent, std::move(videoHost)) {}

CScenePlayers::~CScenePlayers() {
    StopAll();
}

bool CScenePlayers::Play(const MediaClip& clip, const MediaPlay& play) {
    // Checked before the dispatch, so a play that comes after the stop has begun starts no player
    // at all.
    if (exiting || stopEvent.isSet()) {
        return false;
    }
    bool played = false;
    switch (clip.type) {
    case mediaWave:
        played = PlayWave(clip, play);
        break;
    case mediaVideo:
        played = PlayVideo(clip, play);
        break;
    case mediaMp3:
    case mediaMp3AsRecorded:
        played = PlayMp3(clip, play);
        break;
    default:
        break;
    }
    if (exiting) {
        // The stop ended this play before it sets the stop event; no further
        // item may run in between.
        stopEvent.wait();
    }
    return played;
}

bool CScenePlayers::PlayWave(const MediaClip& clip, const MediaPlay& play) {
    // The music ends even when muted, so a muted wave sound still silences the MP3 under it.
    mp3.Stop();
    if (muted()) {
        return false;
    }
    wave.Stop();
    return wave.Play(clip.bytes.data(), clip.bytes.size(), play.wait, play.loop, &stopEvent);
}

bool CScenePlayers::PlayMp3(const MediaClip& clip, const MediaPlay& play) {
    if (muted()) {
        return false;
    }
    wave.Stop();
    return mp3.Play(clip.bytes.data(), clip.bytes.size(), play.wait, play.loop,
                    clip.type == mediaMp3AsRecorded ? MP3Output::AsRecorded : MP3Output::Classic);
}

bool CScenePlayers::PlayVideo(const MediaClip& clip, const MediaPlay& play) {
    // A video plays even when muted; the flag only silences its sound.
    mp3.Stop();
    return video.Play(clip.bytes, play, muted());
}

void CScenePlayers::Stop(const MediaClip& clip) {
    switch (clip.type) {
    case mediaWave:
        wave.Stop();
        break;
    case mediaVideo:
        video.Stop();
        break;
    case mediaMp3:
    case mediaMp3AsRecorded:
        mp3.Stop();
        break;
    default:
        break;
    }
}

void CScenePlayers::StopAll() {
    wave.Stop();
    mp3.Stop();
    video.Stop();
}

void CScenePlayers::StopBeforeExit() {
    exiting = true;
    mp3.Stop();
    video.StopBeforeExit();
}
