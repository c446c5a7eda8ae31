// Whole matches on the shipped playfields, driven by scripted controls
// through the game's own frame body.
#include "core/game_state.h"
#include "core/game_style.h"
#include "core/pilot_level.h"
#include "core/program_directory.h"
#include "core/random.h"
#include "core/waiting.h"
#include "match/headless_session.h"
#include "match/map_view.h"
#include "match/match_flow.h"
#include "match/match_state.h"
#include "match/play_playfield.h"
#include "pilot/pilot.h"
#include "playfield/playfield_loader.h"
#include "playfield/playfield_state.h"
#include "playfield/rocket.h"
#include "playfield_fixture.h"
#include "rocket/controls.h"
#include "shots/shots.h"
#include "view/cameras.h"
#include "view/dirty_list.h"

#include <allegro.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {
// Playfields loaded by name; RandomScriptsKeepEveryInvariant plays each in turn with its own style
// and seed.
const char* const shipped[] = {"arena", "twobase", "station", "lagoon", "winter"};

// Each test gets a fresh 640×480 off-screen surface and headless_match set. TearDown releases the
// playfield and passes -1 to script_controls for both players, a value none of the scripts here
// return.
class ShippedMatch : public ::testing::Test {
protected:
    void SetUp() override {
        load_built_zorbo_data();
        // Points the program at the built data so that the playfield names above can be found.
        set_program_directory(WINZORBO_BUILT_DATA);
        surface = create_bitmap(640, 480);
        clear_bitmap(surface);
        headless_match = true;
    }
    void TearDown() override {
        release_playfield();
        destroy_bitmap(surface);
        surface = nullptr;
        script_controls(0, -1);
        script_controls(1, -1);
    }

    // Order matters. The shot cursor and the random seed are set before the playfield loads, so a
    // repeat start with the same name, style and seed replays identically. target is passed to
    // begin_match, and check_invariants keeps scores at or below match.target.
    void start(const char* name, GameStyle style, unsigned seed, int target = 3) {
        // A fresh process: the shot cursor is never reset by the game.
        shot_cursor = 0;
        zorbo_srand(seed);
        std::string error;
        ASSERT_TRUE(load_headless_playfield(name, error)) << error;
        game_style = style;
        // The dirty list and the shots would otherwise still hold the previous match's entries.
        dirty_list = DirtyList{};
        clear_shots();
        // Both match totals start at zero.
        int totals[2] = {0, 0};
        begin_match(totals, target);
    }

    // Runs frames with the bits script(frame) gives; false when the match
    // ended first.
    bool run(int frames, const std::function<std::pair<int, int>(int)>& script,
             const std::function<void(int)>& check = {}) {
        for (int frame = 0; frame < frames; ++frame) {
            // Controls are scripted after prepare_frame and before run_frame_body, so the body
            // sees this frame's bits. When prepare_frame refuses a frame, the rest of the script
            // and all later checks are skipped.
            if (!prepare_frame()) {
                return false;
            }
            auto [first, second] = script(frame);
            script_controls(0, first);
            script_controls(1, second);
            run_frame_body();
            if (check) {
                // Runs after the frame body, so it sees the state the frame left.
                check(frame);
            }
        }
        return true;
    }
};

