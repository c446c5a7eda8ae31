/*
 * Builds the controls menu and captures new controls. For each action of the chosen player, or of
 * both, a box shows the prompt and the current control, and the first new key, modifier or
 * joystick input becomes the stored code in settings.controls; Escape or a close keeps the old
 * code. Keyboard controls are scancodes. Joystick j's inputs are 1000*(j+1) plus the button
 * number, or plus 100 + 10*stick + axis for the d1 direction, or plus 200 + 10*stick + axis for
 * d2. Pads are set to PadUse::none during capture and back to menus afterwards.
 */
#include "menus/control_capture.h"

#include "core/control_code.h"
#include "core/game_state.h"
#include "core/pad_keys.h"
#include "core/settings.h"
#include "core/text_format.h"
#include "core/text_table.h"
#include "core/waiting.h"
#include "match/message_box.h"

#include <algorithm>
#include <allegro.h>
#include <iterator>
#include <vector>

Menu controls_menu;

namespace {
// The buffer size passed to format_text for prompts and the current-control line.
constexpr std::size_t prompt_buffer = 80;
// The third menu item means both players.
constexpr int item_both_players = 2;
// readkey() never reports these alone: they are watched in key[].
constexpr int modifier_keys[] = {KEY_LSHIFT,   KEY_RSHIFT, KEY_LCONTROL,
                                 KEY_RCONTROL, KEY_ALT,    KEY_ALTGR};
// Indexed by action: left, right, thrust, fire.
constexpr TextId prompt_for[control_action_count] = {text_key_left, text_key_right, text_key_thrust,
                                                     text_key_fire};

struct JoystickInput {
    // code -1 means no input.
    int code = -1;
    const char* name = nullptr;
};

bool input_held(int j, int code) {
    // Decodes a joystick code: 1003 (j 0) is button 3; 2213 (j 1) gives input 213, so stick 1,
    // axis 3, direction d2. The encoding holds at most 100 buttons, 10 sticks and 10 axes.
    int input = code - 1000 * (j + 1);
    const JOYSTICK_INFO& info = joy[j];
    if (input < 100) {
        return info.button[input].b != 0;
    }
    const JOYSTICK_AXIS_INFO& axis = info.stick[(input % 100) / 10].axis[input % 10];
    return (input < 200 ? axis.d1 : axis.d2) != 0;
}

// Every held button and pushed stick direction, joystick by joystick.
std::vector<JoystickInput> held_joystick_inputs() {
    std::vector<JoystickInput> held;
    // A failed poll or no joystick gives an empty list.
    if (poll_joystick() != 0 || num_joysticks <= 0) {
        return held;
    }
    // Each bound also respects Allegro's maximum counts, so the arrays are never indexed beyond
    // them.
    for (int j = 0; j < num_joysticks && j < MAX_JOYSTICKS; ++j) {
        const JOYSTICK_INFO& info = joy[j];
        int base = 1000 * (j + 1);
        for (int b = 0; b < info.num_buttons && b < MAX_JOYSTICK_BUTTONS; ++b) {
            if (info.button[b].b) {
                held.push_back({base + b, info.button[b].name});
            }
        }
        for (int s = 0; s < info.num_sticks && s < MAX_JOYSTICK_STICKS; ++s) {
            for (int a = 0; a < info.stick[s].num_axis && a < MAX_JOYSTICK_AXIS; ++a) {
                const JOYSTICK_AXIS_INFO& axis = info.stick[s].axis[a];
                if (axis.d1) {
                    held.push_back({base + 100 + 10 * s + a, axis.name});
                }
                if (axis.d2) {
                    held.push_back({base + 200 + 10 * s + a, axis.name});
                }
            }
        }
    }
    return held;
}

std::vector<int> held_codes() {
    std::vector<int> codes;
    for (const JoystickInput& input : held_joystick_inputs()) {
        codes.push_back(input.code);
    }
    return codes;
}

// The first button or stick direction pressed since the prompt appeared.
// One held from before (the A that chose the menu item, a trigger resting
// pushed) counts once let go and pressed again.
JoystickInput newly_pressed_joystick_input(std::vector<int>& held_before) {
    // Codes no longer held are dropped from held_before, so they count again once re-pressed. The
    // first held code not in the list wins, in the order joysticks, buttons, then axes.
    std::vector<JoystickInput> held = held_joystick_inputs();
    std::erase_if(held_before, [&](int code) {
        return std::none_of(held.begin(), held.end(),
                            [code](const JoystickInput& input) { return input.code == code; });
    });
    for (const JoystickInput& input : held) {
        if (std::find(held_before.begin(), held_before.end(), input.code) == held_before.end()) {
            return input;
        }
    }
    return {};
}

void wait_for_release(const JoystickInput& input) {
    // Recovers the joystick from the code: 2213 gives joystick 1. A failed poll also ends the
    // wait.
    int j = input.code / 1000 - 1;
    while (poll_joystick() == 0 && input_held(j, input.code) && !close_requested()) {
        wait_a_moment();
    }
}

using ModifiersHeld = bool[std::size(modifier_keys)];

void note_held_modifiers(ModifiersHeld& held) {
    for (std::size_t i = 0; i < std::size(modifier_keys); ++i) {
        // Records what is held now and discards latched presses, so only presses after the prompt
        // count.
        held[i] = key[modifier_keys[i]] != 0;
        forget_key_press(modifier_keys[i]);
    }
}

// The first modifier pressed since the prompt appeared, however briefly;
// -1 for none. One still held from before (the previous control, say)
// counts once let go and pressed again.
int newly_pressed_modifier(ModifiersHeld& held_before) {
    // Modifiers are checked in the array's order, so left shift wins when several are pressed in
    // one poll. held_before is updated for those checked before a return, so a released key counts
    // again when pressed.
    for (std::size_t i = 0; i < std::size(modifier_keys); ++i) {
        bool down = key[modifier_keys[i]] != 0;
        if (take_key_press(modifier_keys[i]) || (down && !held_before[i])) {
            return modifier_keys[i];
        }
        held_before[i] = down;
    }
    return -1;
}

void wait_for_key_release(int scancode) {
    while (key[scancode] && !close_requested()) {
        wait_a_moment();
    }
}

void capture_controls(int index) {
    // Item 2 maps to player 0 (both), and items 0 and 1 map to players 1 and 2. The menu is
    // rebuilt so its notes show the new keys.
    capture_controls_of(index == item_both_players ? 0 : index + 1);
    build_controls_menu();
}

} // namespace

