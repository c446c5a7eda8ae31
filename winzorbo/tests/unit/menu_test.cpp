/*
 * Exercises the menus, control capture, control names and the volume panel by running them against
 * a ScriptedPlayer, whose typed keys are used in order and whose on_wait runs at every wait, so it
 * can look at the surface or change key[] and joy[] mid-run. When the script runs out the window
 * closes unless close_when_out is false, and forget_close_request clears that before the next run.
 * MenuTest rebuilds the menus and texts before each test; with MarkedTexts, texts come out as a
 * language letter and an id, such as E0 or S6.
 */
#include "core/control_code.h"
#include "core/game_state.h"
#include "core/player_pads.h"
#include "core/program_directory.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/waiting.h"
#include "core/window_title.h"
#include "core/zorbo_objects.h"
#include "display/game_window.h"
#include "display/scaled_picture.h"
#include "menus/control_capture.h"
#include "menus/game_menus.h"
#include "menus/menu.h"
#include "menus/volume_panel.h"
#include "playfield_fixture.h"
#include "scripted_player.h"
#include "sound/menu_music.h"
#include "sound/sound_layer.h"
#include "view/start_banner.h"

#include <algorithm>
#include <allegro.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// A menu of count items without actions, texts of growing width.
Menu plain_menu(int count) {
    // Item i gets i % 12 + 1 letters W, so item 0 is one W and item 13 is two.
    Menu menu;
    menu.title = "Test";
    menu.count = static_cast<std::int8_t>(count);
    for (int i = 0; i < count; ++i) {
        set_item_text(menu.items[i], std::string(static_cast<std::size_t>(i % 12 + 1), 'W'));
    }
    return menu;
}

class MenuTest : public ::testing::Test {
protected:
    // Remembered selections and current_menu are globals, so they are reset here; otherwise a test
    // would start where an earlier one left a menu.
    void SetUp() override {
        set_up_menus();
        assign_menu_texts();
        for (Menu* menu :
             {&main_menu, &play_menu, &playfield_menu, &options_menu, &language_menu}) {
            menu->remembered = 0;
        }
        current_menu = nullptr;
    }
    // run_menu works on current_menu and selection, so setting both enters a menu at a given item.
    void enter(Menu& menu, int chosen) {
        current_menu = &menu;
        selection = static_cast<std::int8_t>(chosen);
    }
    MarkedTexts marked;
    // One player serves the whole test, so a script typed once can span several run_menu calls.
    ScriptedPlayer player;
};

TEST_F(MenuTest, KeysMoveTheSelectionAndEnterReturnsIt) {
    struct Case {
        const char* label;
        int start;
        std::vector<int> keys;
        int chosen;
    } cases[] = {
        {"Up on the first wraps to the last", 0, {KEY_UP}, 4},
        {"Down on the last wraps to the first", 4, {KEY_DOWN}, 0},
        {"Down twice", 1, {KEY_DOWN, KEY_DOWN}, 3},
        {"End, then Up", 0, {KEY_END, KEY_UP}, 3},
        {"Home", 3, {KEY_HOME}, 0},
        {"other keys do nothing", 2, {KEY_A, KEY_F1, KEY_LEFT}, 2},
    };
    // With five items, Up on item 0 wraps to 4, and End then Up gives 3. run_menu(true) returns
    // the chosen index and leaves it in selection.
    for (const Case& c : cases) {
        Menu menu = plain_menu(5);
        enter(menu, c.start);
        for (int k : c.keys) {
            player.type({k});
        }
        player.type({KEY_ENTER});
        EXPECT_EQ(run_menu(true), c.chosen) << c.label;
        EXPECT_EQ(selection, c.chosen) << c.label;
    }
    // The script never ran dry across all the cases.
    EXPECT_FALSE(player.ran_out);
}

TEST_F(MenuTest, SpaceAndKeypadEnterChooseToo) {
    // Down from 0, then the confirm key, picks item 1 just as Enter would.
    for (int confirm : {KEY_SPACE, KEY_ENTER_PAD}) {
        Menu menu = plain_menu(3);
        enter(menu, 0);
        player.type({KEY_DOWN, confirm});
        EXPECT_EQ(run_menu(true), 1);
    }
}

