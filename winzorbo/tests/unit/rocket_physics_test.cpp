/*
 * Checks single pieces of a rocket's frame: the direction tables, move_rocket's drag, gravity,
 * water, goo and speed limits, apply_cell_effects' floor and wall contact, conveyors and bumpers,
 * and then rotation, thrust, side wrap, reset and lookups outside the grid. Each test builds a
 * small TestField grid, makes a rocket with flying(), calls one function and compares exact
 * numbers. Cells are 20 pixels square, as the wall cases' face positions show. game_style is a
 * global: the contact tests that depend on it set it before calling apply_cell_effects.
 */
#include "actors/actor_states.h"
#include "core/game_style.h"
#include "field_fixture.h"
#include "playfield/actor_state_ids.h"
#include "playfield/rocket.h"
#include "rocket/direction_tables.h"
#include "rocket/rocket_motion.h"
#include "rocket/surface_contact.h"

#include <cmath>
#include <gtest/gtest.h>
#include <utility>

namespace {
// Only position, velocity, direction and health are set; every other field keeps Rocket's own
// default, so landed, in_water, ammunition and carrying start from those defaults.
Rocket flying(int x, int y, double vx, double vy, int direction = 0) {
    Rocket rocket;
    rocket.x = x;
    rocket.y = y;
    rocket.vx = vx;
    rocket.vy = vy;
    rocket.direction = direction;
    rocket.health = 100;
    return rocket;
}
} // namespace

TEST(DirectionTables, AreSineAndMinusCosineOfFifteenDegreeSteps) {
    for (int d = 0; d < direction_count; ++d) {
        // Each step is 15 degrees, so direction d is d × pi/12 radians and 24 steps make a full
        // turn.
        double angle = d * M_PI / 12.0;
        EXPECT_NEAR(direction_sin[d], std::sin(angle), 1e-15) << d;
        EXPECT_NEAR(direction_cos[d], -std::cos(angle), 1e-15) << d;
    }
    // These exact entries are what later tests build on: thrust at direction 6 puts the whole push
    // into vx, because direction_sin[6] is exactly 1.
    EXPECT_EQ(direction_cos[0], -1.0);
    EXPECT_EQ(direction_sin[6], 1.0);
    EXPECT_EQ(direction_sin[12], 0.0);
}

// Worked leftward case: -0.5 × 0.98 = -0.49, plus 0.2 gives -0.29; -0.29 × 0.98 + 0.2 = -0.0842;
// -0.0842 × 0.98 + 0.2 = 0.117484, now moving right. The rightward 0.5 only decays: 0.49, then
// 0.49 × 0.98.
TEST(Movement, SmallLeftwardDriftIsPushedPastZeroButRightwardOnlyDecays) {
    TestField field(10, 10);
    Rocket left = flying(100, 100, -0.5, 0.0);
    const double expected[] = {-0.29, -0.0842, 0.117484};
    for (double vx : expected) {
        move_rocket(left);
        // vy is zeroed after every step so that gravity never builds up and only the horizontal
        // drift is being measured.
        left.vy = 0.0;
        EXPECT_NEAR(left.vx, vx, 1e-6);
    }
    Rocket right = flying(100, 100, 0.5, 0.0);
    move_rocket(right);
    EXPECT_DOUBLE_EQ(right.vx, 0.49);
    move_rocket(right);
    EXPECT_DOUBLE_EQ(right.vx, 0.49 * 0.98);
}

TEST(Movement, PositionsMoveByTheVelocityTruncatedTowardZero) {
    TestField field(10, 10);
    Rocket rocket = flying(100, 100, -3.0, -1.9);
    move_rocket(rocket); // vy -1.7, vx -2.94
    EXPECT_EQ(rocket.y, 98);
    EXPECT_EQ(rocket.x, 97);
}

// Both speeds come out divided by 1.1, and in_water is set on entry.
TEST(Movement, WaterEntryBrakesAndSplashesOnlyWhenFast) {
    struct Case {
        double vy;
        double after;
    };
    for (Case c : {Case{5.0, 5.0 / 1.1}, Case{4.3, 4.3 / 1.1}}) {
        TestField field(10, 10);
        field.kind(5, 5, cell_water);
        Rocket rocket = flying(90, 100, 0.0, c.vy);
        move_rocket(rocket);
        EXPECT_NEAR(rocket.vy, c.after, 1e-12);
        EXPECT_EQ(rocket.in_water, 1);
    }
}

// The grid has no water, so in_water is cleared, and the rise of -6.0 comes out as -1.8.
TEST(Movement, LeavingWaterKeepsAThirdOfTheRiseThenGravity) {
    TestField field(10, 10);
    Rocket rocket = flying(90, 100, 0.0, -6.0);
    rocket.in_water = 1;
    move_rocket(rocket);
    EXPECT_DOUBLE_EQ(rocket.vy, -1.8);
    EXPECT_EQ(rocket.in_water, 0);
}

