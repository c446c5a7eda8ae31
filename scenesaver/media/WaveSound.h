#pragma once

#include "platform/Event.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

class CWaveDevice;

// Wave sounds played from memory, one at a time. A new sound replaces the
// playing one; bytes that are not a wave sound the check accepts never reach
// the device.
class CWaveSound {
public:
    CWaveSound();
    ~CWaveSound();
    CWaveSound(const CWaveSound&) = delete;
    CWaveSound& operator=(const CWaveSound&) = delete;

    // With wait it returns when the sound has ended or the stop event (may
    // be null) is set; a looping sound plays until stopped. False when
    // nothing plays: not a wave sound, or no device for it.
    bool Play(const std::uint8_t* data, std::size_t size, bool wait, bool loop, Event* stop);
    // The sound with no data: whatever plays stops.
    void Stop();
    bool IsPlaying();

private:
    void StopLocked();

    std::mutex playMutex;
    std::shared_ptr<CWaveDevice> playing;
};