TEST_F(MenuTest, ThirtyItemsScrollWithTheSelection) {
    // first_visible_item keeps up to 8 items above the selection: 9 gives 1 and 20 gives 12, and
    // from 21 on the list stops at 13. The up arrow shows whenever first is above 0, the down
    // arrow until first reaches 13.
    struct Case {
        int chosen;
        int first;
        bool up;
        bool down;
    } cases[] = {{0, 0, false, true},   {7, 0, false, true},  {8, 0, false, true},
                 {9, 1, true, true},    {20, 12, true, true}, {21, 13, true, false},
                 {22, 13, true, false}, {29, 13, true, false}};
    auto* up_arrow = zorbo_object<RLE_SPRITE>(obj_arrow_up);
    for (const Case& c : cases) {
        EXPECT_EQ(first_visible_item(30, c.chosen), c.first) << c.chosen;
        Menu menu = plain_menu(30);
        enter(menu, c.chosen);
        player.type({KEY_ENTER});
        ASSERT_EQ(run_menu(true), c.chosen);
        // What the player saw last: the arrows, and line k showing item first + k.
        BITMAP* arrows = create_bitmap(640, 480);
        // The arrow sprite is drawn alone to make sure it has pixels in colours 224 to 255 at
        // (310, 60); otherwise comparing with the title could not detect it.
        clear_to_color(arrows, 0);
        draw_rle_sprite(arrows, up_arrow, 310, 60);
        int arrow_pixels = 0;
        for (int colour = 224; colour < 256; ++colour) {
            arrow_pixels += count_colour(arrows, 310, 60, 20, 20, colour);
        }
        destroy_bitmap(arrows);
        ASSERT_GT(arrow_pixels, 0);
        BITMAP* title = zorbo_object<BITMAP>(obj_title);
        // The title picture sits 40 rows down, so screen row y matches its row y - 40; any
        // differing pixel in the 20x20 square means an arrow was drawn there.
        auto differs_from_title = [&](int x, int y) {
            int changed = 0;
            for (int row = y; row < y + 20; ++row) {
                for (int column = x; column < x + 20; ++column) {
                    changed += getpixel(surface, column, row) != getpixel(title, column, row - 40);
                }
            }
            return changed > 0;
        };
        EXPECT_EQ(differs_from_title(310, 60), c.up) << c.chosen;
        EXPECT_EQ(differs_from_title(310, 420), c.down) << c.chosen;
        // Line k sits at y = 80 + 20k; its colour-252 pixels must equal those of item first + k's
        // text drawn alone, centred at 320.
        for (int line = 0; line < visible_menu_items; ++line) {
            int item = c.first + line;
            int y = 80 + 20 * line;
            int drawn = count_colour(surface, 0, y, 640, 20, 252);
            BITMAP* expected = create_bitmap(640, 20);
            clear_to_color(expected, 0);
            textout_centre_ex(expected, game_font, menu.items[item].text.c_str(), 320, 0, 252, -1);
            int wanted = count_colour(expected, 0, 0, 640, 20, 252);
            destroy_bitmap(expected);
            if (item != c.chosen) { // the selected line also has the markers
                EXPECT_EQ(drawn, wanted) << "selection " << c.chosen << " line " << line;
            }
        }
    }
}

// Screen rows of the title picture's logo (the picture sits 40 rows down).
constexpr int logo_top = 95;
constexpr int logo_bottom = 170;

TEST_F(MenuTest, ShortMenusLeaveTheLogoUncoveredAndLongOnesUseTheWholeHeight) {
    BITMAP* title = zorbo_object<BITMAP>(obj_title);
    for (Menu* menu : {&main_menu, &play_menu, &options_menu, &language_menu}) {
        for (int chosen = 0; chosen < menu->count; ++chosen) {
            enter(*menu, chosen);
            int covered = -1;
            // covered is recounted at each wait, so the last frame before the window closes is the
            // one checked.
            player.on_wait = [&] {
                covered = 0;
                for (int y = logo_top; y < logo_bottom; ++y) {
                    for (int x = 0; x < 640; ++x) {
                        covered += getpixel(surface, x, y) != getpixel(title, x, y - 40);
                    }
                }
            };
            run_menu(true); // the script is empty: the window closes
            EXPECT_EQ(covered, 0) << menu->title << " selection " << chosen;
            // The empty script left a close request, which would end the next run_menu at once.
            forget_close_request();
        }
    }
    // A list of max_menu_items starts at row 80, above the logo's top row 95.
    EXPECT_EQ(menu_list_top(max_menu_items), 80);
}