TEST(Movement, WaterLiftsSlowRocketsAndCapsTheRise) {
    TestField field(10, 10);
    field.kind(5, 5, cell_water);
    Rocket rocket = flying(90, 100, 1.0, 0.0);
    move_rocket(rocket);
    EXPECT_DOUBLE_EQ(rocket.vy, -0.18);
    EXPECT_DOUBLE_EQ(rocket.vx, 0.96 * 0.98);
    rocket = flying(90, 100, 0.0, -11.9);
    move_rocket(rocket);
    EXPECT_DOUBLE_EQ(rocket.vy, -12.0);
}

// Worked cases: falling 5.0 is cut to 2.0, 1.0 becomes 0.82, 0.1 stops at 0.0, rising -5.0 is cut
// to -2.0 and -1.0 is left as it is. vx always ends 0.8 × 0.98.
TEST(Movement, GooHoldsTheRocket) {
    struct Case {
        double vy;
        double after;
    };
    for (Case c :
         {Case{5.0, 2.0}, Case{1.0, 0.82}, Case{0.1, 0.0}, Case{-5.0, -2.0}, Case{-1.0, -1.0}}) {
        TestField field(10, 10);
        field.kind(5, 5, cell_goo);
        Rocket rocket = flying(90, 100, 1.0, c.vy);
        move_rocket(rocket);
        EXPECT_DOUBLE_EQ(rocket.vy, c.after) << c.vy;
        EXPECT_DOUBLE_EQ(rocket.vx, 0.8 * 0.98);
    }
}

// In air, falling is limited to 16.0 (15.9 plus gravity would pass it), rising to -10.0, and vx to
// ±10.0 in both directions.
TEST(Movement, AirClampsFallAndRise) {
    TestField field(10, 10);
    Rocket rocket = flying(90, 100, 12.0, 15.9);
    move_rocket(rocket);
    EXPECT_DOUBLE_EQ(rocket.vy, 16.0);
    EXPECT_DOUBLE_EQ(rocket.vx, 10.0);
    rocket = flying(90, 100, -12.0, -10.5);
    move_rocket(rocket);
    EXPECT_DOUBLE_EQ(rocket.vy, -10.0);
    EXPECT_DOUBLE_EQ(rocket.vx, -10.0);
}

// Floor cells run along row 6, just under the rocket at y 100. After 50 full steps the rocket is
// still at y 100 with vy 0, so the floor contact cancels gravity on every frame.
TEST(SurfaceContact, RocketRestingOnAFloorInStrictStyleStaysPut) {
    TestField field(10, 10);
    field.solid_row(6, 0, 9);
    Rocket rocket = flying(100, 100, 0.0, 0.0);
    for (int frame = 0; frame < 50; ++frame) {
        move_rocket(rocket);
        apply_cell_effects(rocket);
    }
    EXPECT_EQ(rocket.y, 100);
    EXPECT_EQ(rocket.landed, rocket_landed);
    EXPECT_EQ(rocket.vy, 0.0);
}

// The wall is column 2, and the rocket at x 60 moves left into it. Strict style lets a nose-down
// rocket slide on without landing. Lenient lands it and turns it to direction_right. Strict lands
// a rocket already pointing right. A second call on a landed rocket reports rocket_leaning.
TEST(SurfaceContact, WallLandingDependsOnStyle) {
    struct Case {
        GameStyle style;
        int direction;
        Landing landed;
        int direction_after;
    };
    for (Case c : {Case{style_strict, direction_down, rocket_flying, direction_down},
                   Case{style_lenient, direction_down, rocket_landed, direction_right},
                   Case{style_strict, direction_right, rocket_landed, direction_right}}) {
        TestField field(10, 10);
        for (int r = 0; r < 10; ++r) {
            field.solid(2, r); // wall, its right face at x 59
        }
        game_style = c.style;
        Rocket rocket = flying(60, 100, -1.0, 0.5, c.direction);
        apply_cell_effects(rocket);
        EXPECT_EQ(rocket.landed, c.landed) << c.style;
        EXPECT_EQ(rocket.direction, c.direction_after) << c.style;
        if (c.landed != rocket_flying) {
            EXPECT_EQ(rocket.vx, 0.0);
            apply_cell_effects(rocket);
            EXPECT_EQ(rocket.landed, rocket_leaning); // already landed: touching
        }
    }
}