void build_controls_menu() {
    Menu& menu = controls_menu;
    menu.title = text(text_controls);
    // count restarts at 0 so a rebuild replaces the items instead of appending them: two players,
    // both, back.
    menu.count = 0;
    for (int player = 1; player <= 2; ++player) {
        MenuItem& item = menu.items[menu.count++];
        item.action = capture_controls;
        set_item_text(item, format_text(text(text_controls_player), player, prompt_buffer));
        item.note = player_keys_line(player);
    }
    MenuItem& both = menu.items[menu.count++];
    both.action = capture_controls;
    set_item_text(both, text(text_controls_both));
    both.note.clear();
    MenuItem& back = menu.items[menu.count++];
    back.action = go_back;
    set_item_text(back, text(text_back));
    back.note.clear();
}

int capture_control(const std::string& prompt, int player, int old_code) {
    BITMAP* saved = create_bitmap(640, 480);
    blit(surface, saved, 0, 0, 0, 0, 640, 480);
    const std::string& heading = text(text_controls);
    int w =
        std::max(text_length(game_font, heading.c_str()), text_length(game_font, prompt.c_str()));
    // Colour 230 for player 1, 224 otherwise; the box spans y 160 to 260, with lines at 180, 200
    // and 230.
    int colour = player == 1 ? 230 : 224;
    std::string current =
        format_text(text(text_capture_current), control_name(old_code), prompt_buffer);
    w = std::max(w, text_length(game_font, current.c_str()));
    rectfill(surface, 321 - (w / 2 + 20), 160, w / 2 + 339, 260, colour);
    rect(surface, 321 - (w / 2 + 20), 160, w / 2 + 339, 260, 254);
    shadowed_text(heading.c_str(), 320, 180);
    shadowed_text(prompt.c_str(), 320, 200);
    shadowed_text(current.c_str(), 320, 230);
    // Keys queued before the prompt are dropped, so only presses after it are read.
    clear_keybuf();
    ModifiersHeld modifiers_held;
    note_held_modifiers(modifiers_held);
    std::vector<int> joystick_held = held_codes();
    int code = old_code;
    // Each pass checks, in order: the key queue, a close request, a modifier, a joystick input,
    // then waits a moment.
    for (;;) {
        if (keypressed()) {
            // readkey puts the scancode in the high byte. Escape keeps old_code, so Escape can
            // never be captured; a scancode of 0 is skipped without waiting.
            int scancode = readkey() >> 8;
            if (scancode == KEY_ESC) {
                break;
            }
            if (scancode != 0) {
                code = scancode;
                break;
            }
            continue;
        }
        if (close_requested()) {
            break;
        }
        if (int modifier = newly_pressed_modifier(modifiers_held); modifier >= 0) {
            // Returns only after the modifier is up, so the next prompt opens with it released.
            wait_for_key_release(modifier);
            code = modifier;
            break;
        }
        JoystickInput input = newly_pressed_joystick_input(joystick_held);
        if (input.code >= 0) {
            // The input's name is drawn at y 270, below the box, until the input is released.
            shadowed_text(input.name ? input.name : "", 320, 270);
            wait_for_release(input);
            code = input.code;
            break;
        }
        wait_a_moment();
    }
    blit(saved, surface, 0, 0, 0, 0, 640, 480);
    destroy_bitmap(saved);
    return code;
}

void capture_controls_of(int player) {
    // Every button and stick direction answers the prompts as itself, not
    // as the menu key it stands for.
    use_pads_for(PadUse::none);
    // Player 0 runs players 1 and 2 in turn. A close request stops before the next player; the
    // current player's remaining prompts still run, each ending at its close check with the old
    // code unless a key came first.
    int first = player == 0 ? 1 : player;
    int last = player == 0 ? 2 : player;
    for (int p = first; p <= last && !close_requested(); ++p) {
        for (int action = 0; action < control_action_count; ++action) {
            std::string prompt = format_text(text(prompt_for[action]), p, prompt_buffer);
            // A reference, so the captured code is written straight into settings at index p - 1.
            int& control = settings.controls[action][p - 1];
            control = capture_control(prompt, p, control);
        }
    }
    use_pads_for(PadUse::menus);
}