TEST_F(MenuTest, EachStyleIsExplainedUnderTheListWhileSelected) {
    // Lines of the play menu: the four items, then the note.
    int note_y = menu_list_top(play_menu.count) + 20 * play_menu.count + 10;
    std::vector<std::string> notes;
    for (int chosen = 0; chosen < play_menu.count; ++chosen) {
        enter(play_menu, chosen);
        int drawn = -1;
        player.on_wait = [&] { drawn = count_colour(surface, 0, note_y, 640, 20, 254); };
        run_menu(true);
        forget_close_request();
        const std::string& note = play_menu.items[chosen].note;
        BITMAP* expected = create_bitmap(640, 20);
        clear_to_color(expected, 0);
        textout_centre_ex(expected, game_font, note.c_str(), 320, 0, 254, -1);
        EXPECT_EQ(drawn, count_colour(expected, 0, 0, 640, 20, 254)) << chosen;
        destroy_bitmap(expected);
        notes.push_back(note);
    }
    // Bouncy, Lenient and Strict each have their own; Back none.
    std::vector<std::string> wanted;
    for (int id : {text_note_bouncy, text_note_lenient, text_note_strict}) {
        wanted.push_back("E" + std::to_string(id));
    }
    wanted.push_back("");
    // With English texts the notes read as E plus the note's id, so they can be compared with
    // wanted.
    settings.language = language_english;
    assign_menu_texts();
    notes.clear();
    for (int i = 0; i < play_menu.count; ++i) {
        notes.push_back(play_menu.items[i].note);
    }
    EXPECT_EQ(notes, wanted);
}

TEST(MenuTexts, StyleNotesFitTheScreenInBothLanguages) {
    // Uses the real texts of the built data, not marks; the global texts and settings are put back
    // at the end. Each note must be at most 600 pixels wide.
    load_built_zorbo_data();
    TextTable previous = texts;
    set_program_directory(WINZORBO_BUILT_DATA);
    load_texts();
    Settings kept = settings;
    for (int language : {language_swedish, language_english}) {
        settings.language = language;
        for (int id : {text_note_bouncy, text_note_lenient, text_note_strict}) {
            const std::string& note = text(id);
            EXPECT_FALSE(note.empty()) << id;
            EXPECT_LE(text_length(game_font, note.c_str()), 600) << note;
        }
    }
    settings = kept;
    texts = previous;
}

TEST_F(MenuTest, EscapeInTheMainMenuMovesToQuit) {
    enter(main_menu, 0);
    // Escape moves the selection to item 1, which Enter then chooses, setting quit_chosen while
    // the main menu stays current.
    player.type({KEY_ESC});
    player.type({KEY_ENTER});
    quit_chosen = false;
    EXPECT_EQ(run_menu(true), 1);
    EXPECT_TRUE(quit_chosen);
    EXPECT_EQ(current_menu, &main_menu);
}

TEST_F(MenuTest, EscapeGoesBackToTheParentAndBackRemembersTheSelection) {
    enter(main_menu, 2);
    player.type({KEY_ENTER}); // options
    // Enter on main item 2 returns 1 and makes options current.
    EXPECT_EQ(run_menu(true), 1);
    ASSERT_EQ(current_menu, &options_menu);
    player.type({KEY_DOWN, KEY_ESC});
    // Escape returns 0, goes back to the parent and leaves its selection at 2; options keeps the 1
    // that Down gave it.
    EXPECT_EQ(run_menu(true), 0);
    EXPECT_EQ(current_menu, &main_menu);
    EXPECT_EQ(selection, 2);
    player.type({KEY_ENTER}); // options again: the selection it had
    run_menu(true);
    EXPECT_EQ(current_menu, &options_menu);
    EXPECT_EQ(selection, 1);
    // End reaches the last options item, whose Enter returns to the main menu.
    player.type({KEY_END, KEY_ENTER}); // back
    run_menu(true);
    EXPECT_EQ(current_menu, &main_menu);
}

TEST_F(MenuTest, EachPlayersLineMovesThroughTheKeyboardAndTheThreeLevels) {
    settings.language = language_english;
    settings.pilots[0] = settings.pilots[1] = pilot_player;
    set_up_menus();
    assign_menu_texts();
    enter(main_menu, 2);
    // Enter opens options, and three Downs reach its fourth line, which opens the players menu.
    player.type({KEY_ENTER, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER}); // options, players
    run_menu(true);
    run_menu(true);
    ASSERT_EQ(current_menu, &players_menu);
    const struct {
        PilotLevel level;
        const char* line;
    } steps[] = {{pilot_easy, "E61 2"},
                 {pilot_normal, "E62 2"},
                 {pilot_hard, "E63 2"},
                 {pilot_player, "E60 2"}};
    // Each Enter on player 2's line moves its pilot one step: easy, normal, hard, then back to the
    // player, and the line's text follows, ending in the player's number.
    selection = 1;
    for (const auto& step : steps) {
        player.type({KEY_ENTER});
        EXPECT_EQ(run_menu(true), 1);
        EXPECT_EQ(settings.pilots[1], step.level);
        EXPECT_EQ(players_menu.items[1].text, step.line);
        EXPECT_EQ(settings.pilots[0], pilot_player); // the other line stays
    }
    EXPECT_EQ(current_menu, &players_menu);
    // A level chosen before survives a change of language.
    settings.pilots[0] = pilot_hard;
    assign_menu_texts();
    EXPECT_EQ(players_menu.items[0].text, "E63 1");
    settings.pilots[0] = pilot_player;
}

