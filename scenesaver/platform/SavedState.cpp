/*
 * Keeps each key's text in its own file under a per-user state folder. Reads accept only small
 * files. Writes go to a per-process temporary file that is then renamed over the old one.
 */
#include "platform/SavedState.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace {
// A state is a line or so; anything larger is not ours.
constexpr std::uintmax_t LARGEST_STATE = 1 << 20;

bool IsKey(const std::string& key) {
    // Only letters, digits and '-' pass, so a key never holds '/' or '.' and always names one file
    // inside the folder.
    return !key.empty() && key.size() <= 128 && std::all_of(key.begin(), key.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-';
    });
}
} // namespace

std::string SavedStateFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    std::filesystem::path base;
    // A relative XDG_STATE_HOME is ignored. With neither variable usable the folder is empty, and
    // reading and saving then do nothing.
    if (state != nullptr && state[0] == '/') {
        base = state;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        base = std::filesystem::path(home) / ".local" / "state";
    } else {
        return {};
    }
    return (base / "Quorvatronics" / "SceneSaver").string();
}

std::string ReadSavedState(const std::string& key) {
    const std::string folder = SavedStateFolder();
    if (!IsKey(key) || folder.empty()) {
        return {};
    }
    const std::filesystem::path path = std::filesystem::path(folder) / key;
    std::error_code error;
    // A missing file sets the error here and reads as empty.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > LARGEST_STATE) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void SaveState(const std::string& key, const std::string& text) {
    const std::string folder = SavedStateFolder();
    if (!IsKey(key) || folder.empty() || text.size() > LARGEST_STATE) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path path = std::filesystem::path(folder) / key;
    const std::filesystem::path temporary =
        path.string() + ".new-" + std::to_string(static_cast<long>(getpid()));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // A folder that could not be made fails here too, because the stream never opened.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(temporary, error);
            return;
        }
    }
    // rename replaces the old file in one step, so a reader sees either the old text or the new.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
    }
}
