/*
 * Starts Allegro without a platform driver, loads a playfield by name or path, and reduces the
 * live match to one 64-bit FNV-1a hash, for runs that have no screen. start_headless_session must
 * come first: it loads the datafile, font and texts, creates the memory surface that
 * match_checksum hashes, and sets headless_match, which makes the match code skip its boxes.
 * match_checksum reads only shared globals (rockets, shots, actors, cameras and two bitmaps). Two
 * runs give the same hash only when every value folded in, and the order it is folded in, agree.
 */
#include "match/headless_session.h"

#include "core/game_state.h"
#include "core/program_directory.h"
#include "core/text_table.h"
#include "core/zorbo_objects.h"
#include "match/match_state.h"
#include "playfield/playfield_loader.h"
#include "playfield/playfield_state.h"
#include "playfield/rocket.h"
#include "shots/shots.h"
#include "view/cameras.h"

#include <allegro.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
// FNV-1a: each byte is xored into the hash, then the hash is multiplied by the FNV prime, starting
// from the standard offset basis, so the result depends on byte order as well as content.
struct Fnv {
    std::uint64_t hash = 1469598103934665603ull;
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash = (hash ^ p[i]) * 1099511628211ull;
        }
    }
    // Hashes the value's bytes in memory, so the result follows the platform's int size, byte
    // order and floating-point layout; 0.0 and -0.0 hash differently.
    void number(int value) { bytes(&value, sizeof value); }
    void number(double value) { bytes(&value, sizeof value); }
    // A null bitmap adds nothing. Each row gives w bytes through its line pointer, one byte per
    // pixel as in the 8-bit depth set at start-up, so any padding between rows is left out.
    void bitmap(BITMAP* picture) {
        if (!picture) {
            return;
        }
        for (int y = 0; y < picture->h; ++y) {
            bytes(picture->line[y], static_cast<std::size_t>(picture->w));
        }
    }
};

bool ends_with(const std::string& text, const std::string& tail) {
    // The size test comes first so compare never gets a start position past the end; "a" against
    // ".zrb" is false without comparing.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
} // namespace

int carrier_record(const Actor& actor) {
    // A non-zero held wins; otherwise jump_left is returned, so held 0 with jump_left 5 gives 5.
    return actor.held != 0 ? actor.held : actor.jump_left;
}

bool start_headless_session(std::string& error) {
    // SYSTEM_NONE installs no platform driver; Allegro reports its error through errno and
    // registers its shutdown with atexit.
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
        error = "Allegro cannot start";
        return false;
    }
    // The game's text mode from its start on (a datafile name's bytes above
    // 127 are single characters).
    set_uformat(U_ASCII);
    // Set before the datafile is loaded and the surface is created, so both come in 8-bit.
    set_color_depth(8);
    std::string path = data_path("Zorbo.dat");
    zorbo_data = load_datafile(path.c_str());
    // On failure Allegro stays installed, and the error names the datafile path.
    if (!datafile_matches_manifest(zorbo_data)) {
        error = "cannot use " + path;
        return false;
    }
    game_font = zorbo_object<FONT>(obj_font);
    load_texts();
    surface = create_bitmap(screen_width, screen_height);
    // Cleared so the checksum starts from the same picture on every run.
    clear_bitmap(surface);
    headless_match = true;
    return true;
}

bool load_headless_playfield(const std::string& name, std::string& error) {
    std::optional<PlayfieldFailure> failure;
    // A ".zrb" suffix or any slash selects a file path: "maps/x.zrb" gives folder "maps", "x.zrb"
    // gives ".", and "x" goes to open_playfield by base name.
    if (ends_with(name, ".zrb") || name.find('/') != std::string::npos) {
        std::size_t slash = name.rfind('/');
        std::string folder = slash == std::string::npos ? "." : name.substr(0, slash);
        failure = open_playfield_file(name, folder, name.c_str());
    } else {
        failure = open_playfield(name.c_str(), name.c_str());
    }
    if (failure) {
        error = "cannot load " + failure->path;
        return false;
    }
    return true;
}

// The fold order is fixed: rockets, then shots, shot_cursor, the first actor_count actors, cameras
// and the two bitmaps. The narrow rocket fields are widened to int through int{} so they use the
// int overload.
std::uint64_t match_checksum() {
    Fnv fnv;
    for (const Rocket& r : rockets) {
        for (int value :
             {r.x, r.y, r.health, r.ammunition, r.direction, r.in_water, r.flame, r.input, r.score,
              int{r.carrying}, int{r.landed}, int{r.carry_cooldown}}) {
            fnv.number(value);
        }
        fnv.number(r.vx);
        fnv.number(r.vy);
    }
    for (const Shot& shot : shots) {
        fnv.number(shot.x);
        fnv.number(shot.y);
        fnv.number(shot.vx);
        fnv.number(shot.vy);
    }
    fnv.number(shot_cursor);
    for (int i = 0; i < actor_count; ++i) {
        const Actor& a = actors[i];
        for (int value : {a.x, a.y, a.timer, a.state, carrier_record(a)}) {
            fnv.number(value);
        }
    }
    for (const Camera& camera : cameras) {
        fnv.number(camera.x);
        fnv.number(camera.y);
        fnv.number(camera.look_ahead);
    }
    fnv.bitmap(surface);
    fnv.bitmap(world_bitmap);
    return fnv.hash;
}