TEST_F(MenuTest, TheWindowLinesToggleFullScreenAndScalingAndKeepThem) {
    settings.language = language_english;
    set_up_menus();
    assign_menu_texts();
    ASSERT_FALSE(full_screen());
    ASSERT_FALSE(smooth_picture());
    enter(options_menu, 4);
    const struct {
        int line;
        bool full;
        bool smooth;
        const char* screen_text;
        const char* scaling_text;
    } steps[] = {{4, true, false, "E81 E83", "E84 E85"},
                 {5, true, true, "E81 E83", "E84 E86"},
                 {4, false, true, "E81 E82", "E84 E86"},
                 {5, false, false, "E81 E82", "E84 E85"}};
    for (const auto& step : steps) {
        selection = static_cast<std::int8_t>(step.line);
        player.type({KEY_ENTER});
        EXPECT_EQ(run_menu(true), 1);
        EXPECT_EQ(current_menu, &options_menu);
        EXPECT_EQ(full_screen(), step.full);
        EXPECT_EQ(smooth_picture(), step.smooth);
        EXPECT_EQ(settings.full_screen, step.full);
        EXPECT_EQ(settings.smooth_scaling, step.smooth);
        EXPECT_EQ(options_menu.items[4].text, step.screen_text);
        EXPECT_EQ(options_menu.items[5].text, step.scaling_text);
    }
}

TEST_F(MenuTest, WithoutEscapeTheFirstStartMustChooseALanguage) {
    settings.language = language_english;
    // Both Escapes are ignored; Down moves to the second item, English, and Enter picks it.
    player.type({KEY_ESC, KEY_ESC, KEY_DOWN, KEY_ENTER});
    choose_first_language();
    EXPECT_EQ(settings.language, language_english);
    EXPECT_FALSE(player.ran_out);
    // The menu was shown in Swedish.
    EXPECT_EQ(language_menu.items[0].text, "E7");
}

TEST_F(MenuTest, ChangingTheLanguageRenamesEveryMenuAndTheWindow) {
    settings.language = language_swedish;
    assign_menu_texts();
    EXPECT_EQ(window_title(), "S0");
    enter(options_menu, 0);
    player.type({KEY_ENTER}); // the language menu
    run_menu(true);
    ASSERT_EQ(current_menu, &language_menu);
    EXPECT_EQ(language_menu.title, "S6");
    player.type({KEY_DOWN, KEY_ENTER}); // English
    run_menu(true);
    EXPECT_EQ(settings.language, language_english);
    EXPECT_EQ(current_menu, &options_menu);
    EXPECT_EQ(window_title(), "E0");
    struct Expected {
        Menu* menu;
        std::string title;
        std::vector<std::string> items;
    } expected[] = {
        {&main_menu, "E0", {"E1", "E64", "E2", "E3", "E4"}},
        {&play_menu, "E41", {"E44", "E43", "E42", "E5"}},
        // The window's lines say how it is now: a window, sharp.
        {&options_menu, "E2", {"E6", "E9", "E12", "E59", "E81 E82", "E84 E85", "E5"}},
        {&language_menu, "E6", {"E7", "E8"}},
        // The players' lines name the player and who flies.
        {&players_menu, "E59", {"E60 1", "E60 2", "E5"}},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(e.menu->title, e.title);
        ASSERT_EQ(e.menu->count, static_cast<int>(e.items.size()));
        for (std::size_t i = 0; i < e.items.size(); ++i) {
            EXPECT_EQ(e.menu->items[i].text, e.items[i]);
            // half_width is half the text's pixel length, so it has to follow every change of
            // text.
            EXPECT_EQ(e.menu->items[i].half_width, text_length(game_font, e.items[i].c_str()) / 2);
        }
    }
}

