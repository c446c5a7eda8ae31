/*
 * Converts the "Play alone" playfield choice to and from its settings names and steps each part of
 * the choice to its next value, wrapping round.
 */
#include "core/alone_choice.h"

#include "core/name_table.h"

namespace {
constexpr const char* playfield_names[alone_playfields_count] = {"shooting", "flags", "any"};
}

std::optional<AlonePlayfields> alone_playfields_from_name(std::string_view name) {
    auto index = index_of_name(playfield_names, name);
    // index_of_name's position becomes the enum value, so the array order must match 0, 1, 2.
    return index ? std::optional(static_cast<AlonePlayfields>(*index)) : std::nullopt;
}

const char* alone_playfields_name(AlonePlayfields playfields) {
    return name_at(playfield_names, static_cast<int>(playfields));
}

void next_alone_style(AloneChoice& choice) {
    choice.style = static_cast<GameStyle>((choice.style + 1) % game_style_count);
}

void next_alone_level(AloneChoice& choice) {
    // Any level other than easy or normal goes to easy, so an unexpected value rejoins the
    // three-step cycle.
    choice.level = choice.level == pilot_easy     ? pilot_normal
                   : choice.level == pilot_normal ? pilot_hard
                                                  : pilot_easy;
}

void next_alone_playfields(AloneChoice& choice) {
    choice.playfields =
        static_cast<AlonePlayfields>((choice.playfields + 1) % alone_playfields_count);
}
