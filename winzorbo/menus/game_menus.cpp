/*
 * Builds the fixed menus from one table, fixed_menus, which gives each menu its parent, title and
 * items, and runs them. set_up_menus copies the links and actions in once. assign_menu_texts
 * copies the titles and item texts in the current language, then overwrites the items that show a
 * current value (the pilots, the play-alone choice, the window) through assign_player_texts,
 * assign_alone_texts and assign_window_texts; the actions also call these after changing a
 * setting. Every action gets the selected index, so one function can serve several items and tell
 * them apart by it. run_main_menu_loop repeats run_menu, whose actions move current_menu between
 * menus, until quit_chosen is set.
 */
#include "menus/game_menus.h"

#include "core/game_state.h"
#include "core/game_style.h"
#include "core/player_pads.h"
#include "core/settings.h"
#include "core/text_format.h"
#include "core/text_table.h"
#include "core/waiting.h"
#include "core/window_title.h"
#include "core/zorbo_objects.h"
#include "display/game_window.h"
#include "display/scaled_picture.h"
#include "menus/control_capture.h"
#include "menus/playfield_menu.h"
#include "menus/volume_panel.h"
#include "pads/pad_devices.h"
#include "screens/credits.h"
#include "sound/menu_music.h"

#include <allegro.h>
#include <iterator>
#include <utility>

Menu main_menu;
Menu play_menu;
Menu playfield_menu;
Menu options_menu;
Menu language_menu;
Menu players_menu;
Menu alone_menu;
bool quit_chosen = false;

