/*
 * Tests reading, saving and re-reading the game's settings through Allegro's configuration
 * routines, and how control codes map to keyboard keys and joystick inputs. Most cases load INI
 * text into memory with read_from and check which values are accepted; anything unrecognised falls
 * back to a default. The file tests write into a fresh temporary folder, save and re-read the
 * settings, and compare them with the structure's equality. The ControlCodes fixture zeroes
 * Allegro's global key and joystick state around every test, because the code under test reads
 * those globals.
 */
#include "core/control_code.h"
#include "core/settings.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Makes the text Allegro's current configuration without touching disk; read_settings reads
// whatever configuration is current, so each call replaces the one before.
Settings read_from(const std::string& ini) {
    set_config_data(ini.data(), static_cast<int>(ini.size()));
    Settings result;
    read_settings(result);
    return result;
}

TEST(Settings, LanguageValues) {
    struct Case {
        const char* ini;
        int language;
    } cases[] = {
        {"language = se\n", language_swedish},     {"language = SE\n", language_english},
        {"language = en\n", language_english},     {"language = \n", language_english},
        {"[keys]\nleft1 = 3\n", language_english}, {"language = sv\n", language_english},
    };
    // Only the exact lowercase value "se" selects Swedish. Another case, another code, an empty
    // value or no key at all gives English.
    for (const Case& c : cases) {
        EXPECT_EQ(read_from(c.ini).language, c.language) << c.ini;
    }
}

TEST(Settings, PilotValues) {
    const struct {
        const char* ini;
        PilotLevel pilot2;
    } cases[] = {
        {"[players]\npilot2 = normal\n", pilot_normal},
        {"[players]\npilot2 = easy\n", pilot_easy},
        {"[players]\npilot2 = player\n", pilot_player},
        {"[players]\npilot2 = idle\n", pilot_player}, // replays only
        {"[players]\npilot2 = Hard\n", pilot_player},
        {"[players]\npilot2 = 3\n", pilot_player},
        {"[keys]\npilot2 = hard\n", pilot_player}, // another section
        {"", pilot_player},
    };
    // Only recognised lowercase level names change pilot 2. Idle, a capitalised name, a number,
    // the key in another section or an empty file leave a human player, and pilot 1 stays a player
    // in every case.
    for (const auto& c : cases) {
        Settings read = read_from(c.ini);
        EXPECT_EQ(read.pilots[1], c.pilot2) << c.ini;
        EXPECT_EQ(read.pilots[0], pilot_player) << c.ini;
    }
}

TEST(Settings, MissingKeysTakeTheirDefaults) {
    // Only player 2's fire key and the effects volume are given. Every other control keeps its
    // default key and the music volume its default of 255.
    Settings s = read_from("[keys]\nfire2 = 1001\n[volume]\nvol1 = 40\n");
    EXPECT_EQ(s.controls[action_left][0], KEY_A);
    EXPECT_EQ(s.controls[action_right][0], KEY_D);
    EXPECT_EQ(s.controls[action_gas][0], KEY_S);
    EXPECT_EQ(s.controls[action_fire][0], KEY_Q);
    EXPECT_EQ(s.controls[action_left][1], KEY_LEFT);
    EXPECT_EQ(s.controls[action_right][1], KEY_RIGHT);
    EXPECT_EQ(s.controls[action_gas][1], KEY_DOWN);
    EXPECT_EQ(s.controls[action_fire][1], 1001);
    EXPECT_EQ(s.music_volume, 255);
    EXPECT_EQ(s.effect_volume, 40);
}

TEST(Settings, VolumesOutsideTheirRangeAreBroughtBack) {
    // 999 is clamped to 255, the top of the range, and -5 to 0, the bottom.
    Settings s = read_from("[volume]\nvol0 = 999\nvol1 = -5\n");
    EXPECT_EQ(s.music_volume, 255);
    EXPECT_EQ(s.effect_volume, 0);
}

