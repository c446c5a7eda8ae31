// winzorbo-map: a player's map compiler. The game reads map texts by itself;
// this tool says what it would make of one before it is started, writes the
// playfield file for sharing, and puts a good map where the game looks.
#include "core/program_version.h"
#include "maps/map_file.h"
#include "maps/user_playfields.h"
#include "playfield/game_kind.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Printed alone to standard output for --help, and after the problem on standard error for a usage
// error.
constexpr const char* usage_text =
    "usage: winzorbo-map MAP...\n"
    "       winzorbo-map --output FILE.zrb MAP\n"
    "       winzorbo-map --install MAP...\n"
    "Checks WinZorbo playfield maps: a good one is named with its size and the\n"
    "kind of game it plays, a bad one with every problem (its line and column).\n"
    "--output also writes the playfield file; --install copies good maps into the\n"
    "folder the game reads them from ($XDG_DATA_HOME/winzorbo/playfields).\n"
    "Exit status: 0 when every map is good, 1 when one is not, 2 on a usage error.\n"
    "  --help, --version\n";

// A bad map, an output file that cannot be written, a failed copy or a missing install folder each
// give status_bad_map.
constexpr int status_good = 0;
constexpr int status_bad_map = 1;
constexpr int status_usage = 2;

// Returns status_usage so that main can return the call's result as it stands.
int usage(const std::string& problem) {
    std::fprintf(stderr, "winzorbo-map: %s\n%s", problem.c_str(), usage_text);
    return status_usage;
}

// The switch has no default; the empty text after it is what any value outside the three kinds
// gets.
const char* kind_text(GameKind kind) {
    switch (kind) {
    case game_shooting:
        return "shooting";
    case game_two_base:
        return "two flags";
    case game_central_flag:
        return "middle flag";
    }
    return "";
}

// Truncates an existing file; good() is read after close so that a failed flush also counts as a
// failure.
bool write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out.good();
}

// Checks one map and says so; false when it cannot be played.
bool check_one(const fs::path& path, CompiledMap& compiled) {
    // compile_map_file gathers all of a map's problems, and each goes to standard error on its own
    // line, so one run reports them all.
    compiled = compile_map_file(path);
    if (!compiled.problems.empty()) {
        for (const std::string& problem : compiled.problems) {
            std::fprintf(stderr, "%s\n", problem.c_str());
        }
        return false;
    }
    const MapSource& map = compiled.source;
    // Width is the first row's length and height the row count, so a map without problems is taken
    // to have at least one row; the kind follows from the map's base count.
    std::printf("%s: %s (%s), %zux%zu cells, %s, datafile %s\n", path.filename().c_str(),
                map.english_name.c_str(), map.swedish_name.c_str(), map.rows[0].size(),
                map.rows.size(), kind_text(game_kind_for(map_base_count(map))),
                map.datafile.c_str());
    return true;
}

// create_directories also succeeds when the folder exists; a file of the same name there is
// overwritten, and a failure of either step is reported with its error message.
bool install_one(const fs::path& path, const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    fs::path target = folder / path.filename();
    if (error || !fs::copy_file(path, target, fs::copy_options::overwrite_existing, error)) {
        std::fprintf(stderr, "winzorbo-map: cannot copy %s to %s: %s\n", path.c_str(),
                     target.c_str(), error.message().c_str());
        return false;
    }
    std::printf("%s: installed as %s\n", path.filename().c_str(), target.c_str());
    return true;
}
} // namespace

int main(int argc, char** argv) {
    // --help and --version count only as the sole argument; beside others they fall to the
    // unknown-argument error.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && arguments[0] == "--help") {
        std::fputs(usage_text, stdout);
        return status_good;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        print_version("winzorbo-map");
        return status_good;
    }
    std::string output;
    bool install = false;
    std::vector<fs::path> maps;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--output") {
            if (i + 1 == arguments.size()) {
                return usage("--output needs a value");
            }
            // The value is taken as it stands, even when it starts with two dashes.
            output = arguments[++i];
        } else if (argument == "--install") {
            install = true;
        } else if (argument.starts_with("--")) {
            return usage("unknown argument: " + argument);
        } else {
            maps.emplace_back(argument);
        }
    }
    if (maps.empty()) {
        return usage("no map");
    }
    // --output writes one file, so it takes exactly one map and never goes with --install.
    if (!output.empty() && (maps.size() != 1 || install)) {
        return usage("--output takes one map, without --install");
    }
    fs::path folder;
    if (install) {
        // An empty folder stops the run with status 1 before any map is checked.
        folder = user_playfield_folder();
        if (folder.empty()) {
            std::fprintf(stderr, "winzorbo-map: no home folder to install into\n");
            return status_bad_map;
        }
    }
    int status = status_good;
    // Every map is checked even after one fails; the status drops to 1 and stays there.
    for (const fs::path& path : maps) {
        CompiledMap compiled;
        bool good = check_one(path, compiled);
        // Only a good map is written or installed, and a failed write keeps it from counting as
        // good.
        if (good && !output.empty() && !write_bytes(output, compiled.bytes)) {
            std::fprintf(stderr, "winzorbo-map: cannot write %s\n", output.c_str());
            good = false;
        }
        if (good && install) {
            good = install_one(path, folder);
        }
        status = good ? status : status_bad_map;
    }
    return status;
}
