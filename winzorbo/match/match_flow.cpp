/*
 * Holds the match rules shared by the real-time loop and headless runs. begin_match resets scores
 * and picks the game kind from the base count. The caller then calls prepare_frame before each
 * frame, and while it returns true, run_frame_body, which moves the rockets, runs each rocket's
 * turn (flag rules, cell effects, controls, steering), actors, collision, shots, cameras and
 * drawing. The state lives in globals (match, rockets, actors, base_sites) plus round_running and
 * centre_column_changed here. There are three game kinds: shooting rounds decided by health,
 * two-base capture, and a central flag.
 */
#include "match/match_flow.h"

#include "actors/actor_states.h"
#include "core/pilot_level.h"
#include "core/random.h"
#include "core/text_format.h"
#include "core/text_table.h"
#include "match/match_state.h"
#include "match/message_box.h"
#include "pilot/pilot.h"
#include "playfield/playfield_state.h"
#include "playfield/rocket.h"
#include "rocket/controls.h"
#include "rocket/rocket_motion.h"
#include "rocket/rocket_step.h"
#include "rocket/surface_contact.h"
#include "shots/shots.h"
#include "sound/game_sounds.h"
#include "view/cameras.h"
#include "view/status_panel.h"
#include "view/view_layout.h"
#include "view/world_drawing.h"

#include <allegro.h>

namespace {
// True from set_up_round until a frame ends with a rocket's health at 0 or a score at the target.
bool round_running = false;
// A new round shows the centre column afresh at the end of its first frame.
bool centre_column_changed = false;

bool frames_continue() {
    return rockets[0].health > 0 && rockets[1].health > 0 && rockets[0].score < match.target &&
           rockets[1].score < match.target;
}

bool target_reached() {
    return rockets[0].score >= match.target || rockets[1].score >= match.target;
}

void announce(const std::string& line1, const char* line2) {
    if (!headless_match) {
        round_box(line1.c_str(), line2, text(text_round_go_on).c_str());
    }
}

// Only the second down gives player 0 the point, and only the first down gives player 1 the point;
// both down gives each a point. With a target of 3, both at 2 and both down, both reach 3 and the
// next target check ends the match.
void decide_shooting_round() {
    bool first_down = rockets[0].health <= 0;
    bool second_down = rockets[1].health <= 0;
    if (second_down && !first_down) {
        announce(round_winner_line(0), "<--");
        rockets[0].score += 1;
    } else if (first_down && second_down) {
        announce(text(text_draw), nullptr);
        rockets[0].score += 1;
        rockets[1].score += 1;
    } else if (first_down) {
        announce(round_winner_line(1), "-->");
        rockets[1].score += 1;
    }
}

void set_up_round() {
    // Shooting rounds and the first round reset both rockets and clear the shots. In flag games
    // later rounds respawn only a rocket whose health is at or below 0, so the other keeps its
    // place and its flag.
    if (match.kind == game_shooting || match.first_pass) {
        match.first_pass = false;
        clear_shots();
        centre_column_changed = true;
        reset_rocket(rockets[0], true);
        reset_rocket(rockets[1], true);
    } else {
        for (Rocket& rocket : rockets) {
            if (rocket.health <= 0) {
                reset_rocket(rocket, false);
            }
        }
    }
    reset_look_ahead();
    rocket_status_changed = true;
}

// The four input bits of this frame from whoever flies the rocket.
void take_controls(int p) {
    // A computer pilot writes input from its plan, an idle pilot gives 0, and anyone else is read
    // through read_controls.
    PilotLevel pilot = match_pilots[p];
    if (computer_flies(pilot)) {
        rockets[p].input = pilot_input(p);
    } else if (pilot == pilot_idle) {
        rockets[p].input = 0;
    } else {
        read_controls(p);
    }
}

void move_actor(int base, int x, int y) {
    // A base outside 0..base_count-1, or a site whose actor index is out of range (such as
    // negative), changes nothing.
    if (base < 0 || base >= base_count) {
        return;
    }
    int index = base_sites[base].actor;
    if (index >= 0 && index < actor_count) {
        actors[index].x = x;
        actors[index].y = y;
    }
}

// A flag brought to the player's own base: a point, and the flag goes back.
void deliver_home(Rocket& rocket, int pan) {
    rocket.score += 1;
    rocket_status_changed = true;
    // With carrying cleared, place_flags puts the flag back on its base in the same frame.
    rocket.carrying = 0;
    play_game_sound(sound_score, pan);
}

void flag_on_base(int base) {
    if (base >= 0 && base < base_count) {
        move_actor(base, base_sites[base].x, base_sites[base].y);
    }
}
} // namespace

std::string round_winner_line(int winner) {
    int you = lone_player();
    // A negative lone_player means two humans, so the line names the winner by number (winner 0
    // gives 1).
    if (you < 0) {
        return format_text(text(text_round_won), winner + 1, 256);
    }
    return text(winner == you ? text_you_win_round : text_computer_wins_round);
}