TEST(Settings, SavedFileReadsBackTheSame) {
    char folder[] = "/tmp/winzorbo-settings-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string path = std::string(folder) + "/WinZorbo.ini";
    // Every field is moved away from its default, so the final equality check catches any field
    // that the writer or the reader drops.
    Settings saved;
    saved.language = language_swedish;
    default_controls(saved);
    saved.controls[action_gas][1] = 2105;
    saved.music_volume = 12;
    saved.effect_volume = 200;
    saved.pilots[1] = pilot_hard;
    saved.full_screen = true;
    saved.smooth_scaling = true;
    save_settings(saved, path);

    std::ifstream file(path);
    std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The written text is checked too, which fixes the key names and value spellings, not just the
    // round trip.
    EXPECT_NE(content.find("language = se"), std::string::npos);
    EXPECT_NE(content.find("gas2 = 2105"), std::string::npos);
    EXPECT_NE(content.find("pilot2 = hard"), std::string::npos);

    // Reading from the file rather than from memory shows that the saved text alone carries every
    // setting.
    set_config_file(path.c_str());
    Settings loaded;
    read_settings(loaded);
    EXPECT_EQ(loaded.language, language_swedish);
    EXPECT_EQ(loaded.controls[action_gas][1], 2105);
    EXPECT_EQ(loaded.controls[action_fire][0], KEY_Q);
    EXPECT_EQ(loaded.music_volume, 12);
    EXPECT_EQ(loaded.effect_volume, 200);
    EXPECT_EQ(loaded.pilots[0], pilot_player);
    EXPECT_EQ(loaded.pilots[1], pilot_hard);
    EXPECT_TRUE(loaded.full_screen);
    EXPECT_TRUE(loaded.smooth_scaling);
    EXPECT_EQ(loaded, saved);
    std::remove(path.c_str());
    std::remove(folder);
}

// What play alone plays: a file from before it remembered anything, and
// every value it does not know, give a newcomer's first match; each key
// stands on its own.
TEST(Settings, AloneChoiceValues) {
    // These are the values a default-constructed AloneChoice holds, as the cycling test shows.
    const AloneChoice first_time{style_lenient, pilot_easy, alone_shooting};
    const struct {
        const char* ini;
        AloneChoice expected;
    } cases[] = {
        {"", first_time},
        {"language = se\n[keys]\nleft1 = 3\n[players]\npilot2 = hard\n", first_time},
        {"[alone]\nstyle = bouncy\nlevel = hard\nplayfields = flags\n",
         {style_bouncy, pilot_hard, alone_flags}},
        {"[alone]\nstyle = strict\nlevel = normal\nplayfields = any\n",
         {style_strict, pilot_normal, alone_any}},
        {"[alone]\nlevel = normal\n", {style_lenient, pilot_normal, alone_shooting}},
        // Not the computer's levels, other spellings, another section.
        {"[alone]\nlevel = player\n", first_time},
        {"[alone]\nlevel = idle\n", first_time},
        {"[alone]\nstyle = Bouncy\nlevel = 3\nplayfields = flag\n", first_time},
        {"[players]\nstyle = strict\nlevel = hard\n", first_time},
    };
    // A section with only the level set changes only the level, and an unknown value leaves its
    // key at the first-time value, so the three keys are parsed one by one.
    for (const auto& c : cases) {
        Settings read = read_from(c.ini);
        EXPECT_EQ(read.alone, c.expected) << c.ini;
    }
    // The keys that were there before play alone read as they always did.
    Settings old = read_from("language = se\n[keys]\nleft1 = 3\n[players]\npilot2 = hard\n");
    EXPECT_EQ(old.language, language_swedish);
    EXPECT_EQ(old.controls[action_left][0], 3);
    EXPECT_EQ(old.pilots[1], pilot_hard);
}

TEST(Settings, AnOldFileKeepsItsKeysAndGainsTheAloneChoiceOverARestart) {
    char folder[] = "/tmp/winzorbo-settings-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string path = std::string(folder) + "/WinZorbo.ini";
    std::ofstream(path, std::ios::binary)
        << "language = se\n[keys]\nfire2 = 1001\n[volume]\nvol0 = 40\n[players]\npilot1 = easy\n";
    Settings first;
    read_settings_file(first, path);
    // Copying and resetting only the alone choice makes the comparison check that a file without
    // an [alone] section reads as the default choice, whatever else it sets.
    Settings as_before = first;
    as_before.alone = AloneChoice{};
    EXPECT_EQ(first, as_before);

    // The player picks another style, level and kind of playfield.
    first.alone = {style_strict, pilot_hard, alone_any};
    // Saving over the old file must keep its other values and add the [alone] section. The search
    // below expects the keys in the order style, level, playfields.
    save_settings(first, path);
    Settings again;
    read_settings_file(again, path);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again.controls[action_fire][1], 1001);
    EXPECT_EQ(again.music_volume, 40);
    EXPECT_EQ(again.pilots[0], pilot_easy);
    std::ifstream in(path);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(written.find("[alone]\nstyle = strict\nlevel = hard\nplayfields = any\n"),
              std::string::npos)
        << written;
    std::remove(path.c_str());
    std::remove(folder);
}