void check_invariants(const char* name, int frame) {
    SCOPED_TRACE(std::string(name) + " frame " + std::to_string(frame));
    // World size in pixels: for example, 32 cells of cell_pixels 20 would give 640.
    int world_width = cell_pixels * playfield_width;
    int world_height = cell_pixels * playfield_height;
    for (const Rocket& rocket : rockets) {
        ASSERT_GE(rocket.direction, 0);
        // The 24 directions are numbered 0 to 23.
        ASSERT_LT(rocket.direction, 24);
        ASSERT_GE(rocket.ammunition, 0);
        ASSERT_LE(rocket.ammunition, 500);
        ASSERT_LE(rocket.health, 100);
        ASSERT_LE(rocket.landed, rocket_leaning);
        ASSERT_TRUE(std::isfinite(rocket.vx) && std::isfinite(rocket.vy));
        // flame is either off (0) or full (24), never in between.
        ASSERT_TRUE(rocket.flame == 0 || rocket.flame == 24);
        // Between the wrap edges.
        ASSERT_GE(rocket.x, 10);
        ASSERT_LE(rocket.x, world_width - 12);
    }
    for (const Shot& shot : shots) {
        // Only shots with a nonzero y are checked. Those must lie inside the world with at least
        // one pixel to spare on the right and bottom.
        if (shot.y != 0) {
            ASSERT_GE(shot.x, 0);
            ASSERT_LT(shot.x + 1, world_width);
            ASSERT_GT(shot.y, 0);
            ASSERT_LT(shot.y + 1, world_height);
        }
    }
    for (const Camera& camera : cameras) {
        ASSERT_GE(camera.x, 0);
        // The camera's x always leaves at least 300 world pixels to its right.
        ASSERT_LE(camera.x, world_width - 300);
        ASSERT_GE(camera.look_ahead, -84);
        ASSERT_LE(camera.look_ahead, 84);
    }
    ASSERT_LE(dirty_list.count, dirty_capacity);
    for (const Rocket& rocket : rockets) {
        ASSERT_GE(rocket.score, 0);
        // Scores stay between 0 and the match target, which is 999 in the random test.
        ASSERT_LE(rocket.score, match.target);
    }
}
} // namespace

TEST_F(ShippedMatch, SameScriptTwiceGivesTheSameChecksum) {
    auto script = [](int frame) {
        // Player 1 sends 3 for three frames in every seven and 4 otherwise. Player 2 sends 10 for
        // five frames in every eleven and 2 otherwise.
        return std::pair{frame % 7 < 3 ? 3 : 4, frame % 11 < 5 ? 10 : 2};
    };
    start("twobase", style_lenient, 42);
    run(600, script);
    std::uint64_t first = match_checksum();
    release_playfield();
    start("twobase", style_lenient, 42);
    run(600, script);
    EXPECT_EQ(match_checksum(), first);
    release_playfield();
    start("twobase", style_lenient, 42);
    // The same start with idle controls must give a different checksum, so the checksum depends on
    // the inputs and not only on the seed.
    run(600, [](int) { return std::pair{0, 0}; });
    EXPECT_NE(match_checksum(), first);
}

TEST_F(ShippedMatch, FiveHundredFramesOfFireEmptyTheAmmunition) {
    start("twobase", style_strict, 1);
    ASSERT_TRUE(run(500, [](int) { return std::pair{1, 1}; }));
    // Ammunition is capped at 500, and 500 frames of bit 1 held by both players bring both to 0.
    EXPECT_EQ(rockets[0].ammunition, 0);
    EXPECT_EQ(rockets[1].ammunition, 0);
    int cursor = shot_cursor;
    run(1, [](int) { return std::pair{1, 1}; });
    // With no ammunition left, a further frame of fire adds no shot, so the cursor does not move.
    EXPECT_EQ(shot_cursor, cursor);
}

TEST_F(ShippedMatch, AFlagRunScores) {
    start("twobase", style_strict, 1);
    ASSERT_EQ(base_count, 2);
    // One idle frame first, so the match has stepped once before the rocket is moved.
    run(1, [](int) { return std::pair{0, 0}; });
    // Rocket 1 is set down on the other base, waits a frame, and is set
    // down on its own.
    auto set_on_base = [](int base) {
        rockets[0].x = base_sites[base].x;
        rockets[0].y = base_sites[base].y + 20;
        // Velocity is zeroed so the rocket stays on the base for the next frame.
        rockets[0].vx = rockets[0].vy = 0;
    };
    set_on_base(1);
    run(1, [](int) { return std::pair{0, 0}; });
    EXPECT_EQ(rockets[0].carrying, 1);
    // A reference, so the later checks see the flag actor's position after each frame.
    const Actor& flag = actors[base_sites[1].actor];
    EXPECT_EQ(flag.x, rockets[0].x);
    set_on_base(0);
    run(1, [](int) { return std::pair{0, 0}; });
    EXPECT_EQ(rockets[0].carrying, 0);
    EXPECT_EQ(rockets[0].score, 1);
    // After the score, the flag is back at base 1's x.
    EXPECT_EQ(flag.x, base_sites[1].x);
}

