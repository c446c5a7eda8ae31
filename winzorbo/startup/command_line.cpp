/*
 * Turns the program's arguments into a CommandLine and prints the usage text. Arguments are read
 * left to right from argv[1], and an option that takes a value uses up the argument after it. The
 * first unusable argument sets error and ends the scan, so fields set before it stay as they were.
 */
#include "startup/command_line.h"

#include <charconv>
#include <cstring>

CommandLine parse_command_line(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // This only says that another argument follows, not that it is a value: "--play --help"
        // takes "--help" as the playfield name.
        bool has_value = i + 1 < argc;
        if (argument == "--help") {
            line.help = true;
        } else if (argument == "--version") {
            line.version = true;
        } else if (argument == "--fullscreen") {
            line.fullscreen = true;
        } else if (argument == "--play" && has_value) {
            line.play = argv[++i];
        } else if (argument == "--style" && has_value) {
            auto style = style_from_name(argv[++i]);
            if (!style) {
                line.error = std::string("unknown style: ") + argv[i];
                return line;
            }
            line.style = *style;
        } else if (argument == "--target" && has_value) {
            const char* value = argv[++i];
            const char* end = value + std::strlen(value);
            int target = 0;
            // "12x" parses but leaves rest short of end and is refused. "-5" and "0" parse but
            // fail the range. An empty value gives an errc and is refused too.
            auto [rest, problem] = std::from_chars(value, end, target);
            if (problem != std::errc{} || rest != end || target < 1 || target > 999) {
                line.error = std::string("target must be 1..999: ") + value;
                return line;
            }
            line.target = target;
        } else if (argument == "--pilot" && has_value) {
            std::string value = argv[++i];
            // "1=" has size 2 and gives nullopt. An empty value reaches value[0] as the string's
            // terminating null, which the check below refuses.
            auto level = value.size() > 2 && value[1] == '='
                             ? pilot_level_from_name(value.substr(2))
                             : std::nullopt;
            // A name that maps to pilot_idle is refused even though it parses.
            if ((value[0] != '1' && value[0] != '2') || !level || *level == pilot_idle) {
                line.error = "--pilot takes 1= or 2= and player, easy, normal or hard: " + value;
                return line;
            }
            // '1' gives index 0 and '2' gives index 1. Giving the same P again replaces the
            // earlier level.
            line.pilots[value[0] - '1'] = *level;
        } else if (!has_value && (argument == "--play" || argument == "--style" ||
                                  argument == "--target" || argument == "--pilot")) {
            // Only a value option given as the last argument gets here, because with a value it
            // matched a branch above.
            line.error = argument + " needs a value";
            return line;
        } else {
            line.error = "unknown argument: " + argument;
            return line;
        }
    }
    return line;
}

void print_usage(std::FILE* stream) {
    std::fputs("usage: WinZorbo [--fullscreen] [--pilot P=LEVEL] [--play NAME [--style "
               "strict|lenient|bouncy] [--target N]]\n"
               "  --fullscreen      start in full screen (Alt+Enter or F11 toggles it)\n"
               "  --play NAME       a match on the playfield NAME right after the intro\n"
               "  --style STYLE     its style: strict (the default), lenient or bouncy\n"
               "  --target N        the points that win it, 1..999 (3 by default)\n"
               "  --pilot P=LEVEL   player P (1 or 2) flown by the computer at LEVEL easy,\n"
               "                    normal or hard, or by the player; for this session\n"
               "  --help            this text\n"
               "  --version         the version\n",
               stream);
}
