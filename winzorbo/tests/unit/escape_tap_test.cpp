#include "core/program_directory.h"
#include "core/waiting.h"
#include "match/match_state.h"
#include "match/play_playfield.h"
#include "playfield/playfield_loader.h"
#include "playfield/playfield_state.h"
#include "scripted_player.h"

#include <allegro.h>
#include <gtest/gtest.h>

namespace {
constexpr int release_bit = 0x80;
// Far more waits than the few frames a tap needs to end the match.
constexpr long give_up_after = 3000;

// A match on twobase in which a key event arrives from the keyboard's
// thread, press and release between two frames, once the match has run a
// little; the test closes the window if the match does not end by itself.
struct TappedMatch {
    long waits_at_end = 0;
    bool ended_by_test = false;
    int totals[2] = {0, 0};

    explicit TappedMatch(int scancode) {
        ScriptedPlayer player;
        player.close_when_out = false;
        watch_key_presses();
        player.on_wait = [&] {
            if (player.waits == 50) {
                keyboard_lowlevel_callback(scancode);
                keyboard_lowlevel_callback(scancode | release_bit);
            } else if (player.waits >= give_up_after && !close_requested()) {
                ended_by_test = true;
                request_close();
            }
        };
        headless_match = true;
        set_program_directory(WINZORBO_BUILT_DATA);
        EXPECT_FALSE(open_playfield("twobase", "twobase"));
        play_playfield(totals, 3);
        waits_at_end = player.waits;
        headless_match = false;
        keyboard_lowlevel_callback = nullptr;
    }
};

TEST(EscapeTap, APressShorterThanAFrameEndsTheMatch) {
    TappedMatch tapped(KEY_ESC);
    EXPECT_FALSE(tapped.ended_by_test);
    EXPECT_LT(tapped.waits_at_end, 100);
    EXPECT_EQ(playfield_data, nullptr); // released
}

TEST(EscapeTap, OtherKeysAndAnEscapeBeforeTheMatchDoNot) {
    TappedMatch tapped(KEY_SPACE);
    EXPECT_TRUE(tapped.ended_by_test);

    // Escape pressed in the menus before the match began.
    watch_key_presses();
    keyboard_lowlevel_callback(KEY_ESC);
    keyboard_lowlevel_callback(KEY_ESC | release_bit);
    TappedMatch after(KEY_SPACE);
    EXPECT_TRUE(after.ended_by_test);
}
} // namespace
