/*
 * Tests for gamepad input: reading an Allegro joystick into a PadHold, turning held inputs into
 * single key presses with arrow-key repeat for menus and the match, and stepping a player through
 * keyboard, pads and computer pilots in the settings. Each PadNavigation remembers what was held
 * at its last step, so a press is reported only on the change from released to held, and only in
 * the use it began in. Controls given to a pad are stored as numbers in that pad's own range: the
 * first pad's in the 1000s, the second pad's in the 2000s.
 */
#include "core/player_pads.h"
#include "core/settings.h"
#include "pads/pad_hold.h"
#include "pads/pad_navigation.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Sets the one input named by the member pointer, leaving all others false.
PadHold holding(bool PadHold::*input) {
    PadHold hold;
    hold.*input = true;
    return hold;
}

TEST(PadNavigation, EachPressIsOneKeyAsTheMenusAndTheMatchNeedIt) {
    struct Case {
        const char* name;
        bool PadHold::*input;
        PadUse use;
        std::vector<int> keys;
    } cases[] = {
        {"up in a menu", &PadHold::up, PadUse::menus, {KEY_UP}},
        {"down in a menu", &PadHold::down, PadUse::menus, {KEY_DOWN}},
        {"left in a menu", &PadHold::left, PadUse::menus, {KEY_LEFT}},
        {"right in a menu", &PadHold::right, PadUse::menus, {KEY_RIGHT}},
        {"A in a menu", &PadHold::a, PadUse::menus, {KEY_ENTER}},
        {"Start in a menu", &PadHold::start, PadUse::menus, {KEY_ENTER}},
        {"B in a menu", &PadHold::b, PadUse::menus, {KEY_ESC}},
        {"Back in a menu", &PadHold::back, PadUse::menus, {KEY_ESC}},
        // In a match the buttons fly the rocket: only Start and Back are
        // the game's.
        {"A in a match", &PadHold::a, PadUse::match, {}},
        {"B in a match", &PadHold::b, PadUse::match, {}},
        {"down in a match", &PadHold::down, PadUse::match, {}},
        {"Start in a match", &PadHold::start, PadUse::match, {KEY_P}},
        {"Back in a match", &PadHold::back, PadUse::match, {KEY_ESC}},
        {"A at a control prompt", &PadHold::a, PadUse::none, {}},
        {"Back at a control prompt", &PadHold::back, PadUse::none, {}},
    };
    for (const Case& c : cases) {
        PadNavigation pad;
        // A first step with nothing held sets the released state, so the press at 10 ms counts as
        // new.
        EXPECT_EQ(pad.step({}, c.use, 0), std::vector<int>{}) << c.name;
        EXPECT_EQ(pad.step(holding(c.input), c.use, 10), c.keys) << c.name;
        // Still held a little later: no second press.
        EXPECT_EQ(pad.step(holding(c.input), c.use, 100), std::vector<int>{}) << c.name;
    }
}

TEST(PadNavigation, AHeldDirectionRepeatsAsAHeldArrowKeyDoesButButtonsDoNot) {
    PadNavigation pad;
    PadHold down = holding(&PadHold::down);
    std::vector<long long> typed_at;
    // Steps every 10 ms for one second while down stays held, recording when a key comes out.
    for (long long ms = 0; ms <= 1000; ms += 10) {
        if (!pad.step(down, PadUse::menus, ms).empty()) {
            typed_at.push_back(ms);
        }
    }
    // Once at the press, after 400 ms, then every 120 ms.
    EXPECT_EQ(typed_at, (std::vector<long long>{0, 400, 520, 640, 760, 880, 1000}));

    // Buttons give one key at the press and never repeat, however long they are held.
    PadNavigation button;
    int presses = 0;
    for (long long ms = 0; ms <= 1000; ms += 10) {
        presses += static_cast<int>(button.step(holding(&PadHold::a), PadUse::menus, ms).size());
    }
    EXPECT_EQ(presses, 1);
}

TEST(PadNavigation, LettingGoAndPressingAgainIsANewPress) {
    PadNavigation pad;
    PadHold a = holding(&PadHold::a);
    EXPECT_EQ(pad.step(a, PadUse::menus, 0), std::vector<int>{KEY_ENTER});
    EXPECT_EQ(pad.step({}, PadUse::menus, 30), std::vector<int>{});
    // Releasing at 30 ms is enough for the hold at 60 ms to type Enter again.
    EXPECT_EQ(pad.step(a, PadUse::menus, 60), std::vector<int>{KEY_ENTER});
    // A button held through a change of use is no press in the new use.
    EXPECT_EQ(pad.step(a, PadUse::match, 90), std::vector<int>{});
}

// A pad as Allegro shows it: sticks of two axes, eleven buttons.
JOYSTICK_INFO pad_with_sticks(int sticks) {
    // Starts from a zeroed struct, so every axis and button reads as released.
    JOYSTICK_INFO pad{};
    pad.num_sticks = sticks;
    pad.num_buttons = 11;
    for (int s = 0; s < sticks; ++s) {
        pad.stick[s].num_axis = 2;
    }
    return pad;
}

