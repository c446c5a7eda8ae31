/*
 * Turns a player's map text into the bytes of a playfield file. parse_map reads key lines and then
 * rows, check_map appends a problem for anything that would not play, and compile_map expects a
 * map that passed it. Every character goes through one shared legend table, which gives the cell's
 * scenery byte and any placement. Cells are looked up through at, which wraps columns and treats
 * rows beyond the map as rock, so the checks and the solid-tile masks see the same wrap.
 */
#include "maps/map_compiler.h"

#include "core/cp1252.h"
#include "playfield/playfield_file.h"

#include <cstring>
#include <map>
#include <sstream>

namespace {
// For place_solid the parameter is the style (0 for '#', 1 for '='), which compile_map widens into
// a tile number; other parameters are written as they stand.
struct Legend {
    int scenery; // -1: backdrop chosen by position
    int code;    // placement code, -1 for none
    int parameter;
};

const std::map<char, Legend>& legend() {
    static const std::map<char, Legend> table = {
        {'.', {-1, -1, 0}},
        {' ', {-1, -1, 0}},
        {'#', {-1, place_solid, 0}},
        {'=', {-1, place_solid, 1}},
        {':', {scenery_window, -1, 0}},
        {'-', {scenery_pipe_across, -1, 0}},
        {'|', {scenery_pipe_down, -1, 0}},
        {'v', {scenery_vines, -1, 0}},
        {'x', {scenery_girder, -1, 0}},
        {'*', {scenery_crystal, -1, 0}},
        {'~', {scenery_water, place_water, 0}},
        {'w', {-1, place_water, 1}},
        {'%', {scenery_goo, -1, 0}},
        {'<', {-1, place_conveyor, 0}},
        {'>', {-1, place_conveyor, 1}},
        {'R', {-1, place_bumper, 0}},
        {'L', {-1, place_bumper, 1}},
        {'U', {-1, place_bumper, 2}},
        {'D', {-1, place_bumper, 3}},
        {'J', {-1, place_bumper, 4}},
        {'K', {-1, place_bumper, 5}},
        {'N', {-1, place_bumper, 6}},
        {'M', {-1, place_bumper, 7}},
        {'A', {-1, place_base, 0}},
        {'B', {-1, place_base, 1}},
        {'C', {-1, place_base, 2}},
        {'1', {-1, place_start, 0}},
        {'2', {-1, place_start, 1}},
        {'S', {scenery_water, place_swimmer, 0}},
        {'O', {-1, place_ornament, 0}},
        {'X', {-1, place_bomb, 0}},
        {'H', {-1, place_hopper, 0}},
        {'c', {-1, place_carrier, 0}},
    };
    return table;
}

char at(const MapSource& map, int column, int row) {
    if (row < 0 || row >= static_cast<int>(map.rows.size())) {
        return '#'; // beyond the top and bottom is rock
    }
    const std::string& line = map.rows[static_cast<std::size_t>(row)];
    int width = static_cast<int>(line.size());
    // Columns wrap by the row's own width, negative ones too: with width 5, column -1 gives ((-1 %
    // 5) + 5) % 5 = 4, the last cell.
    return line[static_cast<std::size_t>(((column % width) + width) % width)];
}

bool solid(char c) {
    return c == '#' || c == '=';
}

// On the last row the cell below lies beyond the map and so counts as rock.
bool standing_on_ground(const MapSource& map, int column, int row) {
    return solid(at(map, column, row + 1));
}

int backdrop_variant(int column, int row) {
    // Mixes column and row so that a cell gets the same variant on every compile.
    unsigned h = static_cast<unsigned>(column) * 73856093u ^ static_cast<unsigned>(row) * 19349663u;
    h = (h ^ (h >> 13)) * 0x5bd1e995u;
    h ^= h >> 15;
    // Mostly the plain backdrop, now and then a variant.
    int pick = static_cast<int>(h % 16);
    // Picks 0..9 give the plain backdrop; 10..15 give 1 + pick % 3, so 12 and 15 add 1, 10 and 13
    // add 2, and 11 and 14 add 3.
    return scenery_backdrop + (pick < 10 ? 0 : 1 + pick % 3);
}

void put_name(std::vector<std::uint8_t>& out, const std::string& utf8, std::size_t field) {
    std::string text = utf8_to_cp1252(utf8);
    for (std::size_t i = 0; i < field; ++i) {
        // Exactly field bytes are written, the text cut to field - 1 characters so the last byte
        // is always 0: with field 26, a 30-character name keeps 25.
        out.push_back(i < text.size() && i + 1 < field ? static_cast<std::uint8_t>(text[i]) : 0);
    }
}
} // namespace