TEST_F(ShippedMatch, APauseChangesNothing) {
    // Player 1 sends 2 for the first 30 frames, player 2 sends 6 for the first 20; both then
    // change.
    auto script = [](int frame) { return std::pair{frame < 30 ? 2 : 0, frame < 20 ? 6 : 1}; };
    start("arena", style_strict, 5);
    run(40, script);
    std::uint64_t unpaused = match_checksum();
    release_playfield();

    start("arena", style_strict, 5);
    run(20, script);
    // The box waits for Space to go down and up again. Like Allegro's
    // keyboard thread, the player wakes the waiting game at each change.
    std::atomic<bool> done{false};
    // done is set before Space is released. If handle_match_keys returns with done true, it cannot
    // have returned before the release.
    std::thread player([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        key[KEY_SPACE] = 1;
        wake_waiting_thread();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        done = true;
        key[KEY_SPACE] = 0;
        wake_waiting_thread();
    });
    // P is held during the call, so handle_match_keys opens the pause box. It returns only after
    // the player thread has pressed and released Space.
    key[KEY_P] = 1;
    MapView map;
    handle_match_keys(nullptr, map);
    key[KEY_P] = 0;
    EXPECT_TRUE(done); // it returned only after Space came up
    player.join();
    // The frame offset of 20 makes the second half receive exactly the inputs of frames 20..39 of
    // the unpaused run.
    run(20, [&](int frame) { return script(frame + 20); });
    EXPECT_EQ(match_checksum(), unpaused);
}

TEST_F(ShippedMatch, RandomScriptsKeepEveryInvariant) {
    const GameStyle styles[] = {style_strict, style_lenient, style_bouncy};
    int index = 0;
    for (const char* name : shipped) {
        GameStyle style = styles[index % 3];
        // A target no random match reaches: all 2000 frames are played.
        start(name, style, 1000u + static_cast<unsigned>(index), 999);
        ++index;
        // Seeded after the increment, so the first playfield starts from 12345.
        std::uint32_t state = 12345u * static_cast<std::uint32_t>(index);
        auto next_bits = [&state] {
            // A linear congruential step. The top 4 bits give control bits 0..15.
            state = state * 1664525u + 1013904223u;
            return static_cast<int>(state >> 28);
        };
        int hold[2] = {0, 0};
        bool played = run(
            2000,
            [&](int frame) {
                // Hold each random input for a few frames, as players do.
                if (frame % 6 == 0) {
                    hold[0] = next_bits();
                    hold[1] = next_bits();
                }
                return std::pair{hold[0], hold[1]};
            },
            [&](int frame) { check_invariants(name, frame); });
        // An ASSERT inside check_invariants only returns from that function. This stops the test
        // at the first broken invariant.
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(played) << name << ": the match ended early";
        release_playfield();
    }
}

// F9's view: each computer pilot's planned way as dots in its colour over
// the playfield, gone again (restored from the background) once it is off.
TEST_F(ShippedMatch, TheDebugViewDrawsThePlansOnlyWhileItIsOn) {
    // Both rockets are flown by computer pilots, so both have plans to draw.
    match_pilots[0] = pilot_normal;
    match_pilots[1] = pilot_normal;
    start("lagoon", style_lenient, 2);
    pilot_debug_view = true;
    run(12, [](int) { return std::pair{0, 0}; });
    const PilotTrace& trace = pilot_trace(1);
    // At least five points are needed, because the test reads the fifth one.
    ASSERT_GT(trace.count, 4);
    int x = trace.x[4];
    int y = trace.y[4];
    // The plan dot is drawn onto the world bitmap with colour index 225.
    EXPECT_EQ(getpixel(world_bitmap, x, y), 225);
    pilot_debug_view = false;
    run(1, [](int) { return std::pair{0, 0}; });
    // One frame after the view is turned off, the pixel matches the background again.
    EXPECT_EQ(getpixel(world_bitmap, x, y), getpixel(background_bitmap, x, y));
    // Puts human players back for the tests that follow.
    match_pilots[0] = match_pilots[1] = pilot_player;
}
