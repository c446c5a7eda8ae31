#include "tools/scaling_bench.h"

#include "display/game_window.h"
#include "display/scaled_picture.h"
#include "display/x_lock.h"

#include <algorithm>
#include <allegro.h>
#include <allegro/platform/aintunix.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>
#include <xalleg.h>

extern char** environ;

namespace {
constexpr int scaled_frames = 300;
constexpr int screen_width = 3840;
constexpr int screen_height = 2160;
constexpr double scaling_budget_ms = 2.0;
// The game's picture, and what it is scaled to on that screen: by the
// largest whole number (sharp), and to the whole height (smooth).
constexpr int picture_width = 640;
constexpr int picture_height = 480;
constexpr int sharp_factor = std::min(screen_width / picture_width, screen_height / picture_height);
constexpr int smooth_width = picture_width * screen_height / picture_height;
constexpr const char* server_pid_variable = "ZORBO_BENCH_SERVER_PID";

double thread_processor_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The X server's processor time so far (user and system), from /proc.
double server_processor_ms(long pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::size_t end_of_name = text.rfind(')');
    if (end_of_name == std::string::npos) {
        return 0;
    }
    // Fields after the name: state is the 3rd field, utime the 14th.
    std::size_t position = end_of_name + 2;
    unsigned long long user = 0;
    unsigned long long system = 0;
    if (std::sscanf(text.c_str() + position,
                    "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2) {
        return 0;
    }
    return static_cast<double>(user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The least any scaler in software can spend: writing each pixel of the
// scaled picture once, the best of a few runs (the first touch of the
// memory left out).
constexpr int write_runs = 20;
double write_once_ms(int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 1);
    double best = 1e9;
    for (int run = 0; run < write_runs; ++run) {
        auto start = std::chrono::steady_clock::now();
        std::fill(pixels.begin(), pixels.end(), static_cast<std::uint32_t>(run));
        double took =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        best = std::min(best, took);
    }
    // A few pixels read back, so that the compiler cannot drop the writes.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4096) {
        sum += pixels[i];
    }
    return sum == 0xffffffffu ? -1.0 : best;
}

struct Cost {
    double game_ms = 0;   // the game's thread: drawing, converting, sending
    double server_ms = 0; // the X server: copying and scaling
    double wall_ms = 0;   // until the server has finished
};

// Draws a full changing picture on the surface each frame (as a match
// frame's two view copies do) and waits until the server has shown it.
Cost time_frames(BITMAP* surface, BITMAP* picture, long server_pid) {
    double game = 0;
    auto start = std::chrono::steady_clock::now();
    double server_start = server_processor_ms(server_pid);
    for (int frame = 0; frame < scaled_frames; ++frame) {
        rectfill(picture, frame % 600, 0, frame % 600 + 40, 479, frame % 224);
        double begin = thread_processor_ms();
        blit(picture, surface, 0, 0, 0, 0, picture_width, picture_height);
        game += thread_processor_ms() - begin;
        lock_allegro_x();
        XSync(_xwin.display, False);
        unlock_allegro_x();
    }
    Cost cost;
    cost.game_ms = game / scaled_frames;
    cost.server_ms = (server_processor_ms(server_pid) - server_start) / scaled_frames;
    cost.wall_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count() /
        scaled_frames;
    return cost;
}

void print_row(const char* name, const Cost& cost) {
    std::printf("%-34s %9.3f ms %9.3f ms %9.3f ms %9.3f ms\n", name, cost.game_ms, cost.server_ms,
                cost.game_ms + cost.server_ms, cost.wall_ms);
}

// An X server of our own at 4K; its display number in display.
pid_t start_server(std::string& display) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        return -1;
    }
    std::string fd = std::to_string(pipe_ends[1]);
    std::string screen = std::to_string(screen_width) + "x" + std::to_string(screen_height) + "x24";
    const char* arguments[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                               screen.c_str(), "-nolisten",  "tcp",      nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int failed =
        posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    if (failed != 0) {
        close(pipe_ends[0]);
        return -1;
    }
    char number[32] = {};
    ssize_t got = read(pipe_ends[0], number, sizeof number - 1);
    close(pipe_ends[0]);
    if (got <= 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    display = std::string(1, ':') + number; // read into a zeroed buffer: ends in a 0
    while (!display.empty() && (display.back() == '\n' || display.back() == ' ')) {
        display.pop_back();
    }
    return pid;
}
} // namespace

void print_scaling_costs(const char* program) {
    std::string display;
    pid_t server = start_server(display);
    if (server < 0) {
        std::printf("scaling: not measured (Xvfb could not be started)\n");
        return;
    }
    std::string pid_text = std::to_string(server);
    setenv("DISPLAY", display.c_str(), 1);
    setenv(server_pid_variable, pid_text.c_str(), 1);
    std::fflush(stdout);
    const char* arguments[] = {program, scaling_child_argument, nullptr};
    pid_t child = -1;
    int status = 1;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, const_cast<char**>(arguments),
                    environ) == 0) {
        waitpid(child, &status, 0);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf("scaling: not measured (the measuring process failed)\n");
    }
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
}