TEST_F(MenuTest, TheCloseButtonEndsTheMainMenuLoop) {
    player.type({KEY_DOWN, KEY_ENTER, KEY_DOWN}); // into the options, then the window closes
    run_main_menu_loop();
    // The script ran dry, the window closed, and the loop ended with quit_chosen set and the menu
    // song released.
    EXPECT_TRUE(player.ran_out);
    EXPECT_TRUE(quit_chosen);
    EXPECT_EQ(menu_song, nullptr);
}

TEST_F(MenuTest, QuitEndsTheMainMenuLoopWithTheMenuMusic) {
    std::vector<std::string> log;
    sound_record(&log);
    player.type({KEY_UP, KEY_ENTER});
    run_main_menu_loop();
    sound_record(nullptr);
    EXPECT_FALSE(player.ran_out);
    std::vector<std::string> music;
    // Only lines beginning with song are kept; song_load is cut to its name since the rest of its
    // line is left unchecked.
    for (const std::string& line : log) {
        if (line.rfind("song", 0) == 0) {
            music.push_back(line.rfind("song_load", 0) == 0 ? "song_load" : line);
        }
    }
    std::vector<std::string> expected = {"song_load",
                                         "song_volume " + std::to_string(settings.music_volume),
                                         "song_play", "song_free", "song_stop"};
    EXPECT_EQ(music, expected);
}

TEST_F(MenuTest, CaptureAsksForEveryControlAndEscapeKeepsTheOldKey) {
    default_controls(settings);
    Settings before_capture = settings;
    BITMAP* before = create_bitmap(640, 480);
    clear_to_color(surface, 7);
    blit(surface, before, 0, 0, 0, 0, 640, 480);
    // capture_controls_of(0) asks the four actions of player 1, then of player 2. The first Escape
    // keeps player 1's left key and the second keeps player 2's gas key; the other six answers are
    // stored.
    player.type({KEY_ESC, KEY_Z, KEY_X, KEY_C, KEY_LEFT, KEY_RIGHT, KEY_ESC, KEY_DOWN});
    int boxes_seen = 0;
    // One wait per prompt shows the box at (320, 165), eight in all; afterwards the surface is put
    // back to colour 7.
    player.on_wait = [&] { boxes_seen += getpixel(surface, 320, 165) != 7; };
    capture_controls_of(0);
    EXPECT_EQ(settings.controls[action_left][0], before_capture.controls[action_left][0]);
    EXPECT_EQ(settings.controls[action_right][0], KEY_Z);
    EXPECT_EQ(settings.controls[action_gas][0], KEY_X);
    EXPECT_EQ(settings.controls[action_fire][0], KEY_C);
    EXPECT_EQ(settings.controls[action_left][1], KEY_LEFT);
    EXPECT_EQ(settings.controls[action_right][1], KEY_RIGHT);
    EXPECT_EQ(settings.controls[action_gas][1], before_capture.controls[action_gas][1]);
    EXPECT_EQ(settings.controls[action_fire][1], KEY_DOWN);
    EXPECT_EQ(boxes_seen, 8);
    EXPECT_EQ(count_colour(surface, 0, 0, 640, 480, 7), 640 * 480); // put back
    destroy_bitmap(before);
}

TEST_F(MenuTest, OnePlayersControlsAloneLeaveTheOthers) {
    for (int chosen : {1, 2}) {
        default_controls(settings);
        Settings before = settings;
        player.type({KEY_Z, KEY_X, KEY_C, KEY_V});
        capture_controls_of(chosen);
        // Capturing player 1 or 2 changes only column chosen - 1, so the other column is 2 -
        // chosen: 1 for player 1, 0 for player 2.
        int other = 2 - chosen; // index of the player not asked
        for (int action = 0; action < control_action_count; ++action) {
            EXPECT_EQ(settings.controls[action][other], before.controls[action][other]);
        }
        EXPECT_EQ(settings.controls[action_left][chosen - 1], KEY_Z);
        EXPECT_EQ(settings.controls[action_fire][chosen - 1], KEY_V);
        EXPECT_FALSE(player.ran_out);
    }
}

