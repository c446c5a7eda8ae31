#include "core/game_state.h"
#include "core/program_directory.h"
#include "core/waiting.h"
#include "match/match_state.h"
#include "match/play_playfield.h"
#include "playfield/playfield_loader.h"
#include "playfield/playfield_state.h"
#include "scripted_player.h"

#include <allegro.h>
#include <functional>
#include <gtest/gtest.h>

namespace {
constexpr int release_bit = 0x80;
// Far more waits than the few frames a tap needs to end the match.
constexpr long give_up_after = 3000;

constexpr long tap_at_wait = 50;

// A match on twobase in which a key event arrives from the keyboard's
// thread, press and release between two frames, once the match has run a
// little; the test closes the window if the match does not end by itself,
// or once `seen` finds what the tap should have opened.
struct TappedMatch {
    long waits_at_end = 0;
    bool ended_by_test = false;
    long seen_at_wait = -1;
    int totals[2] = {0, 0};

    explicit TappedMatch(int scancode, const std::function<bool()>& seen = nullptr) {
        ScriptedPlayer player;
        player.close_when_out = false;
        watch_key_presses();
        player.on_wait = [&] {
            if (player.waits == tap_at_wait) {
                keyboard_lowlevel_callback(scancode);
                keyboard_lowlevel_callback(scancode | release_bit);
            } else if (seen && seen_at_wait < 0 && player.waits > tap_at_wait && seen()) {
                seen_at_wait = player.waits;
                request_close();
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
// The pause box: a frame in the box colour across the screen's middle,
// from its top edge down.
bool pause_box_shown() {
    constexpr int box_top = 160;
    constexpr int box_colour = 254;
    constexpr int least_frame_pixels = 20;
    return count_colour(surface, 0, box_top, 640, 1, box_colour) > least_frame_pixels;
}

// The map: the whole screen is the playfield's top left corner, with no
// divider or score panel over it.
bool map_shown() {
    for (int y = 0; y < 480; y += 7) {
        for (int x = 0; x < 640; x += 3) {
            if (getpixel(surface, x, y) != getpixel(world_bitmap, x, y)) {
                return false;
            }
        }
    }
    return true;
}

struct OpeningTap {
    const char* what;
    int scancode;
    bool (*opened)();
};

// P pauses and F1 opens the map even when pressed and let go between two
// frames; Space, no key of the match, opens neither.
TEST(KeyTap, APressShorterThanAFrameOpensWhatTheKeyOpens) {
    const OpeningTap taps[] = {
        {"P pauses", KEY_P, pause_box_shown},
        {"F1 shows the map", KEY_F1, map_shown},
    };
    for (const OpeningTap& tap : taps) {
        SCOPED_TRACE(tap.what);
        TappedMatch tapped(tap.scancode, tap.opened);
        EXPECT_FALSE(tapped.ended_by_test);
        EXPECT_GT(tapped.seen_at_wait, tap_at_wait);
        EXPECT_LT(tapped.seen_at_wait, tap_at_wait + 20);

        TappedMatch other(KEY_SPACE, tap.opened);
        EXPECT_TRUE(other.ended_by_test);
        EXPECT_EQ(other.seen_at_wait, -1);
    }
}
} // namespace
