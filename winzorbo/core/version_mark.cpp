#include "core/version_mark.h"

#include "core/game_state.h"
#include "core/program_version.h"

#include <algorithm>
#include <allegro.h>
#include <string>

void draw_version(BITMAP* target) {
    // Kept on the screen whatever the font's width: the mark is read at the
    // bottom right, and a cut-off number looks like a fault.
    static const std::string version = std::string("version ") + program_version();
    int x = std::min(520, 636 - text_length(game_font, version.c_str()));
    textout_ex(target, game_font, version.c_str(), x, 460, 233, -1);
}
