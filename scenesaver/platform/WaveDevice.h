#pragma once

#include "platform/Event.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// One wave sound decoded by SDL's own WAVE loader from memory and played on
// an audio device of its own (the MP3 player has the other). The device
// closes before the samples are freed, so the callback never reads freed
// memory.
class CWaveDevice {
public:
    // Starts the sound; null when SDL cannot load it or no device opens.
    // A looping sound plays until it is ended.
    static std::unique_ptr<CWaveDevice> Start(const std::uint8_t* data, std::size_t size,
                                              bool loop);
    ~CWaveDevice();
    CWaveDevice(const CWaveDevice&) = delete;
    CWaveDevice& operator=(const CWaveDevice&) = delete;

    // Set once the sound has been heard to its end, or by End.
    Event& Ended() { return ended; }
    void End() { ended.set(); }

private:
    CWaveDevice() = default;
    static void Feed(void* self, std::uint8_t* stream, int size);
    void FeedStream(std::uint8_t* stream, std::uint32_t size);

    std::uint32_t device = 0;
    std::uint8_t* samples = nullptr;
    std::uint32_t length = 0;
    std::uint32_t position = 0;
    std::uint8_t silence = 0;
    bool loop = false;
    Event ended;
};
