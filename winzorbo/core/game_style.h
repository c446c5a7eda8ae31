#pragma once

#include <optional>
#include <string_view>

enum GameStyle { style_strict = 0, style_lenient = 1, style_bouncy = 2 };
constexpr int game_style_count = 3;

// Chosen before a match; read by the contact and crash rules.
extern GameStyle game_style;

// "strict", "lenient", "bouncy" and back; nullopt for any other name.
std::optional<GameStyle> style_from_name(std::string_view name);
const char* style_name(GameStyle style);
