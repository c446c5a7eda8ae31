/*
 * Draws and runs the keyboard menus, sharing current_menu and selection between them. go_to_menu
 * switches menus, storing the selection in the menu left and taking the new one's remembered
 * selection. run_menu builds the title picture once, then redraws only the list for each key until
 * an item is chosen, Escape leaves or waiting ends; current_menu must be set before it is called.
 * first_visible_item and menu_list_top decide which lines show and where.
 */
#include "menus/menu.h"

#include "core/game_state.h"
#include "core/version_mark.h"
#include "core/waiting.h"
#include "core/zorbo_objects.h"

#include <algorithm>
#include <allegro.h>

Menu* current_menu = nullptr;
std::int8_t selection = 0;

namespace {
// Every colour here lies in 224..255, the range make_menu_picture takes from the interface
// palette.
constexpr int background_colour = 239;
constexpr int title_colour = 254;
constexpr int item_colour = 252;
constexpr int greyed_colour = 250;
constexpr int line_height = 20;
// Screen rows: the picture is drawn 40 rows down, its logo ends at row 170,
// the picture itself at row 440.
constexpr int long_list_top = 80;
constexpr int logo_bottom = 170;
// Worked through menu_list_top: 180 + 20 × (lines + 1) + 10 ≤ 440 holds up to 11 lines, so lists
// of 11 or fewer start at row 180 and longer ones at row 80.
constexpr int short_list_top = logo_bottom + 10;
constexpr int picture_bottom = 440;
constexpr int note_gap = 10;

RLE_SPRITE* sprite(int index) {
    return zorbo_object<RLE_SPRITE>(index);
}

// The title picture with the version under it, shown on the menu palette.
BITMAP* make_menu_picture(const std::string& title) {
    // The caller owns the bitmap and must destroy it. The picture reaches the screen before the
    // title is drawn onto work, so the title first shows with the next blit of work.
    BITMAP* work = create_bitmap(640, 480);
    clear_to_color(work, background_colour);
    blit(zorbo_object<BITMAP>(obj_title), work, 0, 0, 0, 40, 640, 400);
    draw_version(work);
    set_palette_range(zorbo_object<RGB>(obj_palette_menu), 0, 223, 0);
    blit(work, surface, 0, 0, 0, 0, 640, 480);
    set_palette_range(zorbo_object<RGB>(obj_palette_interface), 224, 255, 0);
    textout_centre_ex(work, game_font, title.c_str(), 320, 40, title_colour, -1);
    return work;
}

void draw_items(BITMAP* work, const Menu& menu) {
    int count = menu.count;
    int first = first_visible_item(count, selection);
    // Arrows appear only when the list is longer than the 17 visible lines: up when lines are
    // hidden above, down when some are hidden below.
    if (count > visible_menu_items) {
        if (first > 0) {
            draw_rle_sprite(work, sprite(obj_arrow_up), 310, 60);
        }
        if (first < count - visible_menu_items) {
            draw_rle_sprite(work, sprite(obj_arrow_down), 310, 420);
        }
    }
    int last = std::min(count, first + visible_menu_items);
    int top = menu_list_top(count);
    for (int i = first; i < last; ++i) {
        textout_centre_ex(work, game_font, menu.items[i].text.c_str(), 320,
                          top + line_height * (i - first),
                          menu.items[i].greyed ? greyed_colour : item_colour, -1);
    }
    if (selection >= 0 && selection < count) {
        const MenuItem& item = menu.items[selection];
        int y = top + line_height * (selection - first);
        // The rockets are placed from the item's half width around the centre column 320, so
        // set_item_text must have run for the item.
        draw_rle_sprite(work, sprite(obj_menu_marker_left), 290 - item.half_width, y);
        draw_rle_sprite(work, sprite(obj_menu_marker_right), 330 + item.half_width, y);
        if (!item.note.empty()) {
            // The note goes one gap below the last visible line and is drawn twice, first one
            // pixel right and down in the background colour as a shadow.
            int note_y = top + line_height * (last - first) + note_gap;
            textout_centre_ex(work, game_font, item.note.c_str(), 321, note_y + 1,
                              background_colour, -1);
            textout_centre_ex(work, game_font, item.note.c_str(), 320, note_y, title_colour, -1);
        }
        if (menu.decoration) {
            menu.decoration(work, selection);
        }
    }
}

// Only one step past either end is handled: with count 5, up from 0 gives -1 and so 4, down from 4
// gives 5 and so 0.
std::int8_t wrapped(int value, int count) {
    if (value < 0) {
        return static_cast<std::int8_t>(count - 1);
    }
    return static_cast<std::int8_t>(value >= count ? 0 : value);
}
} // namespace

