/*
 * Turns the playfield catalogue, the standard list followed by the special list, into the
 * playfield menu and into match sequences, and plays them. Every menu item but back acts through
 * start_matches, which draws a sequence with choose_sequence and hands it to play_sequences; that
 * plays each playfield with play_one and, while the results screen asks for more, draws again
 * through the same function. play_alone follows the same path with choose_alone_sequence. A
 * playfield with a problem_text is greyed in the menu, passed over by random draws and by the run
 * of every playfield, and reported when chosen by name.
 */
#include "menus/playfield_menu.h"

#include "core/cp1252.h"
#include "core/fatal_error.h"
#include "core/game_style.h"
#include "core/pilot_level.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/text_format.h"
#include "core/text_table.h"
#include "core/waiting.h"
#include "maps/user_playfields.h"
#include "match/message_box.h"
#include "match/play_playfield.h"
#include "menus/game_menus.h"
#include "menus/playfield_preview_box.h"
#include "playfield/playfield_kind.h"
#include "playfield/playfield_loader.h"
#include "screens/results.h"
#include "sound/menu_music.h"

#include <algorithm>
#include <allegro.h>
#include <optional>
#include <string>

namespace {
// Room for a message line with the file's name.
constexpr std::size_t max_text_length = 512;

// Why a listed playfield cannot be played, as the menu and the box say it;
// empty for one that can.
std::string problem_text(const PlayfieldEntry& entry) {
    // A problem found when listing is held as UTF-8 and converted to code page 1252; a damaged
    // file is named by its file name only, without its directory.
    if (!entry.problem.empty()) {
        return utf8_to_cp1252(entry.problem);
    }
    if (entry.damage_text_id != 0) {
        return format_text(text(entry.damage_text_id), get_filename(entry.damage_path.c_str()),
                           max_text_length);
    }
    return "";
}

// Playable means problem_text finds nothing; a file that fails only on opening still counts here
// and is reported by play_one.
bool playable(int index) {
    return problem_text(playfield_in_menu_order(index)).empty();
}

// rand() mod the playable ones of count from offset, or nothing when none
// is.
bool pick(int count, int offset, MatchSequence& sequence) {
    // Sized for both lists together. With 3 playable in the range and zorbo_rand() returning 7,
    // the pick is the second of them (7 % 3 = 1); the sequence plays once, with whatever target
    // the caller left in it.
    int fitting[2 * max_playfields_per_list];
    int found = 0;
    for (int i = offset; i < offset + count; ++i) {
        if (playable(i)) {
            fitting[found++] = i;
        }
    }
    if (found == 0) {
        return false;
    }
    sequence.count = 1;
    sequence.playfields[0] = fitting[zorbo_rand() % found];
    return true;
}

std::optional<GameKind> kind_of(const PlayfieldEntry& entry) {
    // Built-in playfields, which have no map path, are judged by base name, user ones by their
    // entry; the result may be empty when the kind is not known.
    return entry.map_path.empty() ? playfield_kind(entry.base_name) : user_playfield_kind(entry);
}

// A playfield that cannot be loaded (damaged after its header, or its
// datafile) is said, in the box and on standard error, and passed over: the
// game goes on. False when it was not played.
bool play_one(int index, int totals[2], int target) {
    const PlayfieldEntry& entry = playfield_in_menu_order(index);
    // The path reported is the user map's for a user playfield, else the damaged file's.
    if (std::string problem = problem_text(entry); !problem.empty()) {
        report_error(problem, entry.map_path.empty() ? entry.damage_path : entry.map_path);
        message_box(problem.c_str(), nullptr);
        return false;
    }
    // The opener gives back no failure on success; a failure carries a text id and the path that
    // failed.
    auto failure = entry.map_path.empty()
                       ? open_playfield(entry.base_name, playfield_display_name(entry))
                       : open_user_playfield(entry, playfield_display_name(entry));
    if (!failure) {
        play_playfield(totals, target);
        return true;
    }
    // The same message goes to the error report and to the box, each formatted with the failing
    // file's name.
    std::string name = get_filename(failure->path.c_str());
    report_error(format_text(text(failure->text_id), name, max_text_length), failure->path);
    message_box(format_text(text(failure->text_id), name, max_text_length).c_str(), nullptr);
    return false;
}
} // namespace

int playfield_count() {
    return standard_playfields.count + special_playfields.count;
}

const PlayfieldEntry& playfield_in_menu_order(int index) {
    // Indexes from standard_playfields.count on fall in the special list: with 10 standard
    // playfields, index 12 is special entry 2.
    if (index < standard_playfields.count) {
        return standard_playfields.entries[index];
    }
    return special_playfields.entries[index - standard_playfields.count];
}

const char* playfield_display_name(const PlayfieldEntry& entry) {
    return settings.language == language_english ? entry.english_name : entry.swedish_name;
}

