/*
 * Plays one checked wave sound at a time: Play stops the previous sound under the mutex, starts
 * the new one and keeps it, then waits outside the lock so that Stop, called from another thread,
 * can take the mutex and end it.
 */
#include "media/WaveSound.h"

#include "media/WaveCheck.h"
#include "platform/WaveDevice.h"

CWaveSound::CWaveSound() = default;

CWaveSound::~CWaveSound() {
    Stop();
}

bool CWaveSound::Play(const std::uint8_t* data, std::size_t size, bool wait, bool loop,
                      Event* stop) {
    std::shared_ptr<CWaveDevice> sound;
    {
        std::lock_guard lock(playMutex);
        StopLocked();
        if (!CheckWaveBytes(data, size)) {
            return false;
        }
        // A waited sound plays once: a loop would never let the wait end.
        sound = CWaveDevice::Start(data, size, loop && !wait);
        if (!sound) {
            return false;
        }
        playing = sound;
    }
    if (wait) {
        Event neverSet;
        // A null stop is replaced by a local event that nobody sets, so then only the sound's end
        // releases the wait.
        Event::waitAny({&sound->Ended(), stop != nullptr ? stop : &neverSet});
    }
    return true;
}

void CWaveSound::Stop() {
    std::lock_guard lock(playMutex);
    StopLocked();
}

void CWaveSound::StopLocked() {
    if (playing) {
        // Ends a waiting Play of the sound too.
        playing->End();
        playing.reset();
    }
}

bool CWaveSound::IsPlaying() {
    std::lock_guard lock(playMutex);
    return playing != nullptr && !playing->Ended().isSet();
}