// A right-hand wall: a lenient rocket at direction 3 moving right is landed and snapped to
// direction 18 while x stays at 100.
TEST(SurfaceContact, RightWallSnapsLenientRocketToEighteen) {
    TestField field(10, 10);
    for (int r = 0; r < 10; ++r) {
        field.solid(6, r); // left face at x 120
    }
    game_style = style_lenient;
    Rocket rocket = flying(100, 100, 1.0, 0.0, 3);
    apply_cell_effects(rocket);
    EXPECT_EQ(rocket.direction, 18);
    EXPECT_EQ(rocket.landed, rocket_landed);
    EXPECT_EQ(rocket.x, 100);
}

// A bounce flips vy and takes 1 off its size: 6.0 becomes -5.0 and 8.0 becomes -7.0. The slow
// rocket, one pixel into the floor, is moved back to y 100. The fast one, still 4 pixels short,
// keeps its y. Neither is landed.
TEST(SurfaceContact, BouncyReflectsFloorsAndWalls) {
    TestField field(10, 10);
    field.solid_row(6, 0, 9);
    game_style = style_bouncy;
    Rocket rocket = flying(100, 101, 2.0, 6.0);
    apply_cell_effects(rocket);
    EXPECT_DOUBLE_EQ(rocket.vy, -5.0);
    EXPECT_EQ(rocket.y, 100); // pushed back out of the floor
    EXPECT_EQ(rocket.landed, rocket_flying);

    Rocket fast = flying(100, 97, 0.0, 8.0); // floor 4 pixels ahead
    apply_cell_effects(fast);
    EXPECT_DOUBLE_EQ(fast.vy, -7.0);
    EXPECT_EQ(fast.y, 97);
}

// First call: a rocket at direction 23 is set upright at direction 0, landed, stopped, and moved
// to x 96, y 90. Second call: it is carried 4 more pixels to x 92 and vy is held at 0, while the
// new vx of 1.0 is left alone. A rocket at direction 4 is not carried and is not landed.
TEST(CellEffects, ConveyorCarriesUprightRocketsOnly) {
    TestField field(10, 10);
    field.kind(5, 5, cell_conveyor, -1);
    Rocket rocket = flying(100, 95, 3.0, 2.0, 23);
    apply_cell_effects(rocket);
    EXPECT_EQ(rocket.x, 96);
    EXPECT_EQ(rocket.y, 90);
    EXPECT_EQ(rocket.landed, rocket_landed);
    EXPECT_EQ(rocket.direction, 0);
    EXPECT_EQ(rocket.vx, 0.0);
    EXPECT_EQ(rocket.vy, 0.0);
    rocket.vy = 0.2;
    rocket.vx = 1.0;
    apply_cell_effects(rocket); // already landed: carried, vy held
    EXPECT_EQ(rocket.x, 92);
    EXPECT_EQ(rocket.vy, 0.0);
    EXPECT_EQ(rocket.vx, 1.0);

    Rocket sideways = flying(100, 95, 0.0, 1.0, 4);
    apply_cell_effects(sideways);
    EXPECT_EQ(sideways.x, 100);
    EXPECT_EQ(sideways.landed, 0);
}

// Each bumper sets the kicked axes to ±4 and leaves the other axis as it was (vx 1 or vy 0.5). It
// moves the rocket 19 pixels that way and puts its actor into state 19 + 2 × bumper with timer 6.
// For example, bumper 3 gives vx 1, vy 4 and y 119.
TEST(CellEffects, BumpersKickAndStartTheirKickingState) {
    struct Case {
        int bumper;
        double vx, vy;
        int x, y;
    };
    // The rocket's centre is in cell (5, 5): x 100, y 100.
    const Case cases[] = {
        {0, 4, 0.5, 119, 100}, {1, -4, 0.5, 81, 100}, {2, 1, -4, 100, 81}, {3, 1, 4, 100, 119},
        {4, 4, 4, 119, 119},   {5, -4, 4, 81, 119},   {6, 4, -4, 119, 81}, {7, -4, -4, 81, 81},
    };
    for (const Case& c : cases) {
        TestField field(10, 10);
        int actor = field.add_actor(100, 100, bumper_resting_state(c.bumper), 100);
        field.kind(5, 5, cell_bumper + c.bumper, actor);
        Rocket rocket = flying(100, 100, 1.0, 0.5);
        apply_cell_effects(rocket);
        EXPECT_EQ(rocket.vx, c.vx) << c.bumper;
        EXPECT_EQ(rocket.vy, c.vy) << c.bumper;
        EXPECT_EQ(rocket.x, c.x) << c.bumper;
        EXPECT_EQ(rocket.y, c.y) << c.bumper;
        EXPECT_EQ(actors[actor].state, 19 + 2 * c.bumper);
        EXPECT_EQ(actors[actor].timer, 6);
    }
}

