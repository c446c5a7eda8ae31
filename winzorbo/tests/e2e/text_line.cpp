// What a line of text looks like in the game's own font, for the
// end-to-end tests to find it on the screen:
//   text_line BIN_DIR TEXT OUTPUT.pbm
// prints the line's width and height in pixels and writes where the font
// sets a pixel as a plain bitmap (1 set, 0 not).
#include "core/game_state.h"
#include "core/zorbo_objects.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: text_line BIN_DIR TEXT OUTPUT.pbm\n");
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
        return 1;
    }
    set_uformat(U_ASCII);
    set_color_depth(8);
    std::string data = std::string(argv[1]) + "/Zorbo.dat";
    zorbo_data = load_datafile(data.c_str());
    if (!zorbo_data) {
        std::fprintf(stderr, "text_line: cannot read %s\n", data.c_str());
        return 1;
    }
    game_font = zorbo_object<FONT>(obj_font);
    int width = text_length(game_font, argv[2]);
    int height = text_height(game_font);
    BITMAP* line = create_bitmap(width, height);
    clear_bitmap(line);
    constexpr int drawn = 1;
    textout_ex(line, game_font, argv[2], 0, 0, drawn, -1);
    FILE* out = std::fopen(argv[3], "w");
    if (!out) {
        return 1;
    }
    std::fprintf(out, "P1\n%d %d\n", width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::fputs(getpixel(line, x, y) == drawn ? "1 " : "0 ", out);
        }
        std::fputc('\n', out);
    }
    std::fclose(out);
    std::printf("%d %d\n", width, height);
    destroy_bitmap(line);
    unload_datafile(zorbo_data);
    zorbo_data = nullptr;
    return 0;
}