TEST_F(MenuTest, CaptureTakesCtrlShiftAndAltOnlyWhenFreshlyPressed) {
    for (int modifier : {KEY_LCONTROL, KEY_RCONTROL, KEY_LSHIFT, KEY_RSHIFT, KEY_ALT, KEY_ALTGR}) {
        // Held from before the prompt: not taken until let go and pressed.
        key[modifier] = 1;
        long pressed_again_at = 0;
        player.on_wait = [&] {
            // Let go at wait 3, pressed at 5, let go at 8: the capture returns the modifier only
            // after the release, so key[modifier] is 0 when it returns.
            if (player.waits == 3) {
                key[modifier] = 0;
            } else if (player.waits == 5) {
                key[modifier] = 1;
                pressed_again_at = player.waits;
            } else if (player.waits == 8) {
                key[modifier] = 0;
            } else if (player.waits == 100) {
                request_close(); // never taken: the old key comes back
            }
        };
        player.close_when_out = false;
        // Waits count from this capture, so the numbers in on_wait refer to it.
        player.waits = 0;
        EXPECT_EQ(capture_control("E14 1", 1, KEY_A), modifier) << modifier;
        EXPECT_EQ(pressed_again_at, 5);
        EXPECT_EQ(key[modifier], 0) << "taken before it was let go";
        key[modifier] = 0;
    }
    // A tap that comes and goes between two looks at key[], as the keyboard
    // handler's thread reports it.
    watch_key_presses();
    // Press and release arrive in the same wait, so key[] never shows them; the capture must still
    // take Right Shift through watch_key_presses.
    player.on_wait = [&] {
        if (player.waits == 3) {
            keyboard_lowlevel_callback(KEY_RSHIFT);
            keyboard_lowlevel_callback(KEY_RSHIFT | 0x80);
        } else if (player.waits == 100) {
            request_close();
        }
    };
    player.waits = 0;
    EXPECT_EQ(capture_control("E14 1", 1, KEY_A), KEY_RSHIFT);
    keyboard_lowlevel_callback = nullptr;
}

TEST_F(MenuTest, ControlsMenuShowsEachPlayersKeysAndTheBoxTheCurrentOne) {
    default_controls(settings);
    build_controls_menu();
    ASSERT_EQ(controls_menu.count, 4);
    EXPECT_EQ(controls_menu.parent, &options_menu);
    for (int p = 0; p < 2; ++p) {
        std::string keys;
        for (int action = 0; action < control_action_count; ++action) {
            // Each note joins a player's four control names with two spaces, in action order.
            keys += (action > 0 ? "  " : "") + control_name(settings.controls[action][p]);
        }
        EXPECT_EQ(controls_menu.items[p].note, keys);
    }
    EXPECT_EQ(controls_menu.items[0].note, "A  D  S  Q");
    // The box's third line names the key the control has now, and Escape
    // keeps it.
    auto current_line_pixels = [&](int old_code) {
        int pixels = 0;
        player.type({KEY_ESC});
        player.on_wait = [&] { pixels = count_colour(surface, 0, 228, 640, 20, 254); };
        clear_bitmap(surface);
        EXPECT_EQ(capture_control("E14 1", 1, old_code), old_code);
        return pixels;
    };
    int short_name = current_line_pixels(KEY_A);
    int long_name = current_line_pixels(KEY_LCONTROL);
    EXPECT_GT(short_name, 0);
    EXPECT_GT(long_name, short_name);
}

TEST(ControlNames, KeysJoystickButtonsAndStickDirections) {
    ScriptedPlayer keyboard; // key names come from a keyboard driver
    struct Case {
        int code;
        const char* name;
    };
    // Codes from 1000 are pads: thousands give the pad from 1; hundreds 0 means a button, with the
    // last digits its index from 0 (2003 is Joy2 B4); hundreds from 1 give the stick, tens 1 the +
    // direction and units the axis (1211 is S2A2+).
    const Case cases[] = {{KEY_A, "A"},
                          {1000, "Joy1 B1"},
                          {2003, "Joy2 B4"},
                          {1100, "Joy1 S1A1-"},
                          {1211, "Joy1 S2A2+"}};
    for (const Case& c : cases) {
        EXPECT_EQ(control_name(c.code), c.name) << c.code;
    }
    EXPECT_NE(control_name(KEY_LCONTROL), control_name(KEY_RCONTROL));
}

// The line the start banner shows under "Turn, thrust, fire:".
TEST(ControlNames, APlayersKeysLineOnOnePadNamesItsInputsAndFitsTheBanner) {
    ScriptedPlayer keyboard;
    default_controls(settings);
    // Player 2 goes on pad 0; with all four controls on one pad, its names drop the pad number.
    give_pad(settings, 1, 0);
    EXPECT_EQ(player_keys_line(2), "S1A1-  S1A1+  B1  B3");
    // Keys, and a pad's button among them: each named in full.
    settings.controls[action_fire][0] = 2001;
    EXPECT_EQ(player_keys_line(1), "A  D  S  Joy2 B2");
    default_controls(settings);
    for (int player : {1, 2}) {
        // Each player's line must fit start_banner_text_room both on keys and on pad 0.
        EXPECT_LE(text_length(game_font, player_keys_line(player).c_str()), start_banner_text_room)
            << player_keys_line(player);
        give_pad(settings, player - 1, 0);
        EXPECT_LE(text_length(game_font, player_keys_line(player).c_str()), start_banner_text_room)
            << player_keys_line(player);
    }
}