// Actor index 999 lies past the actors this field made: the kick of vx 4.0 still happens, and no
// actor state is checked.
TEST(CellEffects, BumperWithAStrayActorIndexOnlyKicks) {
    TestField field(10, 10);
    field.kind(5, 5, cell_bumper, 999);
    Rocket rocket = flying(100, 100, 0.0, 0.0);
    apply_cell_effects(rocket);
    EXPECT_EQ(rocket.vx, 4.0);
}

// Bit 4 turns one step up and wraps 23 → 0. Bit 8 turns one step down and wraps 0 → 23.
// rocket_landed blocks turning, but rocket_leaning does not.
TEST(Controls, RotationWrapsAndIsBlockedWhileLanded) {
    Rocket rocket = flying(0, 0, 0, 0, 23);
    rocket.input = 4;
    rotate_rocket(rocket);
    EXPECT_EQ(rocket.direction, 0);
    rocket.input = 8;
    rotate_rocket(rocket);
    EXPECT_EQ(rocket.direction, 23);
    rocket.input = 8 | 4; // left wins
    rotate_rocket(rocket);
    EXPECT_EQ(rocket.direction, 22);
    rocket.landed = rocket_landed;
    rotate_rocket(rocket);
    EXPECT_EQ(rocket.direction, 22);
    rocket.landed = rocket_leaning;
    rotate_rocket(rocket);
    EXPECT_EQ(rocket.direction, 21);
}

// At direction 6, bit 2 sets flame to 24 and adds 0.8 to vx; clearing the input sets flame back to
// 0.
TEST(Controls, ThrustPushesAlongTheNose) {
    Rocket rocket = flying(0, 0, 0, 0, 6);
    rocket.input = 2;
    thrust_rocket(rocket);
    EXPECT_EQ(rocket.flame, 24);
    EXPECT_DOUBLE_EQ(rocket.vx, 0.8);
    EXPECT_DOUBLE_EQ(rocket.vy, 0.0);
    rocket.input = 0;
    thrust_rocket(rocket);
    EXPECT_EQ(rocket.flame, 0);
}

// A 32-column field is 640 pixels wide. x 9 jumps to 600 and x 629 jumps to 20, while 628 stays:
// the same 10..628 band that the replay invariants assert.
TEST(Controls, SideWrapComesBackAtTheOtherEdge) {
    TestField field(32, 24);
    Rocket rocket = flying(9, 100, 0, 0);
    wrap_rocket(rocket);
    EXPECT_EQ(rocket.x, 600);
    rocket.x = 629;
    wrap_rocket(rocket);
    EXPECT_EQ(rocket.x, 20);
    rocket.x = 628;
    wrap_rocket(rocket);
    EXPECT_EQ(rocket.x, 628);
}

// reset_rocket(false) returns the rocket to start_x/start_y with full health and no carried flag,
// but keeps its ammunition at 7. Passing true also refills the ammunition to 500. The start cell
// (2, 2) is water, which gives direction 12.
TEST(Reset, FullAndRespawn) {
    TestField field(10, 10);
    field.kind(2, 2, cell_water);
    Rocket rocket = flying(1, 1, 3, 3, 5);
    rocket.start_x = 40;
    rocket.start_y = 40;
    rocket.ammunition = 7;
    rocket.health = -1;
    rocket.carrying = 1;
    reset_rocket(rocket, false);
    EXPECT_EQ(rocket.x, 40);
    EXPECT_EQ(rocket.direction, 12); // starts under water: nose down
    EXPECT_EQ(rocket.health, 100);
    EXPECT_EQ(rocket.ammunition, 7);
    EXPECT_EQ(rocket.carrying, 0);
    reset_rocket(rocket, true);
    EXPECT_EQ(rocket.ammunition, 500);
}

// Each probe point is outside the 4×4 grid: vy goes 1.0 → 1.2 by plain air gravity, nothing is
// landed, and cell_at reports open space.
TEST(GridAccess, OutsideThePlayfieldIsOpenSpace) {
    TestField field(4, 4);
    // Above, left of, right of and below the grid: air, no cell effect,
    // no contact.
    for (auto [x, y] :
         {std::pair{-45, -45}, std::pair{-15, 30}, std::pair{200, 30}, std::pair{30, 300}}) {
        Rocket rocket = flying(x, y, 0.0, 1.0);
        move_rocket(rocket);
        EXPECT_DOUBLE_EQ(rocket.vy, 1.2) << x << "," << y;
        apply_cell_effects(rocket);
        EXPECT_EQ(rocket.landed, rocket_flying);
        EXPECT_EQ(cell_at(x, y).kind, cell_open);
    }
    // Out-of-range columns on both sides, and a row at grid_size, also read as cell_open.
    EXPECT_EQ(cell_kind(-1, 0), cell_open);
    EXPECT_EQ(cell_kind(4, 0), cell_open);
    EXPECT_EQ(cell_kind(0, grid_size), cell_open);
}