// Before the map line, blank lines and lines starting with '#' are skipped, and an unknown key
// becomes a problem with its line number; the rest of the map line is ignored.
MapSource parse_map(const std::string& text, std::vector<std::string>& problems) {
    MapSource map;
    std::istringstream in(text);
    std::string line;
    bool in_rows = false;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Drops the carriage return of CRLF text so rows keep their true width and keys compare
        // equal.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Rows are taken before the '#' test below because a row of rock starts with '#'; blank
        // lines are dropped here, but number still counts them.
        if (in_rows) {
            if (!line.empty()) {
                map.rows.push_back(line);
                map.row_lines.push_back(number);
            }
            continue;
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        std::string rest;
        std::getline(fields >> std::ws, rest);
        if (key == "map") {
            in_rows = true;
        } else if (key == "magic") {
            map.magic = rest;
        } else if (key == "list") {
            map.special = rest == "special";
        } else if (key == "swedish") {
            map.swedish_name = rest;
        } else if (key == "english") {
            map.english_name = rest;
        } else if (key == "datafile") {
            map.datafile = rest;
        } else if (key == "theme") {
            map.theme = rest;
        } else if (key == "music") {
            std::istringstream music(rest);
            std::string mode;
            // A field that cannot be read leaves the stream failed, so the fields after it keep
            // their defaults, and an empty mode reads as major.
            music >> map.music.seed >> map.music.tempo >> map.music.root >> mode;
            map.music.minor = mode == "minor";
        } else {
            problems.push_back("line " + std::to_string(number) + ": unknown key " + key);
        }
    }
    return map;
}

void check_map(const MapSource& map, std::vector<std::string>& problems) {
    if (map.rows.empty()) {
        problems.push_back("no map rows");
        return;
    }
    std::size_t width = map.rows[0].size();
    // Width and height each go into one byte of the file.
    if (width == 0 || width > 255 || map.rows.size() > 255) {
        problems.push_back("map must be 1..255 cells each way");
    }
    if (map.datafile.empty() || map.datafile.size() > 9) {
        problems.push_back("datafile name must have 1..9 characters");
    }
    if (map.magic != "IZRB" && map.magic != "CZRB") {
        problems.push_back("magic must be IZRB or CZRB");
    }
    // Maps put together in code may have no line numbers: rows count from
    // the first.
    auto line_of = [&map](std::size_t r) {
        return r < map.row_lines.size() ? map.row_lines[r] : static_cast<int>(r) + 1;
    };
    int starts = 0;
    int bases[3] = {};
    for (std::size_t r = 0; r < map.rows.size(); ++r) {
        const std::string& row = map.rows[r];
        // Every row is measured against the first; a row of another width is reported once and its
        // cells are not checked.
        if (row.size() != width) {
            problems.push_back("line " + std::to_string(line_of(r)) + ": the row is " +
                               std::to_string(row.size()) + " wide, not " + std::to_string(width));
            continue;
        }
        for (std::size_t c = 0; c < width; ++c) {
            char ch = row[c];
            int column = static_cast<int>(c), line = static_cast<int>(r);
            std::string where =
                " at line " + std::to_string(line_of(r)) + ", column " + std::to_string(c + 1);
            if (!legend().count(ch)) {
                problems.push_back(std::string("unknown map character '") + ch + "'" + where);
            }
            if ((r == 0 || r + 1 == map.rows.size()) && !solid(ch)) {
                problems.push_back("top and bottom rows must be solid" + where);
            }
            // Both start characters add to one total, compared with 2 after the loop.
            if ((ch == '1' || ch == '2')) {
                ++starts;
                if (!standing_on_ground(map, column, line)) {
                    problems.push_back("start position not on ground" + where);
                }
            }
            if (ch >= 'A' && ch <= 'C') {
                ++bases[ch - 'A'];
                // For a base at column c, columns c-1..c+1 must be open in its row and the row
                // below, with rock two rows down.
                for (int dc = -1; dc <= 1; ++dc) {
                    if (!solid(at(map, column + dc, line + 2)) ||
                        solid(at(map, column + dc, line)) ||
                        solid(at(map, column + dc, line + 1))) {
                        problems.push_back("base needs open 3x2 cells on ground" + where);
                        break;
                    }
                }
            }
        }
    }
    // Sideways the playfield wraps: leaving at the left puts the rocket in
    // the last two columns, leaving at the right in columns 1 and 2. Both
    // must be open wherever the edge can be crossed.
    for (std::size_t r = 0; r < map.rows.size(); ++r) {
        // Example with width 10: a row open at column 0 needs columns 8 and 9 open, and one open
        // at column 9 needs columns 1 and 2 open.
        int line = static_cast<int>(r), last = static_cast<int>(width) - 1;
        bool left_blocked = solid(at(map, last - 1, line)) || solid(at(map, last, line));
        bool right_blocked = solid(at(map, 1, line)) || solid(at(map, 2, line));
        if ((!solid(at(map, 0, line)) && left_blocked) ||
            (!solid(at(map, last, line)) && right_blocked)) {
            problems.push_back("crossing the side at line " + std::to_string(line_of(r)) +
                               " ends in rock");
        }
    }
    if (starts != 2) {
        problems.push_back("need exactly one '1' and one '2'");
    }
    // A lone A, or two of any letter, is a problem.
    bool bases_ok = (bases[0] == 0 && bases[1] == 0 && bases[2] == 0) ||
                    (bases[0] == 1 && bases[1] == 1 && bases[2] <= 1);
    if (!bases_ok) {
        problems.push_back("bases must be none, A and B, or A, B and C");
    }
}

