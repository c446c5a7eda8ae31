/*
 * Shows the outcome of a sequence of matches on top of the current screen: a remark box with both
 * totals, a play-again box with Yes and Menu, and the two players' figures animated in a 240x80
 * strip above the boxes. results_remark chooses the remark by the winning margin using zorbo_rand.
 * Against the computer it uses a "you won" or "computer won" line instead. show_results saves the
 * strip's background once, then every figure_step_ticks ticks redraws it with the frames
 * ResultFigures::step picks, while the arrow keys move the markers and Enter or Space ends the
 * screen.
 */
#include "screens/results.h"

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/pilot_level.h"
#include "core/random.h"
#include "core/text_format.h"
#include "core/text_table.h"
#include "core/waiting.h"
#include "core/zorbo_objects.h"
#include "match/message_box.h"

#include <algorithm>
#include <allegro.h>
#include <cstdlib>

namespace {
// The size handed to format_text for every remark and question.
constexpr std::size_t remark_buffer = 80;
// The row of both marker pairs, for drawing and for erasing.
constexpr int marker_y = 340;
// The figures take a step every eleventh tick, and the first at once.
constexpr int figure_step_ticks = 11;

// A remark, and which player number is filled into it.
struct RemarkChoice {
    TextId text_id;
    bool about_winner; // else about the loser
};

// Used for a margin of exactly 2. by_three is used for exactly 3, and by_other for 1 and for 4 or
// more.
constexpr RemarkChoice by_two[] = {{text_remark_close_not_enough, false},
                                   {text_remark_close_match, true},
                                   {text_remark_nice_flying, true},
                                   {text_remark_on_top, true}};
constexpr RemarkChoice by_three[] = {
    {text_remark_crushed, true}, {text_remark_clear_win, true},
    {text_remark_hero, true},    {text_remark_time_to_practise, false},
    {text_remark_pro, true},     {text_remark_well_beaten, false}};
constexpr RemarkChoice by_other[] = {{text_remark_wins, true},
                                     {text_remark_victory, true},
                                     {text_remark_champion, true},
                                     {text_remark_flew_best, true},
                                     {text_remark_more_practice, false}};

template <std::size_t N>
RemarkChoice pick(const RemarkChoice (&choices)[N]) {
    // The index is zorbo_rand() modulo the table's length.
    return choices[zorbo_rand() % static_cast<int>(N)];
}

void draw_markers(int choice) {
    // Choice 0 puts the markers at x 200 and 300, around Yes at 260; choice 1 puts them 120
    // further right, at 320 and 420, around Menu at 380.
    draw_rle_sprite(surface, zorbo_object<RLE_SPRITE>(obj_menu_marker_left), 200 + 120 * choice,
                    marker_y);
    draw_rle_sprite(surface, zorbo_object<RLE_SPRITE>(obj_menu_marker_right), 300 + 120 * choice,
                    marker_y);
}

void erase_markers(int choice, int colour) {
    for (int x : {200 + 120 * choice, 300 + 120 * choice}) {
        // Painting 20x20 squares in the box colour hides the markers without redrawing the box.
        rectfill(surface, x, marker_y, x + 19, marker_y + 19, colour);
    }
}

void draw_remark_box(int t0, int t1) {
    std::string remark = results_remark(t0, t1);
    int w1 = text_length(game_font, remark.c_str());
    // The box gets a new random colour each time it is drawn.
    int colour = zorbo_rand() % 100;
    // The box is centred on the remark: for text 200 pixels wide it spans x 221 to 439.
    rectfill(surface, 321 - (w1 / 2 + 20), 160, w1 / 2 + 339, 240, colour);
    rect(surface, 321 - (w1 / 2 + 20), 160, w1 / 2 + 339, 240, 254);
    shadowed_text(remark.c_str(), 320, 180);
    shadowed_text(std::to_string(t0).c_str(), 260, 210);
    shadowed_text(std::to_string(t1).c_str(), 380, 210);
}

// Returns the box's colour, which the markers are erased with.
int draw_question_box(const std::string& label) {
    std::string question = format_text(text(text_play_again), label, remark_buffer);
    // With a half-width of at least 130 the box spans at least x 191 to 449, which keeps both
    // marker pairs inside it, up to x 439.
    int half = std::max(130, text_length(game_font, question.c_str()) / 2 + 20);
    int colour = zorbo_rand() % 100;
    rectfill(surface, 321 - half, 280, half + 319, 370, colour);
    rect(surface, 321 - half, 280, half + 319, 370, 254);
    shadowed_text(question.c_str(), 320, 300);
    shadowed_text(text(text_yes).c_str(), 260, 340);
    shadowed_text(text(text_menu).c_str(), 380, 340);
    return colour;
}
} // namespace

