#pragma once

// Every row of the fixed state table that animated things run on, by name
// and in the table's order. The loader places actors in these states, the
// creatures move between them, the credits borrow two of them.
enum ActorStateId : int {
    state_conveyor_left_0,
    state_conveyor_left_1,
    state_conveyor_left_2,
    state_conveyor_right_0,
    state_conveyor_right_1,
    state_conveyor_right_2,
    // The water's edge seen from above (open space over water) and from
    // below (water under a half-cell surface); six frames each.
    state_wave_above_0,
    state_wave_above_1,
    state_wave_above_2,
    state_wave_above_3,
    state_wave_above_4,
    state_wave_above_5,
    state_wave_below_0,
    state_wave_below_1,
    state_wave_below_2,
    state_wave_below_3,
    state_wave_below_4,
    state_wave_below_5,
    // Bumpers by the way they kick: resting, then kicking back to rest.
    state_bumper_right_resting,
    state_bumper_right_kicking,
    state_bumper_left_resting,
    state_bumper_left_kicking,
    state_bumper_up_resting,
    state_bumper_up_kicking,
    state_bumper_down_resting,
    state_bumper_down_kicking,
    state_bumper_right_down_resting,
    state_bumper_right_down_kicking,
    state_bumper_left_down_resting,
    state_bumper_left_down_kicking,
    state_bumper_right_up_resting,
    state_bumper_right_up_kicking,
    state_bumper_left_up_resting,
    state_bumper_left_up_kicking,
    // The flags of bases 0, 1 and 2 waving, four frames each.
    state_flag0_0,
    state_flag0_1,
    state_flag0_2,
    state_flag0_3,
    state_flag1_0,
    state_flag1_1,
    state_flag1_2,
    state_flag1_3,
    state_flag2_0,
    state_flag2_1,
    state_flag2_2,
    state_flag2_3,
    state_swimming_left_0,
    state_swimming_left_1,
    state_swimming_left_2,
    state_swimming_left_3,
    state_swimming_right_0,
    state_swimming_right_1,
    state_swimming_right_2,
    state_swimming_right_3,
    state_swimmer_turning_left,
    state_swimmer_turning_right,
    state_ornament_resting,
    state_ornament_1,
    state_ornament_2,
    state_ornament_3,
    state_ornament_4,
    state_ornament_5,
    state_bomb_falling,
    state_bomb_lying,
    state_bomb_blast,
    state_bomb_after_blast,
    state_bomb_moving,
    state_hopper_sitting,
    state_hopper_choosing,
    state_hopper_looking,
    state_hopper_jumping,
    state_hopper_falling,
    state_hopper_spare_0, // poses no behaviour enters
    state_hopper_spare_1,
    state_carrier_right_walking_0,
    state_carrier_right_walking_1,
    state_carrier_right_resting,
    state_carrier_right_jumping,
    state_carrier_right_falling,
    state_carrier_left_walking_0,
    state_carrier_left_walking_1,
    state_carrier_left_resting,
    state_carrier_left_jumping,
    state_carrier_left_falling,
    actor_state_count,
};

// Bumper n (0..7, the order of the cell kinds) rests in its resting state
// and kicks in the one after it.
constexpr int bumper_count = 8;
constexpr ActorStateId bumper_resting_state(int bumper) {
    return static_cast<ActorStateId>(state_bumper_right_resting + 2 * bumper);
}
constexpr ActorStateId bumper_kicking_state(int bumper) {
    return static_cast<ActorStateId>(state_bumper_right_kicking + 2 * bumper);
}

// Base n's flag waves from its first frame.
constexpr ActorStateId flag_state(int base) {
    return static_cast<ActorStateId>(state_flag0_0 + 4 * base);
}

constexpr int wave_frames = 6;

static_assert(bumper_kicking_state(bumper_count - 1) == state_bumper_left_up_kicking);
static_assert(flag_state(2) == state_flag2_0);