void go_to_menu(Menu* menu) {
    // There is nothing to remember on the first call; menu itself must not be null, since its
    // remembered selection is read.
    if (current_menu) {
        current_menu->remembered = selection;
    }
    current_menu = menu;
    selection = menu->remembered;
}

void go_back(int) {
    go_to_menu(current_menu->parent);
}

int first_visible_item(int count, int chosen) {
    if (count <= visible_menu_items) {
        return 0;
    }
    // The selection sits on the ninth visible line while the list scrolls. With 25 items, chosen
    // 12 shows 4..20, and any chosen above 16 shows the last 17, items 8..24.
    if (chosen < 8) {
        return 0;
    }
    if (chosen > count - 9) {
        return count - visible_menu_items;
    }
    return chosen - 8;
}

int menu_list_top(int count) {
    int lines = std::min(count, visible_menu_items);
    // Room for the lines and a note under them.
    bool fits_below_logo = short_list_top + line_height * (lines + 1) + note_gap <= picture_bottom;
    return fits_below_logo ? short_list_top : long_list_top;
}

void set_item_text(MenuItem& item, const std::string& text) {
    item.text = text;
    item.half_width = text_length(game_font, text.c_str()) / 2;
}

int run_menu(bool allow_escape) {
    Menu& menu = *current_menu;
    // Wrapping and End need at least one line to land on; no menu is built
    // empty, but a selection must never point below its items.
    int count = std::max<int>(menu.count, 1);
    // The picture, with the palette it sets, is made once per call; each action or Escape ends the
    // call, so coming back rebuilds it.
    BITMAP* work = make_menu_picture(menu.title);
    // Keys pressed before the menu appeared are dropped.
    clear_keybuf();
    for (;;) {
        draw_items(work, menu);
        blit(work, surface, 0, 0, 0, 0, 640, 480);
        // Only the list area changes from one key to the next.
        blit(zorbo_object<BITMAP>(obj_title), work, 0, 20, 0, 60, 640, 380);

        int scancode = wait_for_scancode();
        // A negative scancode means waiting ended without a key, as when the window is closed; the
        // menu returns 0 without choosing.
        if (scancode < 0) {
            destroy_bitmap(work);
            return 0;
        }
        switch (scancode) {
        case KEY_ESC:
            if (!allow_escape) {
                break;
            }
            if (menu.parent) {
                go_to_menu(menu.parent);
                destroy_bitmap(work);
                return 0;
            }
            // Without a parent, Escape only moves the selection to the last item, such as quit on
            // the main menu, leaving the choice to Enter.
            selection = static_cast<std::int8_t>(count - 1);
            break;
        case KEY_ENTER:
        case KEY_SPACE:
        case KEY_ENTER_PAD: {
            // The bitmap is freed before the action, which may show screens of its own and make
            // another menu current.
            destroy_bitmap(work);
            // With no items there is nothing to run; the selection, kept at 0 since count is then
            // 1, is returned.
            if (menu.count == 0) {
                return selection;
            }
            MenuAction action = menu.items[selection].action;
            if (!action) {
                return selection;
            }
            action(selection);
            return 1;
        }
        case KEY_HOME:
            selection = 0;
            break;
        case KEY_END:
            selection = static_cast<std::int8_t>(count - 1);
            break;
        case KEY_UP:
            selection = wrapped(selection - 1, count);
            break;
        case KEY_DOWN:
            selection = wrapped(selection + 1, count);
            break;
        default:
            break;
        }
    }
}