// Each line of the play-alone menu goes through its values and comes back.
// The window as the player left it; anything else is a window, sharp.
TEST(Settings, WindowValues) {
    const struct {
        const char* ini;
        bool full;
        bool smooth;
    } cases[] = {
        {"", false, false},
        {"[display]\nfullscreen = 1\nscaling = smooth\n", true, true},
        {"[display]\nfullscreen = 0\nscaling = sharp\n", false, false},
        {"[display]\nfullscreen = 2\nscaling = Smooth\n", false, false},
        {"[display]\nfullscreen = yes\n", false, false},
        {"fullscreen = 1\nscaling = smooth\n", false, false}, // not in [display]
    };
    // Full screen is on only for the value 1, and smooth scaling only for lowercase "smooth". Both
    // keys count only inside [display].
    for (const auto& c : cases) {
        Settings read = read_from(c.ini);
        EXPECT_EQ(read.full_screen, c.full) << c.ini;
        EXPECT_EQ(read.smooth_scaling, c.smooth) << c.ini;
    }
}

TEST(Settings, AloneChoicesCycleThroughTheirValues) {
    AloneChoice choice;
    std::vector<GameStyle> styles;
    std::vector<PilotLevel> levels;
    std::vector<AlonePlayfields> kinds;
    // Four steps show the default, the other two values and the wrap back to the first.
    for (int i = 0; i < 4; ++i) {
        styles.push_back(choice.style);
        levels.push_back(choice.level);
        kinds.push_back(choice.playfields);
        next_alone_style(choice);
        next_alone_level(choice);
        next_alone_playfields(choice);
    }
    EXPECT_EQ(styles,
              (std::vector<GameStyle>{style_lenient, style_bouncy, style_strict, style_lenient}));
    EXPECT_EQ(levels, (std::vector<PilotLevel>{pilot_easy, pilot_normal, pilot_hard, pilot_easy}));
    EXPECT_EQ(kinds, (std::vector<AlonePlayfields>{alone_shooting, alone_flags, alone_any,
                                                   alone_shooting}));
}

// The start-up steps, from the UTF-8 text mode allegro_init leaves.
Settings start_up_with(const std::string& path) {
    // The library's text format decides how bytes above 127 are read, so start-up is reproduced in
    // UTF-8 whatever an earlier test left behind.
    set_uformat(U_UTF8);
    open_settings_file(path);
    Settings result;
    read_settings_file(result, path);
    return result;
}

TEST(Settings, DamagedFilesWithBytesAbove127ReadAndKeepTheSettingsOverARestart) {
    using namespace std::string_literals;
    const std::string files[] = {
        // A NUL and a broken UTF-8 sequence in a section name.
        "[volume]\nvol\xe4"
        "0 = 999\nv = -5\n[vol\xeb\x85\0\0\xd0`\0\0ume]\nvol0 = 0x40\n"
        "vol1 = twel.e\n"s,
        "language = s\xe9\n[k\xfc]\nleft1 = 3\n[keys]\nfire2 = 1\xe5\n[volume]\nvol1 = 7\n"s,
        // A section line the library writes back without its space, after
        // which it no longer names [keys].
        "language = en\nlangu[keys]\nleft1 = 0500\n[keys] 220]\nfire1 = 8099\nleft1 = (1001\n"
        "right2 =g"s,
        // Read as UTF-8, this one kept the library's parser busy for ever.
        "le = en\n[keyangulage = en\n[keys] = 4404\nfire1 = 8\xc5=83"s + std::string(12, '\xad') +
            "\xff" + std::string(18, '\xad') + "6",
    };
    char folder[] = "/tmp/winzorbo-settings-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string path = std::string(folder) + "/WinZorbo.ini";
    // Kept so that the format set by start_up_with can be restored at the end for later tests.
    int format = get_uformat();
    for (const std::string& file : files) {
        std::ofstream(path, std::ios::binary) << file;
        // The test does not fix which values are read from a damaged file. It only requires that
        // whatever the first start-up makes of it survives a save and a second start-up unchanged.
        Settings first = start_up_with(path);
        save_settings(first, path);
        Settings again = start_up_with(path);
        EXPECT_EQ(again.language, first.language);
        for (int action = 0; action < 4; ++action) {
            for (int player = 0; player < 2; ++player) {
                EXPECT_EQ(again.controls[action][player], first.controls[action][player]);
            }
        }
        EXPECT_EQ(again.music_volume, first.music_volume);
        EXPECT_EQ(again.effect_volume, first.effect_volume);
    }

    // A sound file keeps the lines the game does not know.
    std::ofstream(path, std::ios::binary) << "# mine\n[other]\nx = 1\n[keys]\nfire1 = 1001\n";
    Settings mine = start_up_with(path);
    save_settings(mine, path);
    std::ifstream in(path);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The comment, the unknown section and its key survive the save, and the known key is still
    // read afterwards.
    EXPECT_NE(kept.find("[other]\nx = 1\n"), std::string::npos) << kept;
    EXPECT_EQ(start_up_with(path).controls[action_fire][0], 1001);
    set_uformat(format);
    std::remove(path.c_str());
    std::remove(folder);
}

