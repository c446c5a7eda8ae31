#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// The settings and the command line spell their values as fixed names, one
// table of them a kind, indexed by the value.

// The index of name in names; nullopt for any other name (case matters).
template <std::size_t N>
constexpr std::optional<int> index_of_name(const char* const (&names)[N], std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// The name at index; the first name for an index outside the table.
template <std::size_t N>
constexpr const char* name_at(const char* const (&names)[N], int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? names[index] : names[0];
}