TEST(PadHold, DirectionsComeFromTheLeftStickAndTheDpadNeverFromATrigger) {
    struct Case {
        const char* name;
        int sticks, stick, axis;
        bool positive;
        bool PadHold::*expected; // nullptr: no direction
    } cases[] = {
        {"left stick left", 4, 0, 0, false, &PadHold::left},
        {"left stick right", 4, 0, 0, true, &PadHold::right},
        {"left stick up", 4, 0, 1, false, &PadHold::up},
        {"left stick down", 4, 0, 1, true, &PadHold::down},
        {"D-pad down", 4, 3, 1, true, &PadHold::down},
        {"D-pad left", 4, 3, 0, false, &PadHold::left},
        // At rest a trigger reads as pushed all the way.
        {"left trigger at rest", 4, 1, 0, false, nullptr},
        {"right trigger at rest", 4, 2, 1, false, nullptr},
        // Two sticks and no triggers: the second is the right stick.
        {"right stick of a small pad", 2, 1, 1, true, nullptr},
        {"left stick of a small pad", 2, 0, 1, true, &PadHold::down},
    };
    for (const Case& c : cases) {
        JOYSTICK_INFO pad = pad_with_sticks(c.sticks);
        JOYSTICK_AXIS_INFO& axis = pad.stick[c.stick].axis[c.axis];
        (c.positive ? axis.d2 : axis.d1) = 1;
        PadHold expected;
        if (c.expected) {
            expected.*c.expected = true;
        }
        // With four sticks, sticks 1 and 2 are the triggers and stick 3 is the D-pad; with two
        // sticks, stick 1 is the right stick, which must not steer.
        EXPECT_EQ(pad_hold(pad), expected) << c.name;
    }
}

TEST(PadHold, ButtonsByTheirPlaceOnAnXboxStylePad) {
    struct Case {
        int button;
        bool PadHold::*expected;
    } cases[] = {{pad_button_a, &PadHold::a},
                 {pad_button_b, &PadHold::b},
                 {pad_button_x, nullptr},
                 {pad_button_back, &PadHold::back},
                 {pad_button_start, &PadHold::start}};
    for (const Case& c : cases) {
        JOYSTICK_INFO pad = pad_with_sticks(1);
        pad.button[c.button].b = 1;
        PadHold expected;
        if (c.expected) {
            expected.*c.expected = true;
        }
        EXPECT_EQ(pad_hold(pad), expected) << "button " << c.button;
    }
    // A button beyond what the pad has is never read.
    JOYSTICK_INFO small = pad_with_sticks(1);
    small.num_buttons = 2;
    small.button[pad_button_start].b = 1;
    // Only two buttons are declared, so the start button's slot lies past the count and is not
    // read.
    EXPECT_FALSE(pad_hold(small).start);
}

TEST(PlayerPads, EachPressMovesThroughTheKeyboardThePadsAndTheComputer) {
    Settings chosen;
    default_controls(chosen);
    Settings first_start = chosen;
    struct Step {
        PilotLevel pilot;
        int pad;
    } steps[] = {{pilot_player, 0}, {pilot_player, 1}, {pilot_easy, 1},
                 {pilot_normal, 1}, {pilot_hard, 1},   {pilot_player, -1}};
    for (const Step& step : steps) {
        next_player_choice(chosen, 1, 2);
        EXPECT_EQ(chosen.pilots[1], step.pilot);
        EXPECT_EQ(player_pad(chosen, 1), step.pad);
        EXPECT_EQ(chosen.pilots[0], pilot_player); // the other player stays
        EXPECT_EQ(player_pad(chosen, 0), -1);
    }
    // Back on the keyboard with the first keys.
    for (int action = 0; action < control_action_count; ++action) {
        EXPECT_EQ(chosen.controls[action][1], first_start.controls[action][1]);
    }
}

TEST(PlayerPads, APadsControlsAreItsStickAAndX) {
    Settings chosen;
    default_controls(chosen);
    give_pad(chosen, 0, 1); // the second pad
    EXPECT_EQ(chosen.controls[action_left][0], 2100);
    EXPECT_EQ(chosen.controls[action_right][0], 2200);
    // The second pad's buttons are stored as 2000 plus the button, and its stick directions as
    // 2100 and 2200.
    EXPECT_EQ(chosen.controls[action_gas][0], 2000 + pad_button_a);
    EXPECT_EQ(chosen.controls[action_fire][0], 2000 + pad_button_x);
    EXPECT_EQ(player_pad(chosen, 0), 1);
}

TEST(PlayerPads, KeysOfThePlayersOwnChoosingSurviveTheComputerWithoutPads) {
    Settings chosen;
    default_controls(chosen);
    chosen.controls[action_fire][0] = KEY_TAB;
    for (PilotLevel expected : {pilot_easy, pilot_normal, pilot_hard, pilot_player}) {
        // With no pads the cycle goes straight from player to the three computer levels and back,
        // and a player's own key is kept.
        next_player_choice(chosen, 0, 0);
        EXPECT_EQ(chosen.pilots[0], expected);
    }
    EXPECT_EQ(chosen.controls[action_fire][0], KEY_TAB);
    // Keys to turn with and a pad's button to fire: the player is on that pad.
    chosen.controls[action_fire][0] = 1000 + pad_button_x;
    EXPECT_EQ(player_pad(chosen, 0), 0);
}
} // namespace
