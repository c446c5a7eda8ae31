/*
 * A fixed table gives each animation state the object it draws, how many frames it lasts, whether
 * its rectangle is restored, the state that follows it and a behaviour, and update_actors drives
 * each actor whose state is in range through that table once a frame. An actor's state indexes the
 * table directly, and the compile-time check below holds this by requiring each row's id to equal
 * its place. Each frame an actor's timer counts down. When it reaches 0 the state moves on to its
 * row's next, the step runs, and only then is the timer reloaded from the new row.
 * run_state_behaviour is the usual step: it hands the actor to its creature's behaviour, chosen by
 * the row's behaviour column.
 */
#include "actors/actor_states.h"

#include "actors/creatures.h"
#include "core/zorbo_objects.h"
#include "playfield/playfield_state.h"

namespace {
// Short names for the behaviour column, so each row stays one table row.
constexpr ActorBehaviour none = behaviour_none;
constexpr ActorBehaviour swim = behaviour_swimmer;
constexpr ActorBehaviour bomb = behaviour_bomb;
constexpr ActorBehaviour hop = behaviour_hopper;
constexpr ActorBehaviour carry = behaviour_carrier;
// restore and keep fill the fourth column. Keep rows, which are the conveyors and the bomb's
// after-blast frame, are drawn without their rectangle being restored from the background.
constexpr bool restore = true;
constexpr bool keep = false;
} // namespace