std::string results_remark(int t0, int t1) {
    // Winner is 1 or 2 as player numbers, 0 on a draw; loser is then the other number.
    int winner = t0 == t1 ? 0 : t0 > t1 ? 1 : 2;
    int loser = 3 - winner;
    int difference = std::abs(t0 - t1);
    if (difference == 0) {
        return format_text(text(text_draw), winner, remark_buffer);
    }
    // The remarks name players by number; against the computer the box says
    // who won in the words the player knows it by.
    if (int you = lone_player(); you >= 0) {
        return text(winner == you + 1 ? text_you_win : text_computer_wins);
    }
    // Totals 7:4 differ by 3 and use by_three; if the pick is text_remark_well_beaten, player 2,
    // the loser, is named.
    RemarkChoice choice = difference == 2   ? pick(by_two)
                          : difference == 3 ? pick(by_three)
                                            : pick(by_other);
    return format_text(text(choice.text_id), choice.about_winner ? winner : loser, remark_buffer);
}

void ResultFigures::step() {
    static constexpr int cheer1[4] = {obj_p1_cheer, obj_p1_cheer + 1, obj_p1_cheer,
                                      obj_p1_cheer + 2};
    static constexpr int cheer2[4] = {obj_p2_cheer, obj_p2_cheer + 1, obj_p2_cheer,
                                      obj_p2_cheer + 2};
    if (winner == 2) {
        // Three frames of disappointment, then head down for good.
        left_frame = a < 3 ? obj_p1_sulk : obj_p1_sulk + 1;
        // The counter stops at 3, so every later step keeps the last sulking frame.
        a = std::min(a + 1, 3);
    } else {
        // The cheer cycles through the frames 0, 1, 0, 2 of the player's set.
        left_frame = cheer1[a];
        a = (a + 1) % 4;
    }
    if (winner == 1) {
        // Four frames of the same face, then two alternating for good.
        right_frame = b < 4 ? obj_p2_sulk : obj_p2_sulk + 1 + (b - 4);
        // From the fifth step on, b swings between 4 and 5, giving frames obj_p2_sulk + 1,
        // obj_p2_sulk + 2, obj_p2_sulk + 1, and so on.
        b = b < 5 ? b + 1 : 4;
    } else {
        right_frame = cheer2[b];
        b = (b + 1) % 4;
    }
}

int show_results(int t0, int t1, const std::string& label) {
    draw_remark_box(t0, t1);
    int box_colour = draw_question_box(label);
    clear_keybuf();
    int choice = 0;
    draw_markers(choice);

    BITMAP* background = create_bitmap(240, 80);
    BITMAP* work = create_bitmap(240, 80);
    // The strip is saved once, before any figure is drawn on it, so each step starts again from
    // the clean background.
    blit(surface, background, 200, 80, 0, 0, 240, 80);
    ResultFigures figures;
    figures.winner = t0 == t1 ? 0 : t0 > t1 ? 1 : 2;
    start_ticks(results_tick_milliseconds);
    // Setting the counter ahead makes the first test in the loop pass before any tick has elapsed.
    frame_counter = figure_step_ticks;
    bool ended = false;
    while (!ended) {
        if (frame_counter.load() >= figure_step_ticks) {
            restart_frame();
            figures.step();
            blit(background, work, 0, 0, 0, 0, 240, 80);
            draw_rle_sprite(work, zorbo_object<RLE_SPRITE>(figures.left_frame), 10, 0);
            draw_rle_sprite(work, zorbo_object<RLE_SPRITE>(figures.right_frame), 160, 0);
            blit(work, surface, 0, 0, 200, 80, 240, 80);
        }
        if (keypressed()) {
            // Every key erases and redraws the markers, whether or not it changed the choice.
            erase_markers(choice, box_colour);
            // The scancode sits in the high byte of readkey's value.
            int scancode = readkey() >> 8;
            if (scancode == KEY_ENTER || scancode == KEY_SPACE || scancode == KEY_ENTER_PAD) {
                ended = true;
            } else if (scancode == KEY_LEFT || scancode == KEY_RIGHT) {
                choice = 1 - choice;
            }
            draw_markers(choice);
        } else if (close_requested()) {
            // Closing the window counts as choosing Menu.
            choice = 1;
            ended = true;
        } else {
            wait_a_moment();
        }
    }
    stop_ticks();
    destroy_bitmap(background);
    destroy_bitmap(work);
    // Choice 0, Yes, turns into 1 for playing again.
    return 1 - choice;
}
