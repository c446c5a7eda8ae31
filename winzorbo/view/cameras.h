#pragma once

struct Rocket;

// Each player's half of the screen; the centre column between them shows
// the kind of game and the status panel.
constexpr int view_width = 300;
constexpr int view_height = 480;
constexpr int left_view_x = 0;
constexpr int centre_column_x = 300;
constexpr int right_view_x = 340;

// Where a view looks: top-left of its 300x480 window in world pixels, and
// how far it leans ahead of a fast rocket.
struct Camera {
    int x = 0;
    int y = 0;
    int look_ahead = 0; // -80..80
};

extern Camera cameras[2];

void reset_look_ahead();

// One step of the lean toward where the rocket is heading.
int next_look_ahead(int look_ahead, double vx);

// Follows the rocket with a view width pixels wide.
void update_camera(Camera& camera, const Rocket& rocket, int width);
