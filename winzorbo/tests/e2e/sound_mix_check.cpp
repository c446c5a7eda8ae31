// What the game's sound really puts out, through Allegro's own mixer into
// ALSA, which run_sound_e2e.sh points at a file (stereo, 16 bits, signed):
//   sound_mix_check BIN_DIR OUTPUT_FILE burst|stops
// burst: the menu music at full volume under a volley of hits (one a frame,
// a collision's two hard-panned ones among them) and a crash: no sample of
// the output may sit at either end of its range.
// stops: long chimes stopped halfway: each fades out instead of ending at
// full loudness (a click).
#include "core/game_state.h"
#include "sound/game_sounds.h"
#include "sound/menu_music.h"
#include "sound/sound_layer.h"

#include <algorithm>
#include <allegro.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
constexpr int frame_milliseconds = 20;
constexpr int volley_frames = 25;
constexpr int settle_milliseconds = 400;
constexpr int chime_stops = 4;
constexpr int chime_heard_milliseconds = 150;
// Past the fade (and the rest of the chime, 0.7 s in all), with room for a
// loaded machine: the chimes are told apart by the silence between them.
constexpr int after_stop_milliseconds = 800;
constexpr int highest = 32767;
constexpr int lowest = -32768;
// A chime cut off where these stop it ends at a fifth of its loudest or
// more; faded, at about a twentieth.
constexpr double click_ratio = 0.12;

std::vector<std::int16_t> read_output(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> values(bytes.size() / 2);
    std::memcpy(values.data(), bytes.data(), values.size() * 2);
    return values;
}

void play_volley() {
    start_menu_music();
    play_menu_music();
    song_set_master_volume(menu_song, 255);
    play_game_sound(sound_hit, 0);
    play_game_sound(sound_hit, 255);
    play_game_sound(sound_crash);
    for (int frame = 0; frame < volley_frames; ++frame) {
        play_game_sound(sound_hit, frame % 2 ? 64 : 192);
        rest(frame_milliseconds);
    }
    rest(settle_milliseconds);
}

void play_stopped_chimes() {
    for (int i = 0; i < chime_stops; ++i) {
        int channel = play_game_sound(sound_score);
        // Stopped at a different place in the wave each time.
        rest(chime_heard_milliseconds + 7 * i);
        sound_stop(channel);
        rest(after_stop_milliseconds);
    }
    rest(settle_milliseconds);
}

constexpr std::size_t values_per_millisecond = 2 * 32; // stereo at 32 kHz
constexpr std::size_t silence_between = 20 * values_per_millisecond;

struct Span {
    std::size_t start;
    std::size_t end; // just past its last value that is not silent
};

// Each sound heard, between stretches of silence.
std::vector<Span> sounds_heard(const std::vector<std::int16_t>& values) {
    std::vector<Span> spans;
    std::size_t first_sound = 0;
    std::size_t last_sound = 0;
    bool sounding = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] != 0) {
            if (!sounding) {
                first_sound = i;
            }
            last_sound = i;
            sounding = true;
        } else if (sounding && i - last_sound >= silence_between) {
            spans.push_back({first_sound, last_sound + 1});
            sounding = false;
        }
    }
    return spans;
}

int loudest(const std::vector<std::int16_t>& values, std::size_t from, std::size_t to) {
    int most = 0;
    for (std::size_t i = from; i < to; ++i) {
        most = std::max(most, std::abs(static_cast<int>(values[i])));
    }
    return most;
}

double ending_ratio(const std::vector<std::int16_t>& values, std::size_t start, std::size_t end) {
    std::size_t tail = end - std::min(end - start, values_per_millisecond);
    int most = loudest(values, start, tail);
    return most == 0 ? 1.0 : static_cast<double>(loudest(values, tail, end)) / most;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: sound_mix_check BIN_DIR OUTPUT_FILE burst|stops\n");
        return 2;
    }
    std::string what = argv[3];
    if (allegro_init() != 0 || install_timer() != 0) {
        std::fprintf(stderr, "no Allegro\n");
        return 2;
    }
    zorbo_data = load_datafile((std::string(argv[1]) + "/Zorbo.dat").c_str());
    if (!zorbo_data) {
        std::fprintf(stderr, "no Zorbo.dat in %s\n", argv[1]);
        return 2;
    }
    start_game_sounds(255);
    if (what == "burst") {
        play_volley();
    } else {
        play_stopped_chimes();
    }
    stop_menu_music();
    free_menu_music();
    stop_game_sounds();
    unload_datafile(zorbo_data);

    std::vector<std::int16_t> out = read_output(argv[2]);
    if (out.size() < 1000) {
        std::printf("FAIL: only %zu samples came out\n", out.size());
        return 1;
    }
    if (what == "burst") {
        auto at_an_end = std::count_if(out.begin(), out.end(),
                                       [](std::int16_t v) { return v >= highest || v <= lowest; });
        auto [low, high] = std::minmax_element(out.begin(), out.end());
        std::printf("burst: %zu samples from %i to %i, %td at an end of the range\n", out.size(),
                    *low, *high, at_an_end);
        // Heard at all: a good part of the range in use.
        if (*high < highest / 4) {
            std::printf("FAIL: the volley is hardly heard\n");
            return 1;
        }
        return at_an_end == 0 ? 0 : 1;
    }
    // Each chime's end: how loud its last millisecond is beside the chime at
    // its loudest. Cut off, the last is as loud as the wave was then; faded,
    // it is nearly silent.
    auto spans = sounds_heard(out);
    if (spans.size() != chime_stops) {
        std::printf("FAIL: %zu sounds heard, %i played\n", spans.size(), chime_stops);
        return 1;
    }
    bool clicked = false;
    for (const Span& span : spans) {
        double ratio = ending_ratio(out, span.start, span.end);
        std::printf("stops: a chime's last millisecond at %.2f of its loudest\n", ratio);
        clicked = clicked || ratio > click_ratio;
    }
    return clicked ? 1 : 0;
}