TEST_F(MenuTest, CaptureBoxesShowPlayerAndPrompt) {
    player.type({KEY_Q});
    int prompt_colour_pixels = 0;
    int box_colour = -1;
    player.on_wait = [&] {
        box_colour = getpixel(surface, 320, 165);
        prompt_colour_pixels = count_colour(surface, 0, 195, 640, 20, 254);
    };
    clear_bitmap(surface);
    EXPECT_EQ(capture_control("E14 2", 2, KEY_A), KEY_Q);
    EXPECT_EQ(box_colour, 224); // player 2's colour
    EXPECT_GT(prompt_colour_pixels, 0);
}

// A joystick driver that reports whatever the test puts into joy[].
int joystick_polled() {
    // Nothing is read here, so joy[] keeps whatever the test writes into it.
    return 0;
}

TEST_F(MenuTest, CaptureTakesJoystickButtonsAndDirectionsOnceLetGo) {
    static JOYSTICK_DRIVER test_joystick = {};
    test_joystick.poll = joystick_polled;
    player.close_when_out = false; // the joystick is let go after five waits
    struct Case {
        const char* label;
        int joystick, button, stick, axis;
        bool positive;
        int code;
    } cases[] = {
        {"button 1 of the first joystick", 0, 1, -1, 0, false, 1001},
        {"stick 0, axis 1, negative", 0, -1, 0, 1, false, 1101},
        {"second joystick, stick 1, axis 0, positive", 1, -1, 1, 0, true, 2210},
    };
    for (const Case& c : cases) {
        JOYSTICK_INFO saved[2] = {joy[0], joy[1]};
        joystick_driver = &test_joystick;
        num_joysticks = 2;
        // Both pads get two buttons and two sticks of two axes, so every case's control exists.
        for (JOYSTICK_INFO& info : {std::ref(joy[0]), std::ref(joy[1])}) {
            info.num_buttons = 2;
            info.num_sticks = 2;
            for (JOYSTICK_STICK_INFO& stick : info.stick) {
                stick.num_axis = 2;
            }
        }
        static const char* name = "Fire button";
        int* held = nullptr;
        if (c.button >= 0) {
            joy[c.joystick].button[c.button].name = name;
            held = &joy[c.joystick].button[c.button].b;
        } else {
            JOYSTICK_AXIS_INFO& axis = joy[c.joystick].stick[c.stick].axis[c.axis];
            axis.name = name;
            // d2 is held for the positive direction, d1 for the negative.
            held = c.positive ? &axis.d2 : &axis.d1;
        }
        int name_pixels = 0;
        player.on_wait = [&] {
            // The largest colour-254 count on row 258 over all waits is kept, so a name shown at
            // any wait counts.
            name_pixels = std::max(name_pixels, count_colour(surface, 0, 258, 640, 20, 254));
            if (player.waits == 2) {
                *held = 1; // pressed once the prompt is up
            } else if (player.waits >= 5) {
                *held = 0; // let go
            }
        };
        player.waits = 0;
        clear_bitmap(surface);
        EXPECT_EQ(capture_control("E13 1", 1, KEY_A), c.code) << c.label;
        EXPECT_GE(player.waits, 5) << c.label; // not before it was let go
        EXPECT_GT(name_pixels, 0) << c.label;
        joystick_driver = nullptr;
        num_joysticks = 0;
        joy[0] = saved[0];
        joy[1] = saved[1];
    }
}

TEST_F(MenuTest, ThePadButtonThatChoseTheCaptureIsNoAnswerUntilPressedAgain) {
    static JOYSTICK_DRIVER test_joystick = {};
    test_joystick.poll = joystick_polled;
    player.close_when_out = false;
    JOYSTICK_INFO saved = joy[0];
    joystick_driver = &test_joystick;
    num_joysticks = 1;
    joy[0].num_buttons = 4;
    joy[0].num_sticks = 0;
    int& a = joy[0].button[0].b;
    int& x = joy[0].button[2].b;
    a = 1; // still down from choosing the menu item
    player.on_wait = [&] {
        if (player.waits == 3) {
            x = 1; // another button first: that one is the answer
        } else if (player.waits == 6) {
            x = 0;
        }
    };
    player.waits = 0;
    // Button 2, pressed at wait 3 and let go at 6, is the answer, code 1002, while A, held
    // throughout, is passed over.
    EXPECT_EQ(capture_control("E13 1", 1, KEY_A), 1002);

    // Let go and pressed again, A is an answer like any other button.
    player.on_wait = [&] {
        if (player.waits == 2) {
            a = 0;
        } else if (player.waits == 4) {
            a = 1;
        } else if (player.waits == 7) {
            a = 0;
        }
    };
    a = 1;
    player.waits = 0;
    // A, let go at wait 2, pressed at 4 and let go at 7, gives 1000, and only once let go.
    EXPECT_EQ(capture_control("E13 1", 1, KEY_A), 1000);
    EXPECT_GE(player.waits, 7);
    joystick_driver = nullptr;
    num_joysticks = 0;
    joy[0] = saved;
}

