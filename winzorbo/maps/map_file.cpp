/*
 * Reads one map text from disk and runs it through parse_map, check_map and compile_map, putting
 * the file's name before every problem. The playfield bytes are made only when no problem was
 * found. map_base_count counts the A, B and C cells of the parsed rows.
 */
#include "maps/map_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {
// A map is text of at most 255 rows of 255 cells and a few lines more.
constexpr std::uintmax_t max_map_bytes = 1 << 20;
} // namespace

CompiledMap compile_map_file(const fs::path& path) {
    CompiledMap compiled;
    std::string name = path.filename().string();
    std::error_code error;
    std::uintmax_t size = fs::file_size(path, error);
    // The size is checked before reading, so a large file is never read whole; a size over 1 << 20
    // bytes, or one that cannot be found, ends with that single problem.
    if (error || size > max_map_bytes) {
        compiled.problems.push_back(name + ": " +
                                    (error ? error.message() : "larger than a map can be"));
        return compiled;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        compiled.problems.push_back(name + ": cannot be read");
        return compiled;
    }
    std::vector<std::string> problems;
    compiled.source = parse_map(text, problems);
    check_map(compiled.source, problems);
    for (const std::string& problem : problems) {
        compiled.problems.push_back(name + ": " + problem);
    }
    if (compiled.problems.empty()) {
        compiled.bytes = compile_map(compiled.source);
    }
    return compiled;
}

int map_base_count(const MapSource& map) {
    int bases = 0;
    for (const std::string& row : map.rows) {
        bases += static_cast<int>(
            std::count_if(row.begin(), row.end(), [](char c) { return c >= 'A' && c <= 'C'; }));
    }
    return bases;
}
