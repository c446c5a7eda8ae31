#include "match/play_playfield.h"

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/pad_keys.h"
#include "core/pilot_level.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/waiting.h"
#include "match/map_view.h"
#include "match/match_flow.h"
#include "match/match_state.h"
#include "match/message_box.h"
#include "pilot/pilot.h"
#include "playfield/playfield_loader.h"
#include "playfield/playfield_state.h"
#include "playfield/rocket.h"
#include "sound/sound_layer.h"
#include "view/start_banner.h"
#include "view/view_layout.h"

#include <allegro.h>
#include <cstdio>
#include <initializer_list>

namespace {
Song* start_playfield_song() {
    // Only a binary object can hold a module; anything else in its place
    // gives a silent match.
    if (!playfield_data || playfield_data[0].type != DAT_DATA) {
        return nullptr;
    }
    Song* song = song_load_memory(playfield_data[0].dat, playfield_data[0].size);
    if (song) {
        song_set_master_volume(song, settings.music_volume);
        song_play(song);
    }
    return song;
}

void pause_match(Song* song) {
    song_set_paused(song, 1);
    message_box(text(text_paused).c_str(), nullptr);
    song_set_paused(song, 0);
    // P pressed again in the pause is no new pause.
    forget_key_press(KEY_P);
}

// F9, left out of the help: the computer pilots' plans drawn over the
// playfield, for tuning; again to hide them.
void watch_debug_key() {
    static bool was_down = false;
    bool down = key[KEY_F9];
    if (down && !was_down) {
        pilot_debug_view = !pilot_debug_view;
    }
    was_down = down;
}
} // namespace

void handle_match_keys(Song* song, MapView& map) {
    // A tap shorter than a frame still counts.
    if (key[KEY_F1] || take_key_press(KEY_F1)) {
        open_map_view(map);
    } else if (key[KEY_F8]) {
        save_screenshot();
    } else if (key[KEY_P] || take_key_press(KEY_P)) {
        pause_match(song);
    }
}

bool save_screenshot() {
    for (int i = 0; i < 100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "dump%02i.pcx", i);
        if (!exists(name)) {
            PALETTE palette;
            get_palette(palette);
            return save_bitmap(name, surface, palette) == 0;
        }
    }
    return false;
}

void play_playfield(int totals[2], int target) {
    choose_match_pilots(settings.pilots);
    view_layout = view_layout_for(lone_player());
    begin_match(totals, target);
    Song* song = start_playfield_song();
    start_ticks(match_tick_milliseconds);
    MapView map;
    bool aborted = false;
    int frames_played = 0;
    // The rockets read the pads themselves; a pad only pauses and ends.
    use_pads_for(PadUse::match);
    // Only a press during the match counts.
    for (int scancode : {KEY_ESC, KEY_F1, KEY_P}) {
        forget_key_press(scancode);
    }
    while (prepare_frame()) {
        restart_frame();
        if (map.open) {
            map_view_frame(map);
            wait_for_ticks(map_view_frame_ticks);
            continue;
        }
        if (key[KEY_ESC] || take_key_press(KEY_ESC) || close_requested()) {
            aborted = true;
            break;
        }
        handle_match_keys(song, map);
        watch_debug_key();
        if (map.open) {
            continue;
        }
        int you = lone_player();
        if (you >= 0 && frames_played == start_banner_frames) {
            erase_start_banner(you);
        }
        run_frame_body();
        if (you >= 0 && frames_played < start_banner_frames) {
            draw_start_banner(you);
        }
        ++frames_played;
        wait_for_ticks(frame_ticks);
    }
    // Nothing after the match needs the 3 ms tick; the next screen sets its
    // own rate.
    stop_ticks();
    if (!aborted) {
        clear_bitmap(surface);
    }
    song_stop(song);
    song_free(song);
    while (key[KEY_ESC] && !close_requested()) {
        wait_a_moment();
    }
    use_pads_for(PadUse::menus);
    release_playfield();
    view_layout = split_view_layout;
    totals[0] += rockets[0].score;
    totals[1] += rockets[1].score;
}
