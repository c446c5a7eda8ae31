// zorbo-replay PLAYFIELD [--style strict|lenient|bouncy] [--seed N]
//              [--frames N] [--target N] [--input FILE | --random N] [--actors]
//              [--check]
// Plays a match headless with the game's own code and prints every frame's
// rocket state (with --actors followed by one line per actor: "actor INDEX
// STATE X Y TIMER AUX"), then a checksum over the whole game state.
// The match is played to --target points (3 unless given).
// --random N plays random input drawn from N instead of a file; --check stops
// with exit code 3 at the first frame that breaks the match's invariants.
#include "core/game_style.h"
#include "core/pilot_level.h"
#include "core/program_directory.h"
#include "core/program_version.h"
#include "core/random.h"
#include "match/headless_session.h"
#include "match/match_flow.h"
#include "pilot/novice_pilot.h"
#include "playfield/playfield_loader.h"
#include "playfield/playfield_state.h"
#include "playfield/rocket.h"
#include "rocket/controls.h"
#include "shots/shots.h"
#include "startup/command_line.h"

#include <allegro.h>
#include <charconv>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {
// Settings gathered from the command line; an argument not given keeps these defaults: strict
// style, game seed 1, 1000 frames and a target of 3.
struct Options {
    std::string playfield;
    GameStyle style = style_strict;
    unsigned int seed = 1;
    long frames = 1000;
    int target = 3;
    std::string input;
    // --random sets both fields, and random_seed may itself be 0, so this flag is what tells
    // whether random input was asked for.
    bool random = false;
    std::uint32_t random_seed = 0;
    bool actors = false;
    bool check = false;
    // With --pilots: who flies each rocket, and the input file of a rocket
    // flown by a file.
    bool pilots = false;
    // A rocket named by a computer level keeps that level here; a novice or file pilot leaves
    // pilot_player. main copies these into match_pilots only with --pilots.
    PilotLevel pilot[2] = {pilot_player, pilot_player};
    std::string pilot_file[2];
    bool novice[2] = {false, false};
    std::string record;
};

constexpr const char* usage_text =
    "usage: zorbo-replay PLAYFIELD [--style strict|lenient|bouncy] [--seed N] [--frames N]\n"
    "                    [--target N] [--input FILE | --random N | --pilots P1,P2]\n"
    "                    [--record FILE] [--actors] [--check]\n"
    "Plays a match headless with the game's own code and prints each frame's rockets\n"
    "and scores, then a checksum. PLAYFIELD is a base name in scn/ beside the tool or\n"
    "the path of a .zrb file.\n"
    "  --style STYLE   strict (the default), lenient or bouncy\n"
    "  --seed N        the game's random seed (1)\n"
    "  --frames N      frames to play (1000)\n"
    "  --target N      the points that end the match, 1..999 (3)\n"
    "  --input FILE    one line per frame: the input bits of player 1 and 2\n"
    "                  (1 fire, 2 gas, 4 right, 8 left)\n"
    "  --random N      random input drawn from N instead of a file\n"
    "  --pilots P1,P2  who flies each rocket: idle, easy, normal, hard (the computer\n"
    "                  pilot), novice (a scripted newcomer: turns toward the other\n"
    "                  rocket, thrusts when far or falling, fires when lined up,\n"
    "                  decides every 120 ms) or an input file (the player's column\n"
    "                  of each line);\n"
    "                  prints the rounds as they end, the crashes into the scenery,\n"
    "                  the checksum and last \"score A B\"\n"
    "  --record FILE   writes the input bits both rockets flew with, a line a frame\n"
    "  --actors        a line per actor after each frame\n"
    "  --check         exit code 3 at the first frame that breaks an invariant\n"
    "  --help, --version\n";

// Writes the problem and then the usage to stderr, and gives exit code 2, which main returns at
// once.
int usage(const char* problem) {
    std::fprintf(stderr, "zorbo-replay: %s\n%s", problem, usage_text);
    return 2;
}

// Succeeds only when from_chars consumes the whole text. An empty text, "12x", a leading '+' or
// space, or a value outside T's range all fail, and so does a minus sign for an unsigned T.
template <typename T>
bool parse_number(const char* text, T& value) {
    const char* end = text + std::strlen(text);
    auto [rest, error] = std::from_chars(text, end, value);
    return error == std::errc{} && rest == end;
}