namespace {
void quit(int) {
    quit_chosen = true;
}

void open_play_menu(int) {
    go_to_menu(&play_menu);
}

void open_options_menu(int) {
    // Alt+Enter or F11 may have changed the window since.
    assign_window_texts();
    go_to_menu(&options_menu);
}

void open_language_menu(int) {
    go_to_menu(&language_menu);
}

void show_credits(int) {
    run_credits();
}

void open_volume_panel(int) {
    run_volume_panel();
}

void open_controls_menu(int) {
    build_controls_menu();
    go_to_menu(&controls_menu);
}

// Items 4 and 5 of the options menu: the window or full screen, sharp or
// smooth scaling. The settings follow at once, as if the player had left.
void change_window(int index) {
    // Index 4 is the screen item, so anything else here is 5, the scaling item; the setting stores
    // what the window reports after the switch rather than a negated copy of the old setting.
    if (index == 4) {
        set_full_screen(!full_screen());
        settings.full_screen = full_screen();
    } else {
        set_smooth_picture(!smooth_picture());
        settings.smooth_scaling = smooth_picture();
    }
    assign_window_texts();
}

void open_players_menu(int) {
    assign_player_texts();
    go_to_menu(&players_menu);
}

void change_pilot(int player) {
    // Steps this player's pilot to its next choice, with the count of joysticks Allegro found
    // passed along; the players menu's two lines are then redone from the result.
    next_player_choice(settings, player, num_joysticks);
    assign_player_texts();
}

// A player on a pad is named by the pad, as its maker named it.
std::string player_line(TextId keyboard_or_computer, int player) {
    constexpr std::size_t line_buffer = 80;
    int pad = player_pad(settings, player);
    // Only a keyboard line for a player who has a pad gets a pad name; a computer level, or a
    // keyboard player without a pad (pad < 0), gets its text with the player's number counted from
    // 1, so player 0 shows as 1.
    if (keyboard_or_computer != text_player_keyboard || pad < 0) {
        return format_text(text(keyboard_or_computer), player + 1, line_buffer);
    }
    std::string name = pad_name(pad);
    // A pad without a name is called by its number, also counted from 1.
    if (name.empty()) {
        name = format_text(text(text_pad_unnamed), pad + 1, line_buffer);
    }
    // The player's number is filled in first and the name goes into that result second, each
    // formatting bounded by line_buffer.
    return format_text(format_text(text(text_player_pad), player + 1, line_buffer), name,
                       line_buffer);
}

void open_alone_menu(int) {
    assign_alone_texts();
    go_to_menu(&alone_menu);
}

void play_alone_now(int) {
    play_alone();
}

// Items 1..3 of the play-alone menu.
void change_alone_choice(int index) {
    AloneChoice& choice = settings.alone;
    // Item 0 flies and item 4 goes back through their own actions, so only 1, 2 and 3 reach here
    // and the last branch is the playfields.
    if (index == 1) {
        next_alone_style(choice);
    } else if (index == 2) {
        next_alone_level(choice);
    } else {
        next_alone_playfields(choice);
    }
    assign_alone_texts();
}

// Items 0..2: Bouncy, Lenient, Strict.
constexpr TextId style_notes[] = {text_note_bouncy, text_note_lenient, text_note_strict};

void choose_style(int index) {
    // The playfield menu is rebuilt after the style is set and before it is shown, so its texts
    // and previews are current.
    game_style = static_cast<GameStyle>(2 - index);
    build_playfield_menu();
    go_to_menu(&playfield_menu);
}

void choose_language(int index) {
    // Item 0 is Swedish, any other English; every fixed text is redone in that language before
    // going to the parent, which for this menu is the options menu, also after the first start.
    settings.language = index == 0 ? language_swedish : language_english;
    assign_menu_texts();
    go_to_menu(current_menu->parent);
}

// One item of a fixed menu: the text it gets and the action run_menu calls with its index.
struct FixedItem {
    TextId text_id;
    MenuAction action;
};

// The menus that never change but for their language.
struct FixedMenu {
    Menu* menu;
    Menu* parent;
    TextId title_id;
    int item_count;
    // Seven slots fit the longest menu, options; item_count says how many are used.
    FixedItem items[7];
};

// The players items' keyboard texts, the play-alone items 1..3 and the options items 4 and 5 are
// only placeholders that assign_menu_texts replaces right after copying them. The language menu
// has no back item, so it is left by Escape or by a choice.
const FixedMenu fixed_menus[] = {
    {&main_menu,
     nullptr,
     text_game_name,
     5,
     {{text_play, open_play_menu},
      {text_play_alone, open_alone_menu},
      {text_options, open_options_menu},
      {text_credits, show_credits},
      {text_quit, quit}}},
    {&play_menu,
     &main_menu,
     text_choose_style,
     4,
     {{text_style_bouncy, choose_style},
      {text_style_lenient, choose_style},
      {text_style_strict, choose_style},
      {text_back, go_back}}},
    {&options_menu,
     &main_menu,
     text_options,
     7,
     {{text_language, open_language_menu},
      {text_volume, open_volume_panel},
      {text_controls, open_controls_menu},
      {text_players, open_players_menu},
      {text_screen, change_window},
      {text_scaling, change_window},
      {text_back, go_back}}},
    {&players_menu,
     &options_menu,
     text_players,
     3,
     {{text_player_keyboard, change_pilot},
      {text_player_keyboard, change_pilot},
      {text_back, go_back}}},
    {&alone_menu,
     &main_menu,
     text_play_alone,
     5,
     {{text_alone_fly, play_alone_now},
      {text_alone_style, change_alone_choice},
      {text_alone_level, change_alone_choice},
      {text_alone_playfields, change_alone_choice},
      {text_back, go_back}}},
    {&language_menu,
     &options_menu,
     text_language,
     2,
     {{text_swedish, choose_language}, {text_english, choose_language}}},
};
} // namespace

void set_up_menus() {
    for (const FixedMenu& fixed : fixed_menus) {
        // Only the structure is set here; titles and item texts stay empty until assign_menu_texts
        // runs.
        fixed.menu->parent = fixed.parent;
        fixed.menu->count = static_cast<std::int8_t>(fixed.item_count);
        for (int i = 0; i < fixed.item_count; ++i) {
            fixed.menu->items[i].action = fixed.items[i].action;
        }
    }
    // The playfield and controls menus are built elsewhere each time they are opened, so only
    // their parents are linked here.
    playfield_menu.parent = &main_menu;
    controls_menu.parent = &options_menu;
}

