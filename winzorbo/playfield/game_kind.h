#pragma once

// The kind of game follows from the playfield's bases: none, shoot each
// other; two, bring the other player's flag home; three, bring the middle
// flag home.
enum GameKind { game_shooting = 0, game_two_base = 1, game_central_flag = 2 };

constexpr GameKind game_kind_for(int bases) {
    if (bases == 0) {
        return game_shooting;
    }
    return bases >= 3 ? game_central_flag : game_two_base;
}
