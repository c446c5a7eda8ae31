#include "startup/startup.h"

#include "core/cp1252.h"
#include "core/end_signals.h"
#include "core/fatal_error.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/game_style.h"
#include "core/program_directory.h"
#include "core/program_version.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/settings_location.h"
#include "core/text_table.h"
#include "core/waiting.h"
#include "core/window_title.h"
#include "core/zorbo_objects.h"
#include "display/game_window.h"
#include "display/scaled_picture.h"
#include "maps/user_playfields.h"
#include "match/message_box.h"
#include "menus/game_menus.h"
#include "menus/playfield_menu.h"
#include "pads/pad_devices.h"
#include "playfield/playfield_catalogue.h"
#include "playfield/shipped_playfield_check.h"
#include "sound/game_sounds.h"
#include "sound/sound_layer.h"
#include "startup/command_line.h"
#include "startup/intro.h"

#include <allegro.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {
// The menu-order index of a listed playfield's base name; -1 when no listed
// playfield has it.
int find_listed(const std::string& base) {
    for (int i = 0; i < playfield_count(); ++i) {
        if (base == playfield_in_menu_order(i).base_name) {
            return i;
        }
    }
    return -1;
}

// "--play NAME": that playfield with the style and target of the command
// line, its results, and again while the players want.
void play_directly(const CommandLine& line, int index) {
    game_style = line.style;
    MatchSequence sequence;
    sequence.count = 1;
    sequence.playfields[0] = index;
    sequence.target = line.target;
    play_sequences(
        sequence, [](MatchSequence&) { return true; },
        playfield_display_name(playfield_in_menu_order(index)));
}

// A name the catalogue does not list (a typing error, or a seasonal
// playfield out of season) is refused before a window opens.
void refuse_unlisted(const std::string& name) {
    std::string listed;
    for (int i = 0; i < playfield_count(); ++i) {
        listed += std::string(i ? ", " : "") + playfield_in_menu_order(i).base_name;
    }
    std::fprintf(stderr, "WinZorbo: no playfield called %s in %s (listed now: %s)\n", name.c_str(),
                 data_path("scn").c_str(), listed.c_str());
}

void load_main_datafile() {
    std::string path = data_path("Zorbo.dat");
    zorbo_data = load_datafile(path.c_str());
    if (!datafile_matches_manifest(zorbo_data)) {
        if (zorbo_data) {
            unload_datafile(zorbo_data);
            zorbo_data = nullptr;
        }
        fatal_error("Error loading Zorbo.dat!\nKunde inte ladda Zorbo.dat!", path);
    }
    game_font = zorbo_object<FONT>(obj_font);
}

// Always a window: full screen is that window made to cover its monitor,
// with the picture scaled, never the monitor switched to 640x480.
void start_graphics() {
    set_color_depth(8);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0) != 0) {
        fatal_error(allegro_error);
    }
    // The first full-screen video bitmap is the visible screen on the
    // accelerated drivers; where it is not available the screen itself is
    // the surface.
    surface = create_video_bitmap(640, 480);
    if (!surface) {
        surface = screen;
    }
    // Everything drawn on the surface stays on it.
    set_clip_state(surface, TRUE);
    set_uformat(U_ASCII);
    open_game_window();
}

void show_window_as_chosen(bool full_screen_asked) {
    set_smooth_picture(settings.smooth_scaling);
    if (settings.full_screen || full_screen_asked) {
        set_full_screen(true);
    }
}

// The window as the player left it is what the next start shows.
void keep_window_choice() {
    settings.full_screen = full_screen();
    settings.smooth_scaling = smooth_picture();
}

void read_or_default_settings(const std::string& ini_path) {
    if (!exists(ini_path.c_str())) {
        // First start: the player picks the language before anything else.
        choose_first_language();
        default_controls(settings);
        return;
    }
    read_settings_file(settings, ini_path);
}

// Settings that will not be kept are said once, at the start, while the
// player can still do something about it.
void say_if_settings_unkept(const std::string& ini_path) {
    std::string problem = settings_file_problem(ini_path);
    if (problem.empty()) {
        return;
    }
    const char* line = settings.language == language_english
                           ? "The settings cannot be saved:"
                           : "Inst\xe4llningarna kan inte sparas:";
    report_error(line, problem);
    message_box(line, utf8_to_cp1252(problem).c_str());
}

void shut_down() {
    close_game_window();
    if (zorbo_data) {
        unload_datafile(zorbo_data);
        zorbo_data = nullptr;
    }
    if (surface && surface != screen) {
        destroy_bitmap(surface);
    }
    surface = nullptr;
    allegro_exit();
}
} // namespace

int run_winzorbo(int argc, char** argv) {
    CommandLine line = parse_command_line(argc, argv);
    pilot_overrides[0] = line.pilots[0];
    pilot_overrides[1] = line.pilots[1];
    if (!line.error.empty()) {
        std::fprintf(stderr, "WinZorbo: %s\n", line.error.c_str());
        print_usage(stderr);
        return 2;
    }
    // Answered before Allegro starts: neither needs a screen or the data.
    if (line.help) {
        print_usage(stdout);
        return 0;
    }
    if (line.version) {
        print_version("WinZorbo");
        return 0;
    }
    find_program_directory(argc > 0 ? argv[0] : nullptr);
    if (allegro_init() != 0) {
        // Without an X display Allegro finds no system driver; say so rather
        // than end without a word.
        std::fprintf(stderr, "WinZorbo: cannot start: %s\n",
                     allegro_error[0] ? allegro_error : "no system driver (is DISPLAY set?)");
        return 1;
    }
    // The library has put in its own handlers by now; ours replace them.
    watch_end_signals();
    std::string ini_path = settings_file_path();
    open_settings_file(ini_path);
    set_display_switch_mode(SWITCH_PAUSE);
    install_keyboard();
    install_timer();
    find_pads();

    load_main_datafile();
    scan_playfields();
    list_user_playfields(user_playfield_folder());
    int direct = line.play.empty() ? -1 : find_listed(line.play);
    if (!line.play.empty() && direct < 0) {
        refuse_unlisted(line.play);
        shut_down();
        return 2;
    }

    start_graphics();
    watch_close_button();
    watch_key_presses();
    set_up_menus();
    start_game_sounds(255);
    read_or_default_settings(ini_path);
    show_window_as_chosen(line.fullscreen);
    sound_set_sfx_master_volume(settings.effect_volume);
    show_window_title(text(text_game_name));
    set_palette_range(zorbo_object<RGB>(obj_palette_interface), 224, 255, 0);
    say_if_settings_unkept(ini_path);
    check_shipped_playfields();

    zorbo_srand(static_cast<unsigned int>(std::time(nullptr)));
    if (!close_requested()) {
        start_ticks(intro_tick_milliseconds);
        run_intro();
        stop_ticks();
    }
    if (direct >= 0 && !close_requested()) {
        play_directly(line, direct);
    }
    if (!close_requested()) {
        run_main_menu_loop();
    }

    keep_window_choice();
    save_settings(settings, ini_path);
    stop_game_sounds();
    shut_down();
    return 0;
}
