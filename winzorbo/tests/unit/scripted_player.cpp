/*
 * Drives the game headless for tests. The constructor saves the settings and drawing surface, then
 * swaps in a blank 640x480 bitmap, a do-nothing keyboard driver and a wait hook; the destructor
 * puts them back. Each time the game waits, the static step hook advances the frame counter and
 * types at most one scripted scancode through the single active player. MarkedTexts swaps the text
 * table for marker strings while it lives, and count_colour counts matching pixels in a rectangle.
 */
#include "scripted_player.h"

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/waiting.h"
#include "playfield_fixture.h"

#include <allegro.h>
#include <gtest/gtest.h>

namespace {
// Enough of a keyboard driver for readkey() to read the buffer.
KEYBOARD_DRIVER scripted_keyboard = {};
// The wait hook is a plain function, so step reaches its player only through this pointer, which
// allows one ScriptedPlayer at a time.
ScriptedPlayer* active = nullptr;

// Ids whose text takes a number or a name.
bool takes_number(int id) {
    return (id >= 13 && id <= 16) || id == 21 || (id >= 23 && id <= 37) ||
           id == text_controls_player || (id >= text_player_keyboard && id <= text_player_hard) ||
           id == text_pad_unnamed;
}
bool takes_name(int id) {
    return (id >= 17 && id <= 19) || id == 38 || id == text_capture_current ||
           (id >= text_alone_style && id <= text_alone_playfields) || id == text_screen ||
           id == text_scaling;
}
} // namespace

ScriptedPlayer::ScriptedPlayer() {
    load_built_zorbo_data();
    previous_settings_ = settings;
    previous_surface_ = surface;
    own_surface_ = create_bitmap(640, 480);
    clear_bitmap(own_surface_);
    surface = own_surface_;
    keyboard_driver = &scripted_keyboard;
    clear_keybuf();
    key[KEY_ESC] = 0;
    forget_close_request();
    frame_counter = 0;
    active = this;
    // Installed last, so step can never run before active points at this player.
    replace_wait_step(step);
}

ScriptedPlayer::~ScriptedPlayer() {
    // Removed first, so no later wait can reach step once active is null.
    replace_wait_step(nullptr);
    active = nullptr;
    clear_keybuf();
    key[KEY_ESC] = 0;
    keyboard_driver = nullptr;
    forget_close_request();
    surface = previous_surface_;
    destroy_bitmap(own_surface_);
    settings = previous_settings_;
}

void ScriptedPlayer::type(std::initializer_list<int> scancodes) {
    for (int scancode : scancodes) {
        script_.push_back(scancode);
    }
}

void ScriptedPlayer::step() {
    ScriptedPlayer& player = *active;
    ++frame_counter;
    ++player.waits;
    if (key[KEY_ESC]) {
        key[KEY_ESC] = 0;
        return;
    }
    if (player.on_wait) {
        player.on_wait();
    }
    // Escape just pressed ends a match; keys wait for the next screen.
    if (key[KEY_ESC] || keypressed()) {
        return;
    }
    if (player.script_.empty()) {
        if (player.close_when_out) {
            player.ran_out = true;
            request_close();
        }
        return;
    }
    int scancode = player.script_.front();
    player.script_.pop_front();
    // Allegro keeps the scancode in the high byte of a buffered key, so readkey() sees this
    // scancode with an ASCII value of 0.
    simulate_keypress(scancode << 8);
}

MarkedTexts::MarkedTexts() : previous_(texts) {
    std::string table;
    for (int id = 0; id < text_id_count; ++id) {
        std::string argument = id == text_player_pad ? " %i %s"
                               : takes_number(id)    ? " %i"
                               : takes_name(id)      ? " %s"
                                                     : "";
        // Id 21, for example, gives the lines "S21 %i" and "E21 %i".
        table += "S" + std::to_string(id) + argument + "\n";
        table += "E" + std::to_string(id) + argument + "\n";
    }
    fill_text_table(texts, table);
}

MarkedTexts::~MarkedTexts() {
    texts = previous_;
}

// The rectangle covers x to x + w - 1 and y to y + h - 1; a zero or negative width or height
// counts nothing.
int count_colour(BITMAP* bitmap, int x, int y, int w, int h, int colour) {
    int count = 0;
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) {
            count += getpixel(bitmap, column, row) == colour;
        }
    }
    return count;
}