bool choose_sequence(int item, MatchSequence& sequence) {
    // Reset first, so a redraw for another round keeps nothing of the previous one and the target
    // is back to 3.
    sequence = MatchSequence{};
    int standard = standard_playfields.count;
    switch (item) {
    case random_from_all_item:
        return pick(playfield_count(), 0, sequence);
    case random_standard_item:
        return pick(standard, 0, sequence);
    case random_special_item:
        return pick(special_playfields.count, standard, sequence);
    case every_playfield_item:
        // The run of every playfield plays each playable one once with target 1; it fails only
        // when none is playable.
        sequence.target = 1;
        for (int i = 0; i < playfield_count(); ++i) {
            if (playable(i)) {
                sequence.playfields[sequence.count++] = i;
            }
        }
        return sequence.count > 0;
    case separator_item:
        return false;
    default: {
        // Item 5 is playfield 0. The back item sits at the first index past the listed playfields
        // and is rejected, as is anything past 24. A greyed playfield chosen here is still
        // returned, so play_one reports it.
        int index = item - playfield_menu_first;
        if (index < 0 || index >= std::min(playfield_count(), max_listed_playfields)) {
            return false;
        }
        sequence.count = 1;
        sequence.playfields[0] = index;
        return true;
    }
    }
}

void build_playfield_menu() {
    Menu& menu = playfield_menu;
    menu.title = text(text_choose_playfield);
    // The items are reused from the last build and refilled from 0; the largest menu is 5 + 24 + 1
    // = 30 items, max_menu_items.
    menu.count = 0;
    for (TextId id :
         {text_random_from_all, text_random_standard, text_random_special, text_every_playfield}) {
        MenuItem& item = menu.items[menu.count++];
        item.action = start_matches;
        set_item_text(item, text(id));
    }
    MenuItem& separator = menu.items[menu.count++];
    // The separator gets start_matches too, but choose_sequence returns false for it, so choosing
    // it leaves the menu as it is.
    separator.action = start_matches;
    set_item_text(separator, "---------------");
    int listed = std::min(playfield_count(), max_listed_playfields);
    for (int i = 0; i < listed; ++i) {
        const PlayfieldEntry& entry = playfield_in_menu_order(i);
        MenuItem& item = menu.items[menu.count++];
        item.action = start_matches;
        set_item_text(item, playfield_display_name(entry));
        // note and greyed are set on every playfield item, so a reused slot keeps nothing from the
        // last build.
        item.note = problem_text(entry);
        item.greyed = !item.note.empty();
    }
    MenuItem& back_item = menu.items[menu.count++];
    back_item.action = go_back;
    set_item_text(back_item, text(text_back));
    // A selection remembered from a longer menu is reset to the first item.
    if (menu.remembered >= menu.count) {
        menu.remembered = 0;
    }
    menu.decoration = draw_selected_preview;
    // Previews are read again on each build, matching the playfields listed now.
    read_listed_previews();
}

void play_sequences(MatchSequence sequence, const std::function<bool(MatchSequence&)>& next,
                    const std::string& label) {
    bool again = true;
    while (again) {
        // Fresh totals each round; a close request stops the round between playfields.
        int totals[2] = {0, 0};
        int played = 0;
        for (int i = 0; i < sequence.count && !close_requested(); ++i) {
            played += play_one(sequence.playfields[i], totals, sequence.target) ? 1 : 0;
        }
        // Nothing played: straight back to the menu.
        again = played > 0 && show_results(totals[0], totals[1], label) == 1 && next(sequence);
    }
}

bool choose_alone_sequence(const AloneChoice& choice, MatchSequence& sequence) {
    sequence = MatchSequence{};
    int fitting[2 * max_playfields_per_list];
    int count = 0;
    for (int i = 0; i < playfield_count(); ++i) {
        // Only playable playfields are considered; with alone_any every one of them fits.
        if (!playable(i)) {
            continue;
        }
        if (choice.playfields == alone_any) {
            fitting[count++] = i;
            continue;
        }
        auto kind = kind_of(playfield_in_menu_order(i));
        // A playfield of unknown kind fits neither shooting nor flags; any known kind other than
        // shooting counts as flags.
        bool shooting = kind && *kind == game_shooting;
        bool flags = kind && *kind != game_shooting;
        if (choice.playfields == alone_shooting ? shooting : flags) {
            fitting[count++] = i;
        }
    }
    // No playfield of the kind chosen: any other beats no match at all.
    if (count == 0) {
        return pick(playfield_count(), 0, sequence);
    }
    sequence.count = 1;
    sequence.playfields[0] = fitting[zorbo_rand() % count];
    return true;
}

void play_alone() {
    // A copy, so the draws of every round use the choice as it was when play began; the lambda
    // refers to this copy, which outlives play_sequences.
    const AloneChoice choice = settings.alone;
    MatchSequence sequence;
    if (!choose_alone_sequence(choice, sequence)) {
        return;
    }
    // The style and the computer's level hold for the whole run of rounds, and playing_alone is
    // reset once it ends.
    game_style = choice.style;
    playing_alone = choice.level;
    stop_menu_music();
    play_sequences(
        sequence, [&choice](MatchSequence& again) { return choose_alone_sequence(choice, again); },
        text(text_play_alone));
    play_menu_music();
    playing_alone.reset();
}

void start_matches(int item) {
    MatchSequence sequence;
    if (!choose_sequence(item, sequence)) {
        return; // the menu stays
    }
    // Music only stops once there is something to play.
    stop_menu_music();
    // The results are labelled with the chosen item's text.
    play_sequences(
        sequence, [item](MatchSequence& again) { return choose_sequence(item, again); },
        playfield_menu.items[item].text);
    play_menu_music();
}
