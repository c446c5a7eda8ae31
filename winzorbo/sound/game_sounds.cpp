/*
 * Loads the seven event samples from consecutive data objects starting at obj_sound, gives each
 * one the default volume and priority for its role, and plays them by role through the sound
 * layer. While the mute flag is set, play_game_sound plays nothing and returns -1.
 * stop_game_sounds closes the sound layer and resets every stored handle to -1.
 */
#include "sound/game_sounds.h"

#include "core/game_state.h"
#include "core/zorbo_objects.h"
#include "sound/sound_layer.h"

#include <allegro.h>

namespace {
struct SampleDefaults {
    int volume;
    int priority;
};

// Indexed by SoundRole; the -1 passed for frequency and pan leaves those unchanged.
constexpr SampleDefaults defaults[sound_role_count] = {
    {180, 200}, {180, 200}, {200, 100}, {140, 150}, {90, 200}, {255, 150}, {180, 150},
};

int sample_handles[sound_role_count] = {-1, -1, -1, -1, -1, -1, -1};
} // namespace

void start_game_sounds(int effect_volume) {
    sound_init(sound_mixing_rate, 64, 0);
    for (int role = 0; role < sound_role_count; ++role) {
        const DATAFILE& object = zorbo_data[obj_sound + role];
        // A sample that fails to load keeps the handle -1, and the sound layer then ignores it
        // when defaults are set and when it is played.
        sample_handles[role] = sound_sample_load(sound_free, object.dat, object.size);
    }
    for (int role = 0; role < sound_role_count; ++role) {
        sound_sample_set_defaults(sample_handles[role], -1, defaults[role].volume, -1,
                                  defaults[role].priority);
    }
    sound_set_sfx_master_volume(effect_volume);
}

void stop_game_sounds() {
    sound_close();
    for (int& handle : sample_handles) {
        handle = -1;
    }
}

namespace {
bool muted = false;
}

void mute_game_sounds(bool mute) {
    muted = mute;
}

int play_game_sound(SoundRole role, int pan) {
    if (muted) {
        return -1;
    }
    int channel = sound_play(sound_free, sample_handles[role]);
    if (pan != not_panned) {
        // When the sound fails to start the channel is -1, and panning it does nothing.
        sound_set_pan(channel, pan);
    }
    return channel;
}
