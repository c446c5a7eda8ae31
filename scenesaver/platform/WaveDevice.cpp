/*
 * Plays one WAVE sound held in memory on an SDL audio device of its own. Start decodes the bytes
 * with SDL's loader into a sample buffer the object owns, opens a device in the decoded format
 * with Feed as its callback, and unpauses it. On SDL's audio thread, FeedStream copies from the
 * current position, wrapping to the start when looping, pads the rest with the format's silence
 * byte and sets the ended event.
 */
#include "platform/WaveDevice.h"

#include "platform/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

std::unique_ptr<CWaveDevice> CWaveDevice::Start(const std::uint8_t* data, std::size_t size,
                                                bool loop) {
    // SDL_RWFromConstMem takes an int size, so larger blocks are refused before the cast below.
    if (size > 0x7FFFFFFF || !StartSdlAudio()) {
        return nullptr;
    }
    std::unique_ptr<CWaveDevice> sound(new CWaveDevice());
    SDL_RWops* bytes = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_AudioSpec format{};
    if (bytes == nullptr ||
        SDL_LoadWAV_RW(bytes, 1, &format, &sound->samples, &sound->length) == nullptr) {
        return nullptr;
    }
    sound->loop = loop;
    sound->silence = format.silence;
    format.callback = &CWaveDevice::Feed;
    format.userdata = sound.get();
    format.samples = 1024;
    SDL_AudioSpec have{};
    // No changes are allowed, so SDL converts for the hardware and the callback is always fed the
    // decoded format.
    sound->device = SDL_OpenAudioDevice(nullptr, 0, &format, &have, 0);
    if (sound->device == 0) {
        return nullptr;
    }
    SDL_PauseAudioDevice(sound->device, 0);
    return sound;
}

CWaveDevice::~CWaveDevice() {
    if (device != 0) {
        SDL_CloseAudioDevice(device);
    }
    SDL_FreeWAV(samples);
}

void CWaveDevice::Feed(void* self, std::uint8_t* stream, int size) {
    static_cast<CWaveDevice*>(self)->FeedStream(stream,
                                                static_cast<std::uint32_t>(std::max(size, 0)));
}

void CWaveDevice::FeedStream(std::uint8_t* stream, std::uint32_t size) {
    std::uint32_t filled = 0;
    while (filled < size && length > 0) {
        if (position == length) {
            if (!loop) {
                break;
            }
            position = 0;
        }
        // Example: with length 3000, position 2500 and size 1024, this copies 500 bytes, wraps if
        // looping, then copies 524.
        const std::uint32_t count = std::min(size - filled, length - position);
        std::memcpy(stream + filled, samples + position, count);
        filled += count;
        position += count;
    }
    // An empty sound or a finished one-shot leaves filled at 0, so the whole period is silence.
    std::memset(stream + filled, silence, size - filled);
    // Ended once a whole period of silence follows the last sample, so that
    // a sound waited for is heard to its end before the next starts.
    if (!loop && position == length && filled == 0) {
        ended.set();
    }
}
