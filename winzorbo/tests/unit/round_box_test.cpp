/*
 * Tests which inputs dismiss the round box and the pause box. A ScriptedPlayer's on_wait hook runs
 * at each wait inside a box: it presses an input on wait 3, lets it go on wait 6, and closes the
 * window itself if the box is still open after 200 waits. Keys are driven through Allegro's key
 * array and pad buttons through joy[0]. The helpers report whether the box went away on its own.
 */
#include "core/control_bits.h"
#include "core/game_state.h"
#include "core/program_directory.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/waiting.h"
#include "match/message_box.h"
#include "pads/pad_hold.h"
#include "scripted_player.h"

#include <allegro.h>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Counted in calls to on_wait made while the box is waiting.
constexpr long press_at = 3;
constexpr long release_at = 6;
constexpr long give_up_after = 200;

// Shows a box and holds an input (hold(true)) from one wait to another;
// true when the box went away by itself, false when the test had to close
// the window.
bool box_goes_away_holding(void (*show)(), const std::function<void(bool)>& hold) {
    ScriptedPlayer player;
    player.close_when_out = false;
    // Fills the global settings with the default controls, so the fire keys each test reads from
    // its own Settings copy are the ones the box checks.
    default_controls(settings);
    bool closed_by_test = false;
    player.on_wait = [&] {
        if (player.waits == press_at) {
            hold(true);
        } else if (player.waits == release_at) {
            hold(false);
        } else if (player.waits >= give_up_after && !close_requested()) {
            closed_by_test = true;
            request_close();
        }
    };
    show();
    // Releases the input even when the box returned before wait 6.
    hold(false);
    return !closed_by_test;
}

bool box_goes_away(void (*show)(), int scancode) {
    return box_goes_away_holding(show, [scancode](bool down) { key[scancode] = down ? 1 : 0; });
}

// A button of a pad (Allegro's joy[0]) in place of a key.
bool box_goes_away_by_pad(void (*show)(), int button) {
    // joy[0] is saved and restored and num_joysticks is set back to 0, so no fake pad is left for
    // later tests.
    JOYSTICK_INFO saved = joy[0];
    num_joysticks = 1;
    joy[0].num_buttons = 11;
    bool gone = box_goes_away_holding(
        show, [button](bool down) { joy[0].button[button].b = down ? 1 : 0; });
    num_joysticks = 0;
    joy[0] = saved;
    return gone;
}

void show_round_box() {
    round_box(text(text_round_won).c_str(), "-->", text(text_round_go_on).c_str());
}

void show_pause_box() {
    message_box(text(text_paused).c_str(), nullptr);
}

TEST(RoundBox, SpaceEnterAndEitherPlayersFireGoOnOtherControlsDoNot) {
    Settings keys;
    default_controls(keys);
    struct Case {
        const char* name;
        int scancode;
        bool goes_on;
    };
    const Case cases[] = {
        {"Space", KEY_SPACE, true},
        {"Enter", KEY_ENTER, true},
        {"player 1 fire", keys.controls[action_fire][0], true},
        {"player 2 fire", keys.controls[action_fire][1], true},
        {"player 1 thrust", keys.controls[action_gas][0], false},
        {"player 2 left", keys.controls[action_left][1], false},
        {"Escape", KEY_ESC, false},
    };
    for (const Case& c : cases) {
        // Each key is pressed and released in turn; only the first four are expected to dismiss
        // the box.
        EXPECT_EQ(box_goes_away(show_round_box, c.scancode), c.goes_on) << c.name;
    }
    // The pause box keeps to Space and Enter: fire is pressed in play.
    EXPECT_FALSE(box_goes_away(show_pause_box, keys.controls[action_fire][0]));
    // In the pause box, Space does dismiss it.
    EXPECT_TRUE(box_goes_away(show_pause_box, KEY_SPACE));
}

TEST(RoundBox, APadsAOrStartGoesOnInTheRoundBoxAndThePause) {
    struct Case {
        const char* name;
        int button;
        bool goes_on;
    } cases[] = {
        {"A", pad_button_a, true},
        {"Start", pad_button_start, true},
        {"B", pad_button_b, false},
        {"Back", pad_button_back, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box_goes_away_by_pad(show_round_box, c.button), c.goes_on) << c.name;
        // Each pad button must behave the same way in both boxes.
        EXPECT_EQ(box_goes_away_by_pad(show_pause_box, c.button), c.goes_on) << c.name;
    }
}

// Fire is already down when the box opens and is released on wait 3. That release alone must not
// dismiss the box, so the test itself has to close the window.
TEST(RoundBox, FireStillHeldFromPlayDoesNotGoOnWhenLetGo) {
    Settings keys;
    default_controls(keys);
    int fire = keys.controls[action_fire][0];
    key[fire] = 1; // the winner was shooting as the round ended
    ScriptedPlayer player;
    player.close_when_out = false;
    default_controls(settings);
    bool closed_by_test = false;
    player.on_wait = [&] {
        if (player.waits == 3) {
            key[fire] = 0;
        } else if (player.waits >= give_up_after && !close_requested()) {
            closed_by_test = true;
            request_close();
        }
    };
    show_round_box();
    EXPECT_TRUE(closed_by_test);
    key[fire] = 0;
}

TEST(RoundBox, ThirdLineSaysHowToGoOnInBothLanguages) {
    ScriptedPlayer player;
    player.close_when_out = false;
    TextTable previous = texts;
    set_program_directory(WINZORBO_BUILT_DATA);
    // Loads the real text table from the built data. The previous table is restored at the end.
    load_texts();
    for (int language : {language_swedish, language_english}) {
        settings.language = language;
        const std::string& hint = text(text_round_go_on);
        EXPECT_NE(hint.find("Enter"), std::string::npos) << hint;
        int lines_drawn = 0;
        player.on_wait = [&] {
            // The three lines' rows, each in the boxes' white.
            lines_drawn = 0;
            for (int y : {180, 200, 220}) {
                // A row counts as drawn when a 640×16 strip at y 180, 200 or 220 holds more than
                // 20 pixels of colour 254.
                lines_drawn += count_colour(surface, 0, y, 640, 16, 254) > 20;
            }
            // Toggling Space on each wait gives a press followed by a release, which dismisses the
            // box after the lines have been counted.
            key[KEY_SPACE] = !key[KEY_SPACE];
        };
        clear_bitmap(surface);
        show_round_box();
        EXPECT_EQ(lines_drawn, 3);
    }
    key[KEY_SPACE] = 0;
    texts = previous;
}
} // namespace