void assign_player_texts() {
    static constexpr TextId pilot_texts[] = {text_player_keyboard, text_player_easy,
                                             text_player_normal, text_player_hard};
    for (int p = 0; p < 2; ++p) {
        // pilot_texts is indexed by the PilotLevel value itself; a pilot that computer_flies
        // rejects shows as the keyboard line, which player_line may turn into a pad's name.
        PilotLevel pilot = computer_flies(settings.pilots[p]) ? settings.pilots[p] : pilot_player;
        set_item_text(players_menu.items[p], player_line(pilot_texts[pilot], p));
    }
}

void assign_alone_texts() {
    static constexpr TextId style_texts[] = {text_style_strict, text_style_lenient,
                                             text_style_bouncy};
    static constexpr TextId level_texts[] = {text_level_easy, text_level_normal, text_level_hard};
    static constexpr TextId playfield_texts[] = {text_playfields_shooting, text_playfields_flags,
                                                 text_playfields_any};
    const AloneChoice& choice = settings.alone;
    // Item i + 1 gets line i, item 0 being fly. A level the computer does not fly falls back to
    // the first text, easy; a computer level counts from pilot_easy, so pilot_easy shows easy.
    const std::pair<TextId, TextId> lines[] = {
        {text_alone_style, style_texts[choice.style]},
        {text_alone_level,
         level_texts[computer_flies(choice.level) ? choice.level - pilot_easy : 0]},
        {text_alone_playfields, playfield_texts[choice.playfields]},
    };
    for (int i = 0; i < static_cast<int>(std::size(lines)); ++i) {
        set_item_text(alone_menu.items[i + 1],
                      format_text(text(lines[i].first), text(lines[i].second), 80));
    }
    // The play menu's note on the style, since the style is chosen here too.
    alone_menu.items[1].note = text(style_notes[2 - choice.style]);
}

void assign_window_texts() {
    // Both texts come from the window's state at this moment, not from the settings, so they show
    // the window as it is, whatever changed it.
    set_item_text(options_menu.items[4],
                  format_text(text(text_screen),
                              text(full_screen() ? text_screen_full : text_screen_window), 80));
    set_item_text(options_menu.items[5],
                  format_text(text(text_scaling),
                              text(smooth_picture() ? text_scaling_smooth : text_scaling_sharp),
                              80));
}

void assign_menu_texts() {
    // The fixed texts go first; the three calls at the end must follow them, since they overwrite
    // items this loop has just set.
    show_window_title(text(text_game_name));
    for (const FixedMenu& fixed : fixed_menus) {
        fixed.menu->title = text(fixed.title_id);
        for (int i = 0; i < fixed.item_count; ++i) {
            set_item_text(fixed.menu->items[i], text(fixed.items[i].text_id));
        }
    }
    for (int i = 0; i < static_cast<int>(std::size(style_notes)); ++i) {
        play_menu.items[i].note = text(style_notes[i]);
    }
    assign_player_texts();
    assign_alone_texts();
    assign_window_texts();
}

void choose_first_language() {
    // Swedish is set before any text is made, so the language menu first shows in Swedish with
    // item 0 selected unless it was left before; Escape is not allowed, so only a choice or a
    // close request ends run_menu.
    settings.language = language_swedish;
    go_to_menu(&language_menu);
    assign_menu_texts();
    run_menu(false);
}

void run_main_menu_loop() {
    // The main menu is made current before run_menu, which works on current_menu.
    go_to_menu(&main_menu);
    start_menu_music();
    assign_menu_texts();
    // Reset so the loop can run again after an earlier quit.
    quit_chosen = false;
    while (!quit_chosen) {
        // Each call is one interaction; the loop comes back after every action and every Escape,
        // and a close request, for which run_menu returns at once, ends it.
        run_menu(true);
        if (close_requested()) {
            quit_chosen = true;
        }
    }
    free_menu_music();
}
