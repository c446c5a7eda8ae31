#pragma once

struct Song;

// The menu music: loaded and started when the main menu first shows, paused
// around matches and the credits, which have music of their own.
extern Song* menu_song;

void start_menu_music();
void play_menu_music();
void stop_menu_music();
void free_menu_music();
