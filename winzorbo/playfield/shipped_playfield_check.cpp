/*
 * At start-up, walks the standard and special playfield lists and runs on each shipped entry the
 * same file checks a match load makes. A failing entry keeps its text id and path for the menu,
 * and its message goes to report_error.
 */
#include "playfield/shipped_playfield_check.h"

#include "core/fatal_error.h"
#include "core/program_directory.h"
#include "core/text_format.h"
#include "core/text_table.h"
#include "playfield/playfield_catalogue.h"
#include "playfield/playfield_file.h"
#include "playfield/playfield_loader.h"

#include <allegro.h>

namespace {
constexpr std::size_t message_buffer = 256;

void check_list(PlayfieldList& list) {
    for (int i = 0; i < list.count; ++i) {
        PlayfieldEntry& entry = list.entries[i];
        if (!entry.map_path.empty()) {
            continue; // a player's own map, checked as it was read
        }
        auto failure =
            check_playfield_files(playfield_file_path(entry.base_name), data_path("scn"));
        if (!failure) {
            continue;
        }
        entry.damage_text_id = failure->text_id;
        entry.damage_path = failure->path;
        // The failure's text is filled with the file's bare name from get_filename, while the full
        // path is passed separately.
        report_error(format_text(text(failure->text_id), get_filename(failure->path.c_str()),
                                 message_buffer),
                     failure->path);
    }
}
} // namespace

void check_shipped_playfields() {
    check_list(standard_playfields);
    check_list(special_playfields);
}
