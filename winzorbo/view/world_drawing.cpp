/*
 * Draws each frame with dirty rectangles: draw_world copies the background over areas marked last
 * frame, then draws actors, rockets, shots and optionally pilot plans into the world bitmap,
 * marking what it draws. Each view with a width is then copied from its camera to the surface. The
 * water shimmers through its palette entry.
 */
#include "view/world_drawing.h"

#include "actors/actor_states.h"
#include "core/game_state.h"
#include "core/pilot_level.h"
#include "core/random.h"
#include "core/zorbo_objects.h"
#include "pilot/pilot.h"
#include "playfield/playfield_state.h"
#include "playfield/rocket.h"
#include "shots/shots.h"
#include "view/cameras.h"
#include "view/dirty_list.h"
#include "view/view_layout.h"

#include <algorithm>
#include <allegro.h>

namespace {
constexpr int water_colour = 253;

// Countdown is the calls left before the next colour change; colour starts at the water's first
// shade.
struct Shimmer {
    int countdown = 0;
    RGB colour{0, 17, 35, 0};
};
Shimmer shimmer;

void draw_rocket(const Rocket& rocket, int wreck, int first_sprite) {
    // A rocket with no health left shows its wreck; otherwise direction plus flame offsets the
    // first sprite.
    int index = rocket.health <= 0 ? wreck : first_sprite + rocket.direction + rocket.flame;
    draw_rle_sprite(world_bitmap, zorbo_object<RLE_SPRITE>(index), rocket.x, rocket.y);
    add_dirty(rocket.x, rocket.y, 20, 20);
}

void draw_actors() {
    for (int i = 0; i < actor_count; ++i) {
        const Actor& actor = actors[i];
        if (actor.state < 0 || actor.state >= actor_state_count) {
            continue;
        }
        const ActorState& state = actor_states[actor.state];
        auto* sprite = zorbo_object<RLE_SPRITE>(state.frame);
        draw_rle_sprite(world_bitmap, sprite, actor.x, actor.y);
        // Only restoring states are marked, so other frames are not erased by the next restore.
        if (state.restore) {
            add_dirty(actor.x, actor.y, sprite->w, sprite->h);
        }
    }
}

// Tuning aid: each computer pilot's planned way as dots, and a cross where
// it judges the other rocket to be while it has a shot.
void draw_pilot_plans() {
    constexpr int plan_colours[2] = {231, 225};
    for (int p = 0; p < 2; ++p) {
        if (!computer_flies(match_pilots[p])) {
            continue;
        }
        const PilotTrace& trace = pilot_trace(p);
        // Every second traced point is drawn, as a 2 by 2 dot.
        for (int i = 0; i < trace.count; i += 2) {
            rectfill(world_bitmap, trace.x[i], trace.y[i], trace.x[i] + 1, trace.y[i] + 1,
                     plan_colours[p]);
            add_dirty(trace.x[i], trace.y[i], 2, 2);
        }
        if (trace.aiming) {
            hline(world_bitmap, trace.aim_x - 6, trace.aim_y, trace.aim_x + 6, plan_colours[p]);
            vline(world_bitmap, trace.aim_x, trace.aim_y - 6, trace.aim_y + 6, plan_colours[p]);
            // The cross runs from aim minus 6 to plus 6, so 13 pixels square.
            add_dirty(trace.aim_x - 6, trace.aim_y - 6, 13, 13);
        }
    }
}
} // namespace

void draw_world() {
    acquire_bitmap(background_bitmap);
    // Restoring must come first, or it would erase sprites drawn this frame.
    restore_dirty(background_bitmap, world_bitmap);
    release_bitmap(background_bitmap);

    acquire_bitmap(world_bitmap);
    draw_actors();
    draw_rocket(rockets[0], obj_wreck1, obj_rocket1);
    draw_rocket(rockets[1], obj_wreck2, obj_rocket2);
    for (const Shot& shot : shots) {
        if (shot.y != 0) {
            rectfill(world_bitmap, shot.x, shot.y, shot.x + 1, shot.y + 1, 232);
            add_dirty(shot.x, shot.y, 2, 2);
        }
    }
    if (pilot_debug_view) {
        draw_pilot_plans();
    }
    release_bitmap(world_bitmap);

    acquire_bitmap(surface);
    for (int p = 0; p < 2; ++p) {
        // A view of width 0, as in a lone player's layout, is not copied.
        if (view_layout.view_width[p] > 0) {
            blit(world_bitmap, surface, cameras[p].x, cameras[p].y, view_layout.view_x[p], 0,
                 view_layout.view_width[p], view_height);
        }
    }
    release_bitmap(surface);
}

void draw_map_view(int x, int y) {
    blit(world_bitmap, surface, x, y, 0, 0, screen_width, screen_height);
}

void reset_shimmer() {
    shimmer = Shimmer{};
}

void shimmer_water() {
    if (shimmer.countdown != 0) {
        shimmer.countdown -= 1;
        return;
    }
    // With 5 here, the next five calls only count down, so the colour changes once every six
    // calls.
    shimmer.countdown = 5;
    // Green and blue drift by a small random step, held within 10..25 and 25..50.
    int g = std::clamp(shimmer.colour.g + zorbo_rand() % 3 - 1, 10, 25);
    int b = std::clamp(shimmer.colour.b + zorbo_rand() % 3 - 1, 25, 50);
    shimmer.colour.g = static_cast<unsigned char>(g);
    shimmer.colour.b = static_cast<unsigned char>(b);
    // Waits for vertical retrace only when a graphics driver is set, before recolouring every
    // water pixel.
    if (gfx_driver) {
        vsync();
    }
    set_color(water_colour, &shimmer.colour);
}
