#pragma once

#include "core/alone_choice.h"
#include "core/control_bits.h"
#include "core/pilot_level.h"

#include <string>

enum Language { language_swedish = 0, language_english = 1 };

struct Settings {
    int language = language_swedish;
    int controls[control_action_count][2] = {}; // [action][player]
    int music_volume = 255;                     // "vol0"
    int effect_volume = 255;                    // "vol1"
    // Who flies each rocket: the player or the computer at a level
    // ("pilot1", "pilot2" in [players]: player, easy, normal or hard).
    PilotLevel pilots[2] = {pilot_player, pilot_player};
    AloneChoice alone; // [alone]: style, level, playfields
    // [display]: "fullscreen" 0 or 1, "scaling" sharp or smooth.
    bool full_screen = false;
    bool smooth_scaling = false;

    bool operator==(const Settings&) const = default;
};

extern Settings settings;

// "se" and nothing else selects Swedish.
int language_from_value(const char* value);

// Keys and volumes as on a first start.
void default_controls(Settings& target);

// Reads every key from the current Allegro configuration file, each with its
// default when missing. Volumes outside 0..255 are brought back into range;
// a value the game does not know counts as missing.
void read_settings(Settings& target);

// The start-up's first step with the file: from here on Allegro reads all
// text as ASCII (the game's texts and files are Windows-1252), then the
// configuration is pointed at path. Parsed as UTF-8, a damaged file with
// bytes above 127 can make the library's parser loop for ever, or give
// other keys than the ones saved.
void open_settings_file(const std::string& path);

// Points the configuration at path again and reads every key, from the file
// as it is now.
void read_settings_file(Settings& target, const std::string& path);

// Points the configuration at path and writes every key. Other lines of the
// file stay, unless the file is so damaged that the keys do not read back as
// written (a line the library writes back in another form): then the file is
// written afresh with the keys alone.
void save_settings(const Settings& source, const std::string& path);
