/*
 * Keeps a photo round as a set of 64-bit FNV-1a path hashes plus the hash shown last. Draw chooses
 * among the given paths whose hashes are not in the round, and it records nothing. The caller
 * calls Shown once the photo is on screen. Save and Restore turn the state into text and back: the
 * tag, the last hash or a dash, then the round's hashes, all in hex.
 */
#include "scene/FolderShuffle.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string_view>

namespace {
constexpr std::uint64_t FNV_OFFSET = 1469598103934665603ULL;
constexpr std::uint64_t FNV_PRIME = 1099511628211ULL;
constexpr int HEX_BASE = 16;
// The first word of a saved round; text without it is not one.
constexpr std::string_view ROUND_TAG = "round";
// Written in place of the photo shown last before any was.
constexpr std::string_view NONE_SHOWN = "-";

bool ParseHex(const std::string& word, std::uint64_t& value) {
    const char* end = word.data() + word.size();
    const auto [at, error] = std::from_chars(word.data(), end, value, HEX_BASE);
    // The whole word must parse. An empty word or one such as 1g is rejected.
    return error == std::errc() && at == end && !word.empty();
}
} // namespace

std::uint64_t PhotoPathHash(const std::string& path) {
    std::uint64_t hash = FNV_OFFSET; // FNV-1a
    for (const char c : path) {
        // Each byte is read as unsigned, so the hash does not depend on whether char is signed.
        hash = (hash ^ static_cast<unsigned char>(c)) * FNV_PRIME;
    }
    return hash;
}

std::optional<std::string> CFolderShuffle::Draw(const std::vector<std::string>& paths,
                                                bool walkComplete, const Random& random,
                                                const Busy& busy) {
    const auto open = [&]() {
        // Holds pointers into paths, which stay valid only during this call.
        std::vector<const std::string*> unshown;
        for (const std::string& path : paths) {
            if (!shown.contains(PhotoPathHash(path))) {
                unshown.push_back(&path);
            }
        }
        // Never the same photo twice running while another can come.
        if (unshown.size() > 1 && last) {
            // Example: with A and B unshown and A shown last, only B remains. With only A unshown,
            // A stays.
            std::erase_if(
                unshown, [this](const std::string* path) { return PhotoPathHash(*path) == *last; });
        }
        return unshown;
    };
    std::vector<const std::string*> candidates = open();
    if (candidates.empty()) {
        // An unfinished walk may still find photos for this round.
        if (!walkComplete || paths.empty()) {
            return std::nullopt;
        }
        // The new round still keeps last, so it cannot open with the photo just shown while
        // another one exists. With paths not empty, the reopened list is never empty.
        shown.clear();
        candidates = open();
    }
    // Busy photos are dropped only when at least one candidate is not busy, so candidates never
    // becomes empty here.
    if (busy && !std::all_of(candidates.begin(), candidates.end(),
                             [&busy](const std::string* path) { return busy(*path); })) {
        std::erase_if(candidates, [&busy](const std::string* path) { return busy(*path); });
    }
    // random must return a value below the bound it is given.
    return *candidates[random(static_cast<std::uint32_t>(candidates.size()))];
}

void CFolderShuffle::Shown(const std::string& path) {
    const std::uint64_t hash = PhotoPathHash(path);
    shown.insert(hash);
    last = hash;
}

std::string CFolderShuffle::Save() const {
    std::ostringstream out;
    out << ROUND_TAG << ' ' << std::hex;
    if (last) {
        out << *last;
    } else {
        out << NONE_SHOWN;
    }
    // The set's iteration order is unspecified, so the text may vary, but Restore does not depend
    // on the order.
    for (const std::uint64_t hash : shown) {
        out << ' ' << hash;
    }
    return out.str();
}

void CFolderShuffle::Restore(const std::string& text) {
    std::istringstream in(text);
    std::string word;
    std::unordered_set<std::uint64_t> round;
    std::optional<std::uint64_t> lastShown;
    // Everything is parsed into locals and committed only at the end, so text that is not a saved
    // round, or any bad word, leaves the state as it was.
    if (!(in >> word) || word != ROUND_TAG || !(in >> word)) {
        return;
    }
    std::uint64_t hash = 0;
    if (word != NONE_SHOWN) {
        if (!ParseHex(word, hash)) {
            return;
        }
        lastShown = hash;
    }
    while (in >> word) {
        if (!ParseHex(word, hash)) {
            return;
        }
        round.insert(hash);
    }
    shown = std::move(round);
    last = lastShown;
}
