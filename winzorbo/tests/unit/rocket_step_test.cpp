#include "core/control_bits.h"
#include "core/game_style.h"
#include "field_fixture.h"
#include "match/match_flow.h"
#include "pilot/flight_prediction.h"
#include "playfield/rocket.h"
#include "rocket/controls.h"
#include "rocket/rocket_motion.h"

#include <functional>
#include <gtest/gtest.h>

// The computer pilot flies copies of its rocket ahead with the match's own
// rocket step. Each case plays a rocket through the match's frame and flies
// a copy through the prediction with the same inputs, in every style: a
// frame where they part means the pilot plans with physics the game does
// not have.
namespace {
struct StepCase {
    const char* name;
    std::function<void(TestField&)> build;
    int x;
    int y;
    double vx;
    double vy;
    int direction;
    // The input of frame f.
    std::function<int(int)> input;
};

constexpr int frames = 60;

void expect_same(const Rocket& played, const Rocket& copy, const char* name, int style, int frame) {
    SCOPED_TRACE(testing::Message() << name << ", style " << style << ", frame " << frame);
    EXPECT_EQ(played.x, copy.x);
    EXPECT_EQ(played.y, copy.y);
    EXPECT_EQ(played.vx, copy.vx);
    EXPECT_EQ(played.vy, copy.vy);
    EXPECT_EQ(played.direction, copy.direction);
    EXPECT_EQ(played.landed, copy.landed);
    EXPECT_EQ(played.in_water, copy.in_water);
    EXPECT_EQ(played.flame, copy.flame);
}

const StepCase step_cases[] = {
    {"turning and thrusting in open air", [](TestField&) {}, 200, 200, 0.0, 0.0, 0,
     [](int f) { return (f % 7 < 3 ? input_gas : 0) | (f % 11 < 4 ? input_right : 0); }},
    {"falling onto a floor, nose tilted", [](TestField& field) { field.solid_row(12, 0, 19); }, 200,
     180, 0.5, 1.0, 2, [](int f) { return f < 2 ? input_left : 0; }},
    {"flying sideways into a wall",
     [](TestField& field) {
         for (int r = 0; r < 15; ++r) {
             field.solid(14, r);
         }
     },
     220, 150, 3.0, -0.5, 12, [](int f) { return f % 3 == 0 ? input_gas : 0; }},
    {"diving into water and rising out of it",
     [](TestField& field) {
         for (int c = 0; c < 20; ++c) {
             for (int r = 9; r < 14; ++r) {
                 field.kind(c, r, cell_water);
             }
         }
     },
     200, 120, 0.0, 5.0, 0, [](int f) { return f > 20 ? input_gas : 0; }},
    {"leaving the left side", [](TestField&) {}, 16, 200, -4.0, -0.2, 18,
     [](int f) { return f % 2 == 0 ? input_gas : 0; }},
    {"riding a conveyor",
     [](TestField& field) {
         field.solid_row(12, 0, 19);
         for (int c = 5; c < 12; ++c) {
             field.kind(c, 11, cell_conveyor, 1);
         }
     },
     120, 200, 0.0, 0.0, 0, [](int) { return 0; }},
    {"firing while turning", [](TestField&) {}, 200, 200, 0.0, -1.0, 3,
     [](int f) { return input_fire | (f % 4 < 2 ? input_left : input_gas); }},
};
} // namespace

TEST(RocketStep, APredictedFrameEqualsAPlayedOneInEveryStyle) {
    for (GameStyle style : {style_strict, style_lenient, style_bouncy}) {
        for (const StepCase& c : step_cases) {
            TestField field(20, 15);
            c.build(field);
            game_style = style;
            Rocket& played = rockets[0];
            played.x = c.x;
            played.y = c.y;
            played.vx = c.vx;
            played.vy = c.vy;
            played.direction = c.direction;
            played.health = full_health;
            played.ammunition = full_ammunition;
            // The match's frame starts with the movement; the pilot takes its
            // copy where the rocket has met its cell, before its controls.
            rocket_arrives(0);
            Rocket copy = played;
            QuietPrediction quiet;
            for (int f = 0; f < frames; ++f) {
                int input = c.input(f);
                script_controls(0, input);
                rocket_steers(0);
                move_rocket(played);
                rocket_arrives(0);
                bool copy_flies = predict_frame(copy, input);
                ASSERT_EQ(copy_flies, played.health > 0)
                    << c.name << ", style " << style << ", frame " << f;
                if (!copy_flies) {
                    break;
                }
                expect_same(played, copy, c.name, style, f);
            }
        }
    }
}