// One line per frame: the input bits of both players. Missing lines and
// unreadable numbers are no input.
std::vector<std::pair<int, int>> read_script(const std::string& path, bool& ok) {
    std::vector<std::pair<int, int>> script;
    ok = true;
    // Without --input, and whenever --pilots or --random supplies the input, the path is empty:
    // the script is empty, ok stays true and every frame gets 0 0.
    if (path.empty()) {
        return script;
    }
    std::ifstream file(path);
    if (!file) {
        ok = false;
        return script;
    }
    std::string line;
    while (std::getline(file, line)) {
        int first = 0;
        int second = 0;
        // A line with no leading number becomes 0 0, and a line with one number leaves the second
        // player at 0. Both values are masked with input_all, so any bits outside it are dropped.
        if (std::sscanf(line.c_str(), "%d %d", &first, &second) < 1) {
            first = second = 0;
        }
        script.emplace_back(first & input_all, second & input_all);
    }
    return script;
}

// Players' input drawn from its own generator, so the game's random
// sequence stays the one the seed gives: each choice of keys is held for 1 to
// 8 frames, as players hold them.
std::vector<std::pair<int, int>> random_script(std::uint32_t seed, long frames) {
    std::vector<std::pair<int, int>> script;
    // Scrambles the seed by a multiplication, then steps a linear congruential generator. next()
    // returns the high 16 bits of each step, which vary more than the low bits of such a
    // generator.
    std::uint32_t state = seed * 2654435761u + 1u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 16;
    };
    // Runs of 1 to 8 frames are appended whole, so the script can be up to 7 entries longer than
    // frames. For example, with frames 10, runs of 6 and 8 give 14 entries; main reads only the
    // first 10. A frames of 0 gives an empty script.
    while (static_cast<long>(script.size()) < frames) {
        // Each run draws three values in this order: the bits of player 1, the bits of player 2,
        // then the run's length. A braced list is evaluated left to right, so the order is fixed.
        std::pair<int, int> bits{static_cast<int>(next() & input_all),
                                 static_cast<int>(next() & input_all)};
        for (unsigned hold = next() % 8 + 1; hold > 0; --hold) {
            script.push_back(bits);
        }
    }
    return script;
}

// What the game must keep true after every frame; an empty text when it is.
std::string broken_invariant() {
    const int world_width = cell_pixels * playfield_width;
    const int world_height = cell_pixels * playfield_height;
    for (int i = 0; i < 2; ++i) {
        const Rocket& r = rockets[i];
        std::string which = "rocket " + std::to_string(i + 1);
        if (r.x < 0 || r.x >= world_width || r.y < 0 || r.y >= world_height) {
            return which + " at " + std::to_string(r.x) + "," + std::to_string(r.y) +
                   " outside the world";
        }
        if (r.score < 0) {
            return which + " has the score " + std::to_string(r.score);
        }
    }
    if (shot_cursor < 0 || shot_cursor >= shot_slots) {
        return "the shot cursor " + std::to_string(shot_cursor) + " is outside the ring of " +
               std::to_string(shot_slots);
    }
    // Shots whose y is 0 are not checked; every other shot must lie inside the world.
    for (const Shot& shot : shots) {
        if (shot.y != 0 &&
            (shot.x < 0 || shot.x >= world_width || shot.y < 0 || shot.y >= world_height)) {
            return "a shot at " + std::to_string(shot.x) + "," + std::to_string(shot.y) +
                   " outside the world";
        }
    }
    // Returns the first broken rule found: the rockets in order, then the shot cursor, then the
    // shots.
    return {};
}

