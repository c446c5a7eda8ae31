/*
 * Holds the single menu song: start_menu_music loads and plays it, play_menu_music starts the same
 * song again from its beginning, stop_menu_music halts it, and free_menu_music releases it and
 * clears the pointer.
 */
#include "sound/menu_music.h"

#include "core/game_state.h"
#include "core/settings.h"
#include "core/zorbo_objects.h"
#include "sound/sound_layer.h"

#include <allegro.h>

Song* menu_song = nullptr;

void start_menu_music() {
    const DATAFILE& music = zorbo_data[obj_music_menu];
    menu_song = song_load_memory(music.dat, music.size);
    song_set_master_volume(menu_song, settings.music_volume);
    song_play(menu_song);
}

void play_menu_music() {
    song_play(menu_song);
}

void stop_menu_music() {
    song_stop(menu_song);
}

void free_menu_music() {
    song_free(menu_song);
    menu_song = nullptr;
}