int run_scaling_child() {
    const char* pid_text = std::getenv(server_pid_variable);
    long server_pid = pid_text ? std::strtol(pid_text, nullptr, 10) : 0;
    if (allegro_init() != 0) {
        return 1;
    }
    set_color_depth(8);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, picture_width, picture_height, 0, 0) != 0) {
        return 1;
    }
    BITMAP* surface = create_video_bitmap(picture_width, picture_height);
    if (!surface) {
        surface = screen;
    }
    PALETTE palette;
    generate_332_palette(palette);
    set_palette(palette);
    BITMAP* picture = create_bitmap(picture_width, picture_height);
    clear_bitmap(picture);

    Cost peer = time_frames(surface, picture, server_pid);
    if (!open_game_window()) {
        return 1;
    }
    set_full_screen(true); // no window manager here: the window sizes itself
    for (int look = 0; look < 1000; ++look) {
        lock_allegro_x();
        XSync(_xwin.display, False);
        unlock_allegro_x();
        tend_game_window();
        XWindowAttributes now{};
        lock_allegro_x();
        XGetWindowAttributes(_xwin.display, _xwin.window, &now);
        unlock_allegro_x();
        if (now.width == screen_width && now.height == screen_height) {
            break;
        }
        rest(5);
    }
    Cost sharp = time_frames(surface, picture, server_pid);
    set_smooth_picture(true);
    Cost smooth = time_frames(surface, picture, server_pid);
    close_game_window();

    std::printf("scaling: %d full pictures a run on a %dx%d X server (Xvfb, software)\n",
                scaled_frames, screen_width, screen_height);
    std::printf("%-34s %12s %12s %12s %12s\n", "picture shown", "game", "X server", "processor",
                "wall");
    print_row("640x480 window (Allegro's own)", peer);
    print_row("4x to 2560x1920, sharp", sharp);
    print_row("to 2880x2160, smooth", smooth);
    // The scaling is the X server's: the game's own process sends the same
    // 640x480 picture as in the small window. On a desktop whose server
    // renders on the graphics card (glamor, in Xorg and Xwayland alike) that
    // is all the processor spends; on Xvfb (pixman, in software) the server
    // spends what the next line shows. Beside them, the least any scaler in
    // software spends on this machine: writing every scaled pixel once.
    auto verdict = [](double extra) { return extra <= scaling_budget_ms ? "met" : "missed"; };
    double sharp_game = sharp.game_ms - peer.game_ms;
    double smooth_game = smooth.game_ms - peer.game_ms;
    std::printf(
        "goal, scaling at 4K: at most %.1f ms processor a frame beyond the 640x480 window\n",
        scaling_budget_ms);
    std::printf("  the game's process:           sharp %+.3f ms (%s), smooth %+.3f ms (%s)\n",
                sharp_game, verdict(sharp_game), smooth_game, verdict(smooth_game));
    double sharp_all = sharp.game_ms + sharp.server_ms - peer.game_ms - peer.server_ms;
    double smooth_all = smooth.game_ms + smooth.server_ms - peer.game_ms - peer.server_ms;
    std::printf("  with Xvfb's software scaling: sharp %+.3f ms (%s), smooth %+.3f ms (%s)\n",
                sharp_all, verdict(sharp_all), smooth_all, verdict(smooth_all));
    std::printf("  this machine, writing each scaled pixel once (32 bits, best of %d): "
                "%dx%d %.3f ms, %dx%d %.3f ms, %dx%d %.3f ms\n",
                write_runs, sharp_factor * picture_width, sharp_factor * picture_height,
                write_once_ms(sharp_factor * picture_width, sharp_factor * picture_height),
                smooth_width, screen_height, write_once_ms(smooth_width, screen_height),
                screen_width, screen_height, write_once_ms(screen_width, screen_height));
    destroy_bitmap(picture);
    if (surface != screen) {
        destroy_bitmap(surface);
    }
    allegro_exit();
    return 0;
}
