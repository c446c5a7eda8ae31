/*
 * Plays the credits screen: run_credits swaps the menu music for the credits song, then rolls the
 * text from a credits.txt in the data directory or from the built-in object. The text is read in
 * pairs of lines, Swedish then English, and the line for the current language acts by its first
 * character: '-' and '1' set the heading, '-' also brings on one of two walking figures, and any
 * other character shows the rest of the line under the heading. The figures are the first two
 * entries of the shared actors array, animated by the state table and moved here. After the last
 * entry the screen waits up to final_wait ticks, or until a key is pressed or the window is
 * closed.
 */
#include "screens/credits.h"

#include "actors/actor_states.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/program_directory.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/waiting.h"
#include "core/zorbo_objects.h"
#include "playfield/playfield_state.h"
#include "sound/menu_music.h"
#include "sound/sound_layer.h"

#include <allegro.h>
#include <fstream>

namespace {
// Each entry stays on screen for this many frames.
constexpr int entry_frames = 120;
// Compared with frame_counter, which counts ticks since the last restart_frame, so this is a wait
// after the last entry's final frame.
constexpr int final_wait = 900;
constexpr std::size_t heading_limit = 79;
constexpr std::size_t max_credits_size = 1 << 20;

constexpr int walker_top = state_swimming_left_0;            // along the top
constexpr int walker_bottom = state_carrier_right_walking_0; // along the bottom
constexpr int walker_rest = state_carrier_right_resting;

// The key is only looked at, never read, so once pressed it stays pending and every later check
// sees it as well.
bool ending() {
    return keypressed() || close_requested();
}

// Drops the figure without notice when the actors array is full.
void add_figure(int x, int y, int state, int timer) {
    if (actor_count < max_actors) {
        actors[actor_count++] = Actor{x, y, timer, state, 0};
    }
}

// The state table alone animates the figures (the creatures' behaviours
// would turn them about); the credits move them a step whenever a figure's
// state moves on.
void move_figures(BITMAP* work) {
    // A figure takes a step only when update_actors moves its state on, so the states from before
    // the update are kept for comparison.
    int before[2] = {};
    for (int i = 0; i < actor_count && i < 2; ++i) {
        before[i] = actors[i].state;
    }
    update_actors(nullptr);
    for (int i = 0; i < actor_count && i < 2; ++i) {
        Actor& figure = actors[i];
        if (figure.state != before[i]) {
            if (figure.state >= state_swimming_left_0 && figure.state <= state_swimming_left_3) {
                figure.x -= 2;
            } else if (figure.state == state_carrier_right_walking_0 ||
                       figure.state == state_carrier_right_walking_1) {
                figure.x += 2;
                // The bottom figure starts at -20 and moves in steps of 2, so after 180 steps it
                // lands exactly on 340 and switches to resting.
                if (figure.x == 340) {
                    figure.state = walker_rest;
                    figure.timer = actor_states[walker_rest].duration;
                }
            }
        }
        // Every figure is drawn each frame, whether or not it moved.
        draw_rle_sprite(work, zorbo_object<RLE_SPRITE>(actor_states[figure.state].frame), figure.x,
                        figure.y);
    }
}

void show_entry(BITMAP* work, const std::string& heading, const std::string& entry) {
    // The text is drawn before the figures, so a figure passing through it covers it.
    for (int frame = 0; frame < entry_frames; ++frame) {
        textout_centre_ex(work, game_font, heading.c_str(), 320, 150, 254, -1);
        textout_centre_ex(work, game_font, entry.c_str(), 320, 230, 252, -1);
        // The wait stops early once ending() is true, so the remaining frames of the entry then
        // run without pausing.
        while (frame_counter.load() < frame_ticks && !ending()) {
            wait_a_moment();
        }
        restart_frame();
        move_figures(work);
        blit(work, surface, 0, 0, 0, 0, 640, 480);
        clear_bitmap(work);
    }
}
} // namespace

std::string load_credits_text() {
    std::ifstream file(data_path("credits.txt"), std::ios::binary);
    if (file) {
        // Far more than any credits need; a larger file is read that far.
        std::string content(max_credits_size, '\0');
        // gcount trims the string to the bytes actually read, so an empty file gives an empty text
        // rather than the built-in one.
        file.read(content.data(), static_cast<std::streamsize>(content.size()));
        content.resize(static_cast<std::size_t>(file.gcount()));
        return content;
    }
    // Used only when the file cannot be opened.
    const DATAFILE& builtin = zorbo_data[obj_credits];
    return std::string(static_cast<const char*>(builtin.dat),
                       static_cast<std::size_t>(builtin.size));
}

void roll_credits(const std::string& credits) {
    start_ticks(match_tick_milliseconds);
    restart_frame();
    BITMAP* work = create_bitmap(640, 480);
    clear_bitmap(work);
    // Emptying the actors array makes the figures added below indices 0 and 1, which are the only
    // ones move_figures handles.
    actor_count = 0;
    int headings = 0;
    std::string heading;
    // A key left over from the menu would otherwise end the roll at once.
    clear_keybuf();
    LineCutter lines(credits);
    while (!lines.at_end() && !ending()) {
        std::string swedish = lines.next_line();
        // The end marker is looked for only on the Swedish line of a pair.
        if (!swedish.empty() && swedish[0] == '&') {
            break;
        }
        // A last line without a partner gets an empty English line.
        std::string english = lines.at_end() ? std::string() : lines.next_line();
        const std::string& line = settings.language == language_swedish ? swedish : english;
        std::string rest = line.empty() ? std::string() : line.substr(1);
        // An empty line counts as a plain entry with no text, shown for the full entry time under
        // the current heading.
        char command = line.empty() ? ' ' : line[0];
        if (command == '-' || command == '1') {
            heading = rest.substr(0, heading_limit);
        }
        if (command == '-') {
            ++headings;
            // The first '-' heading sends a figure along the top from x 644, the second one along
            // the bottom from x -20; later headings add none.
            if (headings == 1) {
                add_figure(644, 60, walker_top, 5);
            } else if (headings == 2) {
                add_figure(-20, 440, walker_bottom, 4);
            }
        } else if (command != '1') {
            show_entry(work, heading, rest);
        }
    }
    while (!ending() && frame_counter.load() < final_wait) {
        wait_a_moment();
    }
    destroy_bitmap(work);
    stop_ticks();
}

void run_credits() {
    const DATAFILE& music = zorbo_data[obj_music_credits];
    // If the song fails to load it stays null, and the song_* calls here all return at once on
    // null.
    Song* song = song_load_memory(music.dat, music.size);
    song_set_master_volume(song, settings.music_volume);
    // The menu song is halted before the credits song starts and resumed after the credits song is
    // freed, so the two never sound together.
    stop_menu_music();
    song_play(song);
    roll_credits(load_credits_text());
    song_free(song);
    play_menu_music();
}