TEST_F(MenuTest, APlayerOnAPadIsNamedByThePadInThePlayersMenu) {
    settings.language = language_english;
    default_controls(settings);
    num_joysticks = 2; // two pads there, neither named by its maker here
    enter(players_menu, 0);
    const std::string on_pad = "E" + std::to_string(text_player_pad);
    const std::string unnamed = "E" + std::to_string(text_pad_unnamed);
    // With two pads, each Enter on player 1's line moves it: pad 0, pad 1, then the easy computer;
    // the text names the pad and its number from 1.
    player.type({KEY_ENTER});
    EXPECT_EQ(run_menu(true), 1);
    EXPECT_EQ(player_pad(settings, 0), 0);
    EXPECT_EQ(players_menu.items[0].text, on_pad + " 1 " + unnamed + " 1");
    player.type({KEY_ENTER});
    EXPECT_EQ(run_menu(true), 1);
    EXPECT_EQ(player_pad(settings, 0), 1);
    EXPECT_EQ(players_menu.items[0].text, on_pad + " 1 " + unnamed + " 2");
    player.type({KEY_ENTER});
    EXPECT_EQ(run_menu(true), 1);
    EXPECT_EQ(settings.pilots[0], pilot_easy);
    EXPECT_EQ(players_menu.items[0].text, "E61 1");
    num_joysticks = 0;
    default_controls(settings);
}

TEST_F(MenuTest, VolumePanelMovesTheSelectedRowInStepsOfFour) {
    settings.music_volume = 250;
    settings.effect_volume = 2;
    std::vector<std::string> log;
    sound_record(&log);
    // Music starts at 250: Right gives 254, the next Right stops at 255, and the Left at the end
    // gives 251. Effects start at 2: Left stops at 0, and two Rights give 8.
    player.type({KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_RIGHT, KEY_UP, KEY_LEFT,
                 KEY_ESC});
    run_volume_panel();
    sound_record(nullptr);
    EXPECT_EQ(settings.music_volume, 251);
    EXPECT_EQ(settings.effect_volume, 8);
    std::vector<std::string> effects;
    int previews = 0;
    for (const std::string& line : log) {
        if (line.rfind("sfx_volume", 0) == 0) {
            effects.push_back(line);
        }
        previews += line.rfind("play ", 0) == 0;
    }
    // After every key but the last; the hit sound each time the effects
    // row was drawn.
    std::vector<std::string> expected = {"sfx_volume 2", "sfx_volume 2", "sfx_volume 2",
                                         "sfx_volume 0", "sfx_volume 4", "sfx_volume 8",
                                         "sfx_volume 8", "sfx_volume 8"};
    // Nine keys give eight sfx_volume lines, one after each key but the final Escape; the Down
    // onto the effects row and the three keys there each play a preview.
    EXPECT_EQ(effects, expected);
    EXPECT_EQ(previews, 4);
}

TEST_F(MenuTest, VolumePanelShowsTheSelectedRowInTheMenusYellow) {
    constexpr int yellow = 252;
    constexpr int music_row = 180;
    constexpr int effects_row = 204;
    for (int row : {0, 1}) {
        int music = -1;
        int effects = -1;
        player.on_wait = [&] {
            // The labels, left of the sliders.
            music = count_colour(surface, 100, music_row, 230, 20, yellow);
            effects = count_colour(surface, 100, effects_row, 230, 20, yellow);
        };
        clear_bitmap(surface);
        if (row == 1) {
            player.type({KEY_DOWN});
        }
        run_volume_panel(); // the window closes once the script is used up
        forget_close_request();
        // Only the selected row's label shows yellow: the music row when nothing is typed, the
        // effects row after Down.
        EXPECT_EQ(music > 0, row == 0) << row;
        EXPECT_EQ(effects > 0, row == 1) << row;
    }
}
} // namespace
