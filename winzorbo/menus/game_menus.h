#pragma once

#include "menus/menu.h"

// The five menus between the intro and shut-down.
extern Menu main_menu;
extern Menu play_menu;
extern Menu playfield_menu;
extern Menu options_menu;
extern Menu language_menu;
extern Menu players_menu;
// Play alone: fly, then the style, the computer's level and the playfields
// it draws from, each pressed through its values; back.
extern Menu alone_menu;

// Set by the quit item (and by the window's close button): the main-menu
// loop ends.
extern bool quit_chosen;

// The players menu's two lines for the current choice of pilots, in the
// current language.
void assign_player_texts();

// The play-alone menu's three lines for the remembered choice, in the
// current language.
void assign_alone_texts();

// Links the menus and gives every item its action; texts come with
// assign_menu_texts.
void set_up_menus();

// The options menu's lines for the window and its scaling as they are now.
void assign_window_texts();

// The window title and every fixed title and item text in the current
// language.
void assign_menu_texts();

// The first start: the two languages, Escape does nothing; the item chosen
// sets the language.
void choose_first_language();

// From the intro to the quit item: the main menu, its music and every menu
// under it.
void run_main_menu_loop();