// A row's duration is how many frames it shows, and following next gives each animation's cycle.
// The six wave rows of 4 frames loop in 24 frames. Flag 0 shows objects 0, 1, 2, 1 for 4+4+3+4 =
// 15 frames. The bomb goes falling, lying 200, blast 10, after-blast 1, moving 1, then falling
// again. Resting bumpers, carrier jumps and falls, and the falling bomb name themselves as next,
// so they stay put until something else changes their state; their timer still runs out and
// reloads.
constexpr ActorState actor_states[actor_state_count] = {
    // conveyor running left, right
    {state_conveyor_left_0, obj_conveyor_left, 1, keep, state_conveyor_left_1, none},
    {state_conveyor_left_1, obj_conveyor_left + 1, 1, keep, state_conveyor_left_2, none},
    {state_conveyor_left_2, obj_conveyor_left + 2, 1, keep, state_conveyor_left_0, none},
    {state_conveyor_right_0, obj_conveyor_right, 1, keep, state_conveyor_right_1, none},
    {state_conveyor_right_1, obj_conveyor_right + 1, 1, keep, state_conveyor_right_2, none},
    {state_conveyor_right_2, obj_conveyor_right + 2, 1, keep, state_conveyor_right_0, none},
    // water edge seen from above, from below
    {state_wave_above_0, obj_wave_above, 4, restore, state_wave_above_1, none},
    {state_wave_above_1, obj_wave_above + 1, 4, restore, state_wave_above_2, none},
    {state_wave_above_2, obj_wave_above + 2, 4, restore, state_wave_above_3, none},
    {state_wave_above_3, obj_wave_above + 3, 4, restore, state_wave_above_4, none},
    {state_wave_above_4, obj_wave_above + 4, 4, restore, state_wave_above_5, none},
    {state_wave_above_5, obj_wave_above + 5, 4, restore, state_wave_above_0, none},
    {state_wave_below_0, obj_wave_below, 4, restore, state_wave_below_1, none},
    {state_wave_below_1, obj_wave_below + 1, 4, restore, state_wave_below_2, none},
    {state_wave_below_2, obj_wave_below + 2, 4, restore, state_wave_below_3, none},
    {state_wave_below_3, obj_wave_below + 3, 4, restore, state_wave_below_4, none},
    {state_wave_below_4, obj_wave_below + 4, 4, restore, state_wave_below_5, none},
    {state_wave_below_5, obj_wave_below + 5, 4, restore, state_wave_below_0, none},
    // bumpers: at rest, kicking
    {state_bumper_right_resting, obj_bumper, 1999, restore, state_bumper_right_resting, none},
    {state_bumper_right_kicking, obj_bumper + 1, 6, restore, state_bumper_right_resting, none},
    {state_bumper_left_resting, obj_bumper + 2, 2999, restore, state_bumper_left_resting, none},
    {state_bumper_left_kicking, obj_bumper + 3, 6, restore, state_bumper_left_resting, none},
    {state_bumper_up_resting, obj_bumper + 4, 3999, restore, state_bumper_up_resting, none},
    {state_bumper_up_kicking, obj_bumper + 5, 6, restore, state_bumper_up_resting, none},
    {state_bumper_down_resting, obj_bumper + 6, 4999, restore, state_bumper_down_resting, none},
    {state_bumper_down_kicking, obj_bumper + 7, 6, restore, state_bumper_down_resting, none},
    {state_bumper_right_down_resting, obj_bumper + 8, 1599, restore,
     state_bumper_right_down_resting, none},
    {state_bumper_right_down_kicking, obj_bumper + 9, 6, restore, state_bumper_right_down_resting,
     none},
    {state_bumper_left_down_resting, obj_bumper + 10, 2599, restore, state_bumper_left_down_resting,
     none},
    {state_bumper_left_down_kicking, obj_bumper + 11, 6, restore, state_bumper_left_down_resting,
     none},
    {state_bumper_right_up_resting, obj_bumper + 12, 3599, restore, state_bumper_right_up_resting,
     none},
    {state_bumper_right_up_kicking, obj_bumper + 13, 6, restore, state_bumper_right_up_resting,
     none},
    {state_bumper_left_up_resting, obj_bumper + 14, 4599, restore, state_bumper_left_up_resting,
     none},
    {state_bumper_left_up_kicking, obj_bumper + 15, 6, restore, state_bumper_left_up_resting, none},
    // flags of bases 0, 1, 2
    {state_flag0_0, obj_flag0, 4, restore, state_flag0_1, none},
    {state_flag0_1, obj_flag0 + 1, 4, restore, state_flag0_2, none},
    {state_flag0_2, obj_flag0 + 2, 3, restore, state_flag0_3, none},
    {state_flag0_3, obj_flag0 + 1, 4, restore, state_flag0_0, none},
    {state_flag1_0, obj_flag1, 4, restore, state_flag1_1, none},
    {state_flag1_1, obj_flag1 + 1, 4, restore, state_flag1_2, none},
    {state_flag1_2, obj_flag1 + 2, 4, restore, state_flag1_3, none},
    {state_flag1_3, obj_flag1 + 1, 3, restore, state_flag1_0, none},
    {state_flag2_0, obj_flag2, 4, restore, state_flag2_1, none},
    {state_flag2_1, obj_flag2 + 1, 4, restore, state_flag2_2, none},
    {state_flag2_2, obj_flag2 + 2, 3, restore, state_flag2_3, none},
    {state_flag2_3, obj_flag2 + 1, 3, restore, state_flag2_0, none},
    // swimmer: left, right, turning
    {state_swimming_left_0, obj_swimmer, 5, restore, state_swimming_left_1, swim},
    {state_swimming_left_1, obj_swimmer + 1, 2, restore, state_swimming_left_2, swim},
    {state_swimming_left_2, obj_swimmer, 5, restore, state_swimming_left_3, swim},
    {state_swimming_left_3, obj_swimmer + 2, 2, restore, state_swimming_left_0, swim},
    {state_swimming_right_0, obj_swimmer + 4, 5, restore, state_swimming_right_1, swim},
    {state_swimming_right_1, obj_swimmer + 5, 2, restore, state_swimming_right_2, swim},
    {state_swimming_right_2, obj_swimmer + 4, 5, restore, state_swimming_right_3, swim},
    {state_swimming_right_3, obj_swimmer + 6, 2, restore, state_swimming_right_0, swim},
    {state_swimmer_turning_left, obj_swimmer + 3, 3, restore, state_swimming_left_0, swim},
    {state_swimmer_turning_right, obj_swimmer + 3, 3, restore, state_swimming_right_0, swim},
    // ornament
    {state_ornament_resting, obj_ornament, 1200, restore, state_ornament_1, none},
    {state_ornament_1, obj_ornament + 4, 15, restore, state_ornament_2, none},
    {state_ornament_2, obj_ornament + 1, 15, restore, state_ornament_3, none},
    {state_ornament_3, obj_ornament + 2, 10, restore, state_ornament_4, none},
    {state_ornament_4, obj_ornament + 3, 14, restore, state_ornament_5, none},
    {state_ornament_5, obj_ornament + 2, 4, restore, state_ornament_resting, none},
    // bomb: falling, lying, blast, after the blast, moving
    {state_bomb_falling, obj_bomb, 4, restore, state_bomb_falling, bomb},
    {state_bomb_lying, obj_bomb, 200, restore, state_bomb_blast, bomb},
    {state_bomb_blast, obj_bomb + 1, 10, restore, state_bomb_after_blast, bomb},
    {state_bomb_after_blast, obj_bomb + 2, 1, keep, state_bomb_moving, bomb},
    {state_bomb_moving, obj_bomb, 1, restore, state_bomb_falling, bomb},
    // hopper
    {state_hopper_sitting, obj_hopper, 200, restore, state_hopper_choosing, hop},
    {state_hopper_choosing, obj_hopper + 1, 4, restore, state_hopper_sitting, hop},
    {state_hopper_looking, obj_hopper + 2, 10, restore, state_hopper_sitting, hop},
    {state_hopper_jumping, obj_hopper + 3, 7, restore, state_hopper_sitting, hop},
    {state_hopper_falling, obj_hopper + 4, 1, restore, state_hopper_sitting, hop},
    {state_hopper_spare_0, obj_hopper + 5, 7, restore, state_hopper_sitting, hop},
    {state_hopper_spare_1, obj_hopper + 6, 7, restore, state_hopper_sitting, hop},
    // carrier: right, resting right, jumping, falling; the same leftward
    {state_carrier_right_walking_0, obj_carrier, 4, restore, state_carrier_right_walking_1, carry},
    {state_carrier_right_walking_1, obj_carrier + 1, 4, restore, state_carrier_right_walking_0,
     carry},
    {state_carrier_right_resting, obj_carrier + 2, 60, restore, state_carrier_right_walking_0,
     carry},
    {state_carrier_right_jumping, obj_carrier + 3, 2, restore, state_carrier_right_jumping, carry},
    {state_carrier_right_falling, obj_carrier, 2, restore, state_carrier_right_falling, carry},
    {state_carrier_left_walking_0, obj_carrier + 4, 4, restore, state_carrier_left_walking_1,
     carry},
    {state_carrier_left_walking_1, obj_carrier + 5, 4, restore, state_carrier_left_walking_0,
     carry},
    {state_carrier_left_resting, obj_carrier + 6, 60, restore, state_carrier_left_walking_0, carry},
    {state_carrier_left_jumping, obj_carrier + 7, 2, restore, state_carrier_left_jumping, carry},
    {state_carrier_left_falling, obj_carrier + 4, 2, restore, state_carrier_left_falling, carry},
};

