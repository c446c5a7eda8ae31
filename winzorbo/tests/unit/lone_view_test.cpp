#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/pilot_level.h"
#include "core/program_directory.h"
#include "core/settings.h"
#include "core/waiting.h"
#include "match/match_state.h"
#include "match/play_playfield.h"
#include "playfield/playfield_loader.h"
#include "playfield/playfield_state.h"
#include "playfield/rocket.h"
#include "scripted_player.h"
#include "view/cameras.h"
#include "view/start_banner.h"
#include "view/view_layout.h"

#include <allegro.h>
#include <gtest/gtest.h>

namespace {
// Frames after the start banner, so that the views show only the world.
constexpr int look_at_frame = start_banner_frames + 20;
// The yellow disc in the middle of the centre column.
constexpr int disc_colour = 235;
constexpr int disc_y = 160;
constexpr int column_middle = centre_column_width / 2;

struct Look {
    bool looked = false;
    int view_pixels_off = 0; // pixels of the view that are not the world at the camera
    int your_rocket_x = -1;  // in the view, or -1 when the view does not show it
    bool disc_in_column = false;
    bool disc_in_the_middle = false;
};

// A match on The Space Arena between the pilots, looked at once after the
// banner: the player's view compared pixel for pixel with the world as its
// camera sees it, and where the centre column stands.
Look look_at_match(PilotLevel first, PilotLevel second, int view_player, int view_x, int view_wide,
                   int column_x) {
    Look look;
    ScriptedPlayer player;
    player.close_when_out = false;
    int frames = 0;
    player.on_wait = [&] {
        if (!playfield_data || look.looked) {
            return;
        }
        frame_counter = 10; // every wait ends a frame
        if (++frames == look_at_frame) {
            const Camera& camera = cameras[view_player];
            for (int y = 0; y < view_height; ++y) {
                for (int x = 0; x < view_wide; ++x) {
                    look.view_pixels_off += getpixel(surface, view_x + x, y) !=
                                            getpixel(world_bitmap, camera.x + x, camera.y + y);
                }
            }
            int shown = rockets[view_player].x - camera.x;
            look.your_rocket_x = shown >= 0 && shown < view_wide ? shown : -1;
            look.disc_in_column =
                getpixel(surface, column_x + column_middle, disc_y) == disc_colour;
            look.disc_in_the_middle =
                getpixel(surface, centre_column_x + column_middle, disc_y) == disc_colour;
            look.looked = true;
            request_close();
        }
    };
    settings.pilots[0] = first;
    settings.pilots[1] = second;
    headless_match = true;
    set_program_directory(WINZORBO_BUILT_DATA);
    EXPECT_FALSE(open_playfield("arena", "arena"));
    int totals[2] = {0, 0};
    play_playfield(totals, 3);
    headless_match = false;
    return look;
}

// Against the computer the player's view takes the window but for the
// centre column, which stands at the far edge; two players keep their
// halves. The computer's view is drawn nowhere.
TEST(LoneView, ThePlayersViewTakesTheWindowAgainstTheComputer) {
    struct Case {
        const char* label;
        PilotLevel first, second;
        int view_player, view_x, view_wide, column_x;
    } cases[] = {
        {"player 1 against the computer", pilot_player, pilot_easy, 0, 0, lone_view_width,
         screen_width - centre_column_width},
        {"player 2 against the computer", pilot_hard, pilot_player, 1, centre_column_width,
         lone_view_width, 0},
        {"two players, the left half", pilot_player, pilot_player, 0, left_view_x, view_width,
         centre_column_x},
        {"two players, the right half", pilot_player, pilot_player, 1, right_view_x, view_width,
         centre_column_x},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Look look =
            look_at_match(c.first, c.second, c.view_player, c.view_x, c.view_wide, c.column_x);
        ASSERT_TRUE(look.looked);
        EXPECT_EQ(look.view_pixels_off, 0);
        EXPECT_GE(look.your_rocket_x, 0);
        EXPECT_TRUE(look.disc_in_column);
        // The middle of the screen is the lone player's world, not the column.
        EXPECT_EQ(look.disc_in_the_middle, c.column_x == centre_column_x);
    }
    // The next match, whoever flies it, starts from the halves.
    EXPECT_EQ(view_layout.column_x, centre_column_x);
    settings.pilots[0] = settings.pilots[1] = pilot_player;
}
} // namespace