// Appends to the current line, each field after a space: position, velocity to six decimals,
// direction, health, ammunition and landed as 0 or 1.
void print_rocket(const Rocket& r) {
    std::printf(" %d %d %.6f %.6f %d %d %d %d", r.x, r.y, r.vx, r.vy, r.direction, r.health,
                r.ammunition, int{r.landed});
}
// Prints actors 0 up to actor_count; the last column comes from carrier_record.
void print_actors() {
    for (int i = 0; i < actor_count; ++i) {
        const Actor& a = actors[i];
        std::printf("actor %d %d %d %d %d %d\n", i, a.state, a.x, a.y, a.timer, carrier_record(a));
    }
}
} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // When an option that needs a value comes last, has_value is false and its branch is
        // skipped. Because it starts with "--", it then ends as an unknown argument.
        bool has_value = i + 1 < argc;
        if (argument == "--help") {
            std::fputs(usage_text, stdout);
            return 0;
        }
        if (argument == "--version") {
            print_version("zorbo-replay");
            return 0;
        }
        if (argument == "--style" && has_value) {
            auto style = style_from_name(argv[++i]);
            if (!style) {
                return usage("unknown style");
            }
            options.style = *style;
        } else if (argument == "--seed" && has_value) {
            if (!parse_number(argv[++i], options.seed)) {
                return usage("bad seed");
            }
        } else if (argument == "--frames" && has_value) {
            if (!parse_number(argv[++i], options.frames) || options.frames < 0) {
                return usage("bad frame count");
            }
        } else if (argument == "--target" && has_value) {
            if (!parse_number(argv[++i], options.target) || options.target < 1 ||
                options.target > 999) {
                return usage("the target must be 1..999");
            }
        } else if (argument == "--input" && has_value) {
            options.input = argv[++i];
        } else if (argument == "--random" && has_value) {
            if (!parse_number(argv[++i], options.random_seed)) {
                return usage("bad random seed");
            }
            options.random = true;
        } else if (argument == "--pilots" && has_value) {
            std::string list = argv[++i];
            // Splits at the first comma only, so the second name keeps any further commas. With
            // "hard,a,b", the second pilot is the file "a,b".
            std::size_t comma = list.find(',');
            if (comma == std::string::npos) {
                return usage("--pilots takes two pilots, P1,P2");
            }
            std::string names[2] = {list.substr(0, comma), list.substr(comma + 1)};
            for (int p = 0; p < 2; ++p) {
                auto level = pilot_level_from_name(names[p]);
                // "novice" is tested before the level lookup. Any other name that is not a level,
                // or that names pilot_player, is taken as an input file. Only an empty side, as in
                // ",hard", is refused.
                if (names[p] == "novice") {
                    options.novice[p] = true;
                } else if (level && *level != pilot_player) {
                    options.pilot[p] = *level;
                } else if (!names[p].empty()) {
                    options.pilot_file[p] = names[p];
                } else {
                    return usage("an empty pilot");
                }
            }
            options.pilots = true;
        } else if (argument == "--record" && has_value) {
            options.record = argv[++i];
        } else if (argument == "--actors") {
            options.actors = true;
        } else if (argument == "--check") {
            options.check = true;
        } else if (options.playfield.empty() && argument.rfind("--", 0) != 0) {
            options.playfield = argument;
        } else {
            return usage(("unknown argument: " + argument).c_str());
        }
    }
    if (options.playfield.empty()) {
        return usage("no playfield");
    }
    // At most one input source may be given. With none, both players get 0 on every frame.
    if (int(options.random) + int(!options.input.empty()) + int(options.pilots) > 1) {
        return usage("--input, --random and --pilots each give the input; choose one");
    }
    bool script_ok = false;
    // With --pilots, read_script gets an empty path, so the shared script is empty and each rocket
    // reads its own file further down.
    auto script = options.random ? random_script(options.random_seed, options.frames)
                                 : read_script(options.input, script_ok);
    if (!options.random && !script_ok) {
        return usage("cannot read the input file");
    }

    find_program_directory(argv[0]);
    // The seed also decides the placements the loader draws.
    zorbo_srand(options.seed);
    std::string error;
    if (!start_headless_session(error) || !load_headless_playfield(options.playfield, error)) {
        std::fprintf(stderr, "zorbo-replay: %s\n", error.c_str());
        return 1;
    }
    game_style = options.style;
    // Each file pilot reads its own column: a recorded match replays as it
    // was flown.
    std::vector<std::pair<int, int>> pilot_script[2];
    for (int p = 0; p < 2; ++p) {
        // Without --pilots, both rockets fly as pilot_player and take their bits from the shared
        // script.
        match_pilots[p] = options.pilots ? options.pilot[p] : pilot_player;
        if (!options.pilot_file[p].empty()) {
            bool ok = false;
            pilot_script[p] = read_script(options.pilot_file[p], ok);
            if (!ok) {
                return usage(("cannot read the input file " + options.pilot_file[p]).c_str());
            }
        }
    }
    std::FILE* record = nullptr;
    if (!options.record.empty()) {
        record = std::fopen(options.record.c_str(), "w");
        if (!record) {
            return usage("cannot write the record file");
        }
    }
    NovicePilot novices[2];
    int totals[2] = {0, 0};
    begin_match(totals, options.target);
    int round = 0;
    int last_score[2] = {0, 0};
    // A round ends in the frame body (a flag home) or as the next frame is
    // prepared (a rocket down).
    auto report_round = [&](long frame) {
        if (options.pilots &&
            (rockets[0].score != last_score[0] || rockets[1].score != last_score[1])) {
            round += 1;
            std::printf("round %d ends at frame %ld: %d %d\n", round, frame, rockets[0].score,
                        rockets[1].score);
            last_score[0] = rockets[0].score;
            last_score[1] = rockets[1].score;
        }
    };
    for (long frame = 0; frame < options.frames; ++frame) {
        // When prepare_frame returns false, the replay stops after a last round report and before
        // that frame's input is given. The final lines are printed as usual.
        bool playing = prepare_frame();
        report_round(frame);
        if (!playing) {
            break;
        }
        // Frames past the end of the script get 0 0.
        auto bits = static_cast<std::size_t>(frame) < script.size()
                        ? script[static_cast<std::size_t>(frame)]
                        : std::pair<int, int>{0, 0};
        if (options.pilots) {
            for (int p = 0; p < 2; ++p) {
                const auto& own = pilot_script[p];
                auto line = static_cast<std::size_t>(frame);
                // Player 1 reads the first column of its own file and player 2 the second, so one
                // recorded file can be given for both pilots. Past the end of its file, a pilot's
                // input is 0.
                int column = line < own.size() ? (p == 0 ? own[line].first : own[line].second) : 0;
                if (options.novice[p]) {
                    // Each novice keeps its own NovicePilot across frames, so its decisions carry
                    // over from one frame to the next.
                    script_controls(p, novice_input(novices[p], p));
                } else {
                    // A computer pilot, which has no file, is given -1 in place of input bits.
                    script_controls(p, options.pilot_file[p].empty() ? -1 : column);
                }
            }
        } else {
            script_controls(0, bits.first);
            script_controls(1, bits.second);
        }
        run_frame_body();
        // Records the input each rocket flew with, read back from rockets after the frame body, so
        // computer and novice input is written too. The columns match what --input and file pilots
        // read.
        if (record) {
            std::fprintf(record, "%d %d\n", rockets[0].input, rockets[1].input);
        }
        if (options.pilots) {
            report_round(frame);
        } else {
            // One line a frame: the frame number, rocket 1's fields, rocket 2's fields, then both
            // scores. With --pilots, only round lines are printed instead.
            std::printf("%ld", frame);
            print_rocket(rockets[0]);
            print_rocket(rockets[1]);
            std::printf(" %d %d\n", rockets[0].score, rockets[1].score);
        }
        if (options.actors) {
            print_actors();
        }
        if (options.check) {
            if (std::string broken = broken_invariant(); !broken.empty()) {
                // Flushes stdout before the message, so the frames already printed come out before
                // it when both streams go to one place.
                std::fflush(stdout);
                std::fprintf(stderr, "zorbo-replay: frame %ld: %s\n", frame, broken.c_str());
                release_playfield();
                return 3;
            }
        }
    }
    if (record) {
        std::fclose(record);
    }
    if (options.pilots) {
        // The checksum line comes after the crashes and before the score, in the order the usage
        // text gives for --pilots.
        std::printf("crashes %d %d\n", rockets[0].crashes, rockets[1].crashes);
    }
    std::printf("checksum %016" PRIx64 "\n", match_checksum());
    if (options.pilots) {
        std::printf("score %d %d\n", rockets[0].score, rockets[1].score);
    }
    release_playfield();
    return 0;
}