// Layout: magic, one list-flag byte, two 26-byte names, the datafile name in 10 bytes, width,
// height, one scenery byte per cell row by row, then the placements row by row.
std::vector<std::uint8_t> compile_map(const MapSource& map) {
    int width = static_cast<int>(map.rows[0].size());
    int height = static_cast<int>(map.rows.size());
    std::vector<std::uint8_t> out(map.magic.begin(), map.magic.end());
    out.push_back(map.special ? 1 : 0);
    put_name(out, map.swedish_name, 26);
    put_name(out, map.english_name, 26);
    for (std::size_t i = 0; i < 10; ++i) {
        out.push_back(i < map.datafile.size() ? static_cast<std::uint8_t>(map.datafile[i]) : 0);
    }
    out.push_back(static_cast<std::uint8_t>(width));
    out.push_back(static_cast<std::uint8_t>(height));
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const Legend& entry = legend().at(at(map, c, r));
            int scenery = entry.scenery >= 0 ? entry.scenery : backdrop_variant(c, r);
            out.push_back(static_cast<std::uint8_t>(scenery));
        }
    }
    // Each cell with a code gives a code byte and a parameter byte; runs of cells without one
    // become place_skip pairs. Row "..#." gives skip 2, the solid pair, then skip 1 flushed at the
    // row's end, so a skip never reaches into the next row.
    for (int r = 0; r < height; ++r) {
        int skip = 0;
        auto flush = [&] {
            while (skip > 0) {
                int n = skip > 255 ? 255 : skip;
                out.push_back(place_skip);
                out.push_back(static_cast<std::uint8_t>(n));
                skip -= n;
            }
        };
        for (int c = 0; c < width; ++c) {
            char ch = at(map, c, r);
            const Legend& entry = legend().at(ch);
            if (entry.code < 0) {
                ++skip;
                continue;
            }
            flush();
            int parameter = entry.parameter;
            if (entry.code == place_solid) {
                // Bit 1 above, 2 right, 4 below, 8 left; beyond the top or bottom counts as solid,
                // and columns wrap.
                int mask = (solid(at(map, c, r - 1)) ? 1 : 0) | (solid(at(map, c + 1, r)) ? 2 : 0) |
                           (solid(at(map, c, r + 1)) ? 4 : 0) | (solid(at(map, c - 1, r)) ? 8 : 0);
                // Example: '=' with rock above and left gives mask 9 and parameter 1 * 16 + 9 =
                // 25; '#' surrounded on all four sides gives mask 15, tile 0.
                parameter = entry.parameter * solid_tiles_per_style + solid_tile_for_mask(mask);
            }
            out.push_back(static_cast<std::uint8_t>(entry.code));
            out.push_back(static_cast<std::uint8_t>(parameter));
        }
        flush();
    }
    return out;
}
