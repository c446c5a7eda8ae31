/*
 * Maps the three match styles to and from the names used by the settings and the command line, and
 * holds the style chosen for the match.
 */
#include "core/game_style.h"

#include "core/name_table.h"

GameStyle game_style = style_strict;

namespace {
constexpr const char* names[game_style_count] = {"strict", "lenient", "bouncy"};
}

std::optional<GameStyle> style_from_name(std::string_view name) {
    auto index = index_of_name(names, name);
    return index ? std::optional(static_cast<GameStyle>(*index)) : std::nullopt;
}

const char* style_name(GameStyle style) {
    return name_at(names, static_cast<int>(style));
}
