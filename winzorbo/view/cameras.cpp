/*
 * Keeps one camera per player that follows its rocket. update_camera sets the view's top from the
 * rocket's height and its left edge from the rocket's x plus a lean, then clamps both to the
 * world. next_look_ahead moves the lean one step per call according to the rocket's horizontal
 * speed. The lean lives in the Camera between calls, so it builds up over successive frames;
 * reset_look_ahead sets both leans back to 0.
 */
#include "view/cameras.h"

#include "playfield/playfield_state.h"
#include "playfield/rocket.h"

#include <cmath>

Camera cameras[2];

void reset_look_ahead() {
    cameras[0].look_ahead = 0;
    cameras[1].look_ahead = 0;
}

namespace {
// Leaning forward by step up to limit, or swinging back twice as fast when
// the lean points the other way.
int lean_right(int look, int back, int step, int limit) {
    if (look < 0) {
        return look + back;
    }
    return look < limit ? look + step : look;
}

int lean_left(int look, int back, int step, int limit) {
    if (look > 0) {
        return look - back;
    }
    return look > -limit ? look - step : look;
}
} // namespace

// Below a speed of 1, the lean moves by 1 a frame toward 0; at speeds from 1 to 2, it only shrinks
// while it is beyond 10. For example, vx 5 from a lean of -3: lean_right adds 4 to give 1, then
// adds 2 a frame up to 40.
int next_look_ahead(int look, double vx) {
    if (std::fabs(vx) < 1.0) {
        return look > 0 ? look - 1 : (look < 0 ? look + 1 : 0);
    }
    if (vx > 8.0) {
        return lean_right(look, 8, 4, 80);
    }
    if (vx > 4.0) {
        return lean_right(look, 4, 2, 40);
    }
    if (vx > 2.0) {
        return lean_right(look, 2, 1, 25);
    }
    if (vx >= 1.0) {
        return look > 10 ? look - 1 : look;
    }
    if (vx < -8.0) {
        return lean_left(look, 8, 4, 80);
    }
    if (vx < -4.0) {
        return lean_left(look, 4, 2, 40);
    }
    if (vx < -2.0) {
        return lean_left(look, 2, 1, 25);
    }
    return look < -10 ? look + 1 : look;
}

void update_camera(Camera& camera, const Rocket& rocket, int width) {
    int world_width = cell_pixels * playfield_width;
    int world_height = cell_pixels * playfield_height;
    camera.y = rocket.y - 230;
    // A playfield under 24 cells tall is centred vertically instead of following the rocket.
    if (playfield_height < 24) {
        camera.y = (world_height - view_height) / 2;
    } else if (camera.y < 0) {
        camera.y = 0;
    } else if (camera.y > world_height - view_height) {
        camera.y = world_height - view_height;
    }
    camera.look_ahead = next_look_ahead(camera.look_ahead, rocket.vx);
    // The rocket (20 pixels) a little left of the middle, as it always was
    // in a view of 300.
    camera.x = rocket.x - (width / 2 - 10) + camera.look_ahead;
    if (camera.x < 0) {
        camera.x = 0;
    } else if (camera.x > world_width - width) {
        camera.x = world_width - width;
    }
}
