#pragma once

// The game draws one fixed-size picture; Allegro's X11 driver would put it
// into a window of exactly that size. Here every update Allegro makes goes
// instead into a picture the X server keeps, and the server's RENDER
// extension scales it into the window, whatever the window's size: the
// game's drawing is the same at every size.
//
// Everything here runs under Allegro's own X lock, on the connection
// Allegro drew on, so updates from the program thread and redraws from
// Allegro's input thread come in one order.

// Takes over Allegro's window updates once the graphics mode is set. Does
// nothing (Allegro keeps drawing as before) off X11, without RENDER or on a
// visual RENDER cannot scale. True when the picture is scaled.
bool start_scaled_picture();

// Gives the window updates back to Allegro and frees what the X server
// holds for us; before the graphics mode goes away.
void stop_scaled_picture();

bool scaled_picture_running();

// The window has a new size (or showed again): the picture is placed anew
// and everything is drawn, the bars beside it black.
void place_scaled_picture(int window_width, int window_height);

// Sharp keeps pixels square by whole-number scaling; smooth fills as much
// of the window as the shape allows, filtered.
void set_smooth_picture(bool smooth);
bool smooth_picture();