class ControlCodes : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Clearing before and after each test keeps held keys or joysticks from leaking into other
    // tests that read the same Allegro globals.
    static void reset() {
        for (int i = 0; i < KEY_MAX; ++i) {
            key[i] = 0;
        }
        num_joysticks = 0;
        joy[0] = JOYSTICK_INFO{};
        joy[1] = JOYSTICK_INFO{};
    }
};

TEST_F(ControlCodes, Keyboard) {
    key[KEY_S] = 1;
    EXPECT_TRUE(control_active(KEY_S));
    EXPECT_FALSE(control_active(KEY_A));
}

TEST_F(ControlCodes, JoystickButtonsAndDirections) {
    // As these cases use them, codes count 1000 for joy[0] and 2000 for joy[1]. For a button the
    // last two digits give its number, so 2003 is joy[1] button 3. For an axis, a hundreds digit
    // of 1 reads d1 and 2 reads d2, the tens give the stick and the ones the axis, so 2111 is
    // joy[1], stick 1, axis 1, d1.
    num_joysticks = 2;
    joy[1].num_buttons = 4;
    joy[1].button[3].b = 1;
    joy[1].num_sticks = 2;
    joy[1].stick[1].num_axis = 2;
    joy[1].stick[1].axis[1].d1 = 1; // negative direction
    joy[1].stick[1].axis[0].d2 = 1; // positive direction
    EXPECT_TRUE(control_active(2003));
    EXPECT_FALSE(control_active(2002));
    EXPECT_TRUE(control_active(2000 + 100 + 10 + 1));
    EXPECT_FALSE(control_active(2000 + 200 + 10 + 1));
    EXPECT_TRUE(control_active(2000 + 200 + 10 + 0));
    EXPECT_FALSE(control_active(1003)); // joystick 0 has no buttons
}

TEST_F(ControlCodes, CodesNamingNothingAreNeverActive) {
    // Joystick 0 gets one pressed button and one pushed axis, so the codes below fail on their
    // range, not for lack of input. The last two checks show that this input is seen.
    num_joysticks = 1;
    joy[0].num_buttons = 2;
    joy[0].button[1].b = 1;
    joy[0].num_sticks = 1;
    joy[0].stick[0].num_axis = 2;
    joy[0].stick[0].axis[0].d1 = 1;
    const int codes[] = {-1,
                         -1000,
                         KEY_MAX,
                         999,
                         1002, // button beyond the joystick's count
                         1099, // button beyond any array
                         1120, // stick 2 does not exist
                         1105, // axis 5 of stick 0 does not exist
                         1300,
                         1999, // no such input kind
                         3001, // joystick 2 not installed
                         (MAX_JOYSTICKS + 1) * 1000 + 1,
                         2147483647};
    for (int code : codes) {
        EXPECT_FALSE(control_active(code)) << code;
    }
    EXPECT_TRUE(control_active(1001));
    EXPECT_TRUE(control_active(1100));
}
} // namespace
