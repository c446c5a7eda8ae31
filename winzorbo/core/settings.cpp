/*
 * Loads and saves the game's Settings through Allegro's configuration file API. One table of
 * control keys drives both reading and writing, so the [keys] names and defaults live in one
 * place. The other sections are handled key by key, and unknown values fall back to defaults.
 * Every call depends on which file is current: open_settings_file first sets ASCII and the path,
 * and the read and save functions point the configuration at their path before use.
 */
#include "core/settings.h"

#include <algorithm>
#include <allegro.h>
#include <cstdio>
#include <cstring>

Settings settings;

namespace {
// One line of [keys]: the key name, the action and player slot it fills, and the scancode it gets
// on a first start.
struct ControlKey {
    const char* name;
    int action;
    int player;
    int default_code;
};

// Read and written in this order.
constexpr ControlKey control_keys[] = {
    {"left1", action_left, 0, KEY_A},    {"right1", action_right, 0, KEY_D},
    {"gas1", action_gas, 0, KEY_S},      {"fire1", action_fire, 0, KEY_Q},
    {"left2", action_left, 1, KEY_LEFT}, {"right2", action_right, 1, KEY_RIGHT},
    {"gas2", action_gas, 1, KEY_DOWN},   {"fire2", action_fire, 1, KEY_UP},
};
constexpr const char* pilot_keys[2] = {"pilot1", "pilot2"};
constexpr const char* alone_section = "alone";
constexpr const char* display_section = "display";
constexpr const char* sharp_name = "sharp";
constexpr const char* smooth_name = "smooth";

std::string config_text(const char* section, const char* name) {
    const char* value = get_config_string(section, name, "");
    // A null answer becomes an empty string, which no name table matches.
    return value ? value : "";
}

// Files from before "Play alone" remembered anything have no [alone]: they
// play as a newcomer's first time.
void read_alone_choice(AloneChoice& target) {
    const AloneChoice first_time;
    auto style = style_from_name(config_text(alone_section, "style"));
    auto level = pilot_level_from_name(config_text(alone_section, "level"));
    auto playfields = alone_playfields_from_name(config_text(alone_section, "playfields"));
    target.style = style ? *style : first_time.style;
    // A stored level other than easy, normal or hard, "player" and "idle" included, falls back to
    // the first-time level.
    target.level = level && computer_flies(*level) ? *level : first_time.level;
    target.playfields = playfields ? *playfields : first_time.playfields;
}
} // namespace

int language_from_value(const char* value) {
    return value && std::strcmp(value, "se") == 0 ? language_swedish : language_english;
}

void default_controls(Settings& target) {
    for (const ControlKey& entry : control_keys) {
        target.controls[entry.action][entry.player] = entry.default_code;
    }
    target.music_volume = 255;
    target.effect_volume = 255;
    target.pilots[0] = target.pilots[1] = pilot_player;
    target.alone = AloneChoice{};
    target.full_screen = false;
    target.smooth_scaling = false;
}

void read_settings(Settings& target) {
    char language[256] = {};
    const char* value = get_config_string(nullptr, "language", "en");
    // At most 255 bytes are copied; the zeroed buffer keeps the copy terminated.
    std::strncpy(language, value ? value : "", sizeof language - 1);
    target.language = language_from_value(language);
    for (const ControlKey& entry : control_keys) {
        target.controls[entry.action][entry.player] =
            get_config_int("keys", entry.name, entry.default_code);
    }
    // Out-of-range volumes are clamped, for example 300 to 255 and -5 to 0.
    target.music_volume = std::clamp(get_config_int("volume", "vol0", 255), 0, 255);
    target.effect_volume = std::clamp(get_config_int("volume", "vol1", 255), 0, 255);
    for (int p = 0; p < 2; ++p) {
        // A name the game does not know (or "idle", which is for replays)
        // leaves the keyboard in charge.
        const char* name = get_config_string("players", pilot_keys[p], "player");
        auto level = pilot_level_from_name(name ? name : "");
        target.pilots[p] = level && *level != pilot_idle ? *level : pilot_player;
    }
    read_alone_choice(target.alone);
    // Only the value 1 turns full screen on; any other number means windowed.
    target.full_screen = get_config_int(display_section, "fullscreen", 0) == 1;
    // Any value but "smooth", a missing key included, means sharp scaling.
    target.smooth_scaling = config_text(display_section, "scaling") == smooth_name;
}

void open_settings_file(const std::string& path) {
    set_uformat(U_ASCII);
    set_config_file(path.c_str());
}

void read_settings_file(Settings& target, const std::string& path) {
    set_config_file(path.c_str());
    read_settings(target);
}

namespace {
// Writes every key the reader knows, with [keys] in control_keys order, then flushes to disk
// before save_settings reads the file back.
void write_keys(const Settings& source, const std::string& path) {
    set_config_file(path.c_str());
    set_config_string(nullptr, "language", source.language == language_swedish ? "se" : "en");
    for (const ControlKey& entry : control_keys) {
        set_config_int("keys", entry.name, source.controls[entry.action][entry.player]);
    }
    set_config_int("volume", "vol0", source.music_volume);
    set_config_int("volume", "vol1", source.effect_volume);
    for (int p = 0; p < 2; ++p) {
        set_config_string("players", pilot_keys[p], pilot_level_name(source.pilots[p]));
    }
    set_config_string(alone_section, "style", style_name(source.alone.style));
    set_config_string(alone_section, "level", pilot_level_name(source.alone.level));
    set_config_string(alone_section, "playfields", alone_playfields_name(source.alone.playfields));
    set_config_int(display_section, "fullscreen", source.full_screen ? 1 : 0);
    set_config_string(display_section, "scaling", source.smooth_scaling ? smooth_name : sharp_name);
    flush_config_file();
}
} // namespace

void save_settings(const Settings& source, const std::string& path) {
    write_keys(source, path);
    Settings written;
    // Reads the file back into a fresh Settings. The comparison uses the defaulted operator==, so
    // every field must survive the round trip.
    read_settings_file(written, path);
    if (written != source) {
        // On a mismatch the file is deleted and the keys are written again, so only the game's own
        // keys remain.
        std::remove(path.c_str());
        write_keys(source, path);
    }
}