// Reads the row of the actor's current, already advanced state with no range check, since
// update_actors has made that check before calling. Rows with behaviour_none, such as the
// conveyors, waves and bumpers, do nothing here.
void run_state_behaviour(Actor& actor) {
    switch (actor_states[actor.state].behaviour) {
    case behaviour_swimmer:
        swimmer_behaviour(actor);
        break;
    case behaviour_bomb:
        bomb_behaviour(actor);
        break;
    case behaviour_hopper:
        hopper_behaviour(actor);
        break;
    case behaviour_carrier:
        carrier_behaviour(actor);
        break;
    case behaviour_none:
        break;
    }
}

void update_actors(ActorStep step) {
    for (int i = 0; i < actor_count; ++i) {
        Actor& actor = actors[i];
        // A state below 0 or past the table makes the actor skipped entirely, and its timer is
        // left untouched.
        if (actor.state < 0 || actor.state >= actor_state_count) {
            continue;
        }
        // A state of duration d shows for d frames: reloaded to 4, the timer reads 3, 2, 1 and
        // then 0, when the state moves on. A timer found at 0 or below goes negative instead, so
        // the state is not advanced but gets its full duration below, and the step sees that timer
        // as nonzero.
        actor.timer -= 1;
        if (actor.timer == 0) {
            actor.state = actor_states[actor.state].next;
        }
        if (step) {
            // The step sees timer 0 exactly when the state has just changed. The falling bomb
            // shows the order: after 4 frames falling moves on to falling, bomb_behaviour drops it
            // a pixel or switches it to lying, and the reload below then gives it 4 or 200 frames.
            step(actor);
            // A step may set an out-of-range state, and the reload would then read past the table,
            // so the actor is left as it is.
            if (actor.state < 0 || actor.state >= actor_state_count) {
                continue;
            }
        }
        // Only a timer below 1 is reloaded, so a step that changes the state while the timer is
        // still running leaves the new state to finish the old state's count.
        if (actor.timer < 1) {
            actor.timer = actor_states[actor.state].duration;
        }
    }
}

namespace {
// Evaluated at compile time. Missing trailing rows are zero-filled with id 0, so a table shorter
// than actor_state_count fails as well.
constexpr bool rows_in_order() {
    for (int i = 0; i < actor_state_count; ++i) {
        if (actor_states[i].id != i) {
            return false;
        }
    }
    return true;
}
static_assert(rows_in_order(), "every row stands at the place its name gives");
} // namespace