void begin_match(const int totals[2], int target) {
    match.kind = game_kind_for(base_count);
    match.target = target;
    match.totals[0] = totals[0];
    match.totals[1] = totals[1];
    match.first_pass = true;
    match.over = false;
    round_running = false;
    rockets[0].score = 0;
    rockets[1].score = 0;
    rockets[0].crashes = 0;
    rockets[1].crashes = 0;
    hit_channel = -1;
    reset_shimmer();
    // The pilots' own sequence starts where the game's stands and leaves it
    // untouched: a match flown by pilots and the same match replayed from
    // their recorded bits are one match.
    start_pilots(zorbo_rand_position());
    // In the central-flag game, the flags of bases 0 and 1 are moved to x -20, left of the
    // playfield, which leaves only the centre flag in play.
    if (match.kind == game_central_flag) {
        move_actor(0, -20, base_sites[0].y);
        move_actor(1, -20, base_sites[1].y);
    }
}

bool prepare_frame() {
    // Trace: on the first call round_running is false, the target is not reached, so the round is
    // set up. Later, when a rocket dies, frames_continue fails, the shooting round is scored, then
    // either the match ends or the next round is set up.
    if (round_running && frames_continue()) {
        return true;
    }
    if (round_running) {
        round_running = false;
        if (match.kind == game_shooting) {
            decide_shooting_round();
        }
    }
    if (target_reached()) {
        match.over = true;
        return false;
    }
    set_up_round();
    round_running = true;
    return frames_continue();
}

void apply_flag_rules(int p) {
    Rocket& rocket = rockets[p];
    Rocket& other = rockets[1 - p];
    // The cell under the point 10 pixels right of and below the rocket decides. Pan 0 is for
    // player 0 and 255 for player 1.
    std::int32_t kind = cell_kind_at(rocket.x + 10, rocket.y + 10);
    int pan = p * 255;
    if (match.kind == game_two_base) {
        // For p = 0 the flag is taken at cell_base + 1 (the other base) and scored at cell_base +
        // 0; for p = 1 the two are swapped.
        if (!rocket.carrying && kind == cell_base + 1 - p) {
            rocket.carrying = 1;
            play_game_sound(sound_score, pan);
        } else if (rocket.carrying && kind == cell_base + p) {
            deliver_home(rocket, pan);
        }
    } else if (match.kind == game_central_flag) {
        // The centre flag (cell_base + 2) is taken only while neither rocket holds it. Carrying it
        // onto the opponent's base gives the opponent the point and drops the flag.
        if (!rocket.carrying && !other.carrying && kind == cell_base + 2) {
            rocket.carrying = 1;
            play_game_sound(sound_score, pan);
        } else if (rocket.carrying && kind == cell_base + p) {
            deliver_home(rocket, pan);
        } else if (rocket.carrying && kind == cell_base + 1 - p) {
            other.score += 1;
            rocket_status_changed = true;
            rocket.carrying = 0;
            play_game_sound(sound_flag_lost, pan);
        }
    }
}

void place_flags(int p) {
    const Rocket& rocket = rockets[p];
    if (match.kind == game_two_base) {
        if (rocket.carrying) {
            // In the two-base game, player p carries the flag of base 1 - p, drawn 20 pixels above
            // the rocket.
            move_actor(1 - p, rocket.x, rocket.y - 20);
        } else {
            flag_on_base(1 - p);
        }
    } else if (match.kind == game_central_flag && p == 0) {
        if (rockets[0].carrying) {
            move_actor(2, rockets[0].x, rockets[0].y - 20);
        } else if (rockets[1].carrying) {
            move_actor(2, rockets[1].x, rockets[1].y - 20);
        } else {
            flag_on_base(2);
        }
    }
}

namespace {
// The match's own steps inside player p's frame: the shot and the flags.
class MatchSteps final : public RocketFrameSteps {
public:
    explicit MatchSteps(int player) : player_(player) {}
    void fire(Rocket& rocket) override { fire_shot(rocket); }
    // The :: prefix reaches the free place_flags, which the member of the same name would
    // otherwise hide.
    void place_flags(Rocket&) override { ::place_flags(player_); }
    bool crash_test(Rocket& rocket) override { return ::crash_test(rocket, player_); }

private:
    int player_;
};
} // namespace

void rocket_arrives(int p) {
    // The flag rules run before the cell effects, both on the position reached by move_rocket.
    apply_flag_rules(p);
    apply_cell_effects(rockets[p]);
}

void rocket_steers(int p) {
    Rocket& rocket = rockets[p];
    take_controls(p);
    MatchSteps steps(p);
    steer_rocket(rocket, steps);
    // The carry countdown runs after the steering step of this frame.
    count_down_carry(rocket);
}

void rocket_turn(int p) {
    rocket_arrives(p);
    rocket_steers(p);
}

void run_frame_body() {
    // Both rockets move before either takes its turn, so each turn sees both new positions. Player
    // 0's turn comes first, so if both reach the free centre flag in one frame, player 0 takes it.
    // The centre column and status panel are redrawn only when flagged, and the flags are then
    // cleared.
    shimmer_water();
    move_rocket(rockets[0]);
    move_rocket(rockets[1]);
    rocket_turn(0);
    rocket_turn(1);
    update_actors();
    rocket_collision(rockets[0], rockets[1]);
    update_shots();
    update_camera(cameras[0], rockets[0], camera_width(0));
    update_camera(cameras[1], rockets[1], camera_width(1));
    draw_world();
    if (centre_column_changed) {
        draw_centre_column();
        centre_column_changed = false;
    }
    if (rocket_status_changed) {
        draw_status_panel(match.totals);
        rocket_status_changed = false;
    }
}
