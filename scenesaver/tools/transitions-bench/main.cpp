// transitions-bench: how long each transition effect takes to build a
// full-screen picture at effect speed 100 with no step waits, next to the
// same copies made by plain QPainter::drawImage calls in the same run.
//
//   transitions-bench [--size WxH] [--effects 4,41,61-64] [--timed MS]
//
// With --timed each effect runs once paced by the clock to last MS, as a
// photo show's transition does: the frames it draws a second, and how far
// from MS it ends.

#include "DrawImageFloor.h"
#include "EffectNames.h"
#include "EffectRunner.h"

#include "platform/StandardOptions.h"
#include "scene/Transition.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// An empty effect list is filled with every effect by ParseOptions, and a timedMs of 0 selects the
// best-of-several benchmark instead of the paced run.
struct Options {
    QSize size{1920, 1080};
    std::vector<std::uint32_t> effects;
    std::uint32_t timedMs = 0;
};

// "4,41,61-64" into ids; false on anything else.
bool ParseEffects(const std::string& text, std::vector<std::uint32_t>& ids) {
    // Ids are appended to whatever the vector already holds, so a repeated --effects adds to the
    // list and duplicates run twice. A trailing comma simply ends the loop, but an empty part as
    // in "4,,5" fails both scans.
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(',', at), text.size());
        const std::string part = text.substr(at, end - at);
        unsigned first = 0;
        unsigned last = 0;
        char extra = 0;
        // The trailing %c only fills when text follows the numbers, so "61-64" scans 2 items and
        // "61-64x" scans 3. A lone "4" scans 1 here and is tried by the next form.
        if (std::sscanf(part.c_str(), "%u-%u%c", &first, &last, &extra) == 2) {
        } else if (std::sscanf(part.c_str(), "%u%c", &first, &extra) == 1) {
            last = first;
        } else {
            return false;
        }
        // Reversed ranges such as "64-61" and ids outside FIRST_EFFECT..LAST_EFFECT reject the
        // whole text.
        if (first < FIRST_EFFECT || last > LAST_EFFECT || first > last) {
            return false;
        }
        for (unsigned id = first; id <= last; ++id) {
            ids.push_back(id);
        }
        at = end + 1;
    }
    // An empty text adds nothing, so it fails unless an earlier --effects already filled the list.
    return !ids.empty();
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Every option takes a value, so an option standing last without one fails the parse.
        if (i + 1 >= argc) {
            return false;
        }
        const std::string value = argv[++i];
        if (argument == "--size") {
            int w = 0;
            int h = 0;
            char extra = 0;
            // The %c rejects trailing text, and each side must be 1 to 8192 pixels.
            if (std::sscanf(value.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 1 || h < 1 ||
                w > 8192 || h > 8192) {
                return false;
            }
            options.size = QSize(w, h);
        } else if (argument == "--timed") {
            char extra = 0;
            // Scans straight into options.timedMs. 0 is refused, which keeps 0 as the mark that
            // --timed was not given.
            if (std::sscanf(value.c_str(), "%u%c", &options.timedMs, &extra) != 1 ||
                options.timedMs == 0 || options.timedMs > 60000) {
                return false;
            }
        } else if (argument == "--effects") {
            if (!ParseEffects(value, options.effects)) {
                return false;
            }
        } else {
            return false;
        }
    }
    if (options.effects.empty()) {
        for (std::uint32_t id = FIRST_EFFECT; id <= LAST_EFFECT; ++id) {
            options.effects.push_back(id);
        }
    }
    return true;
}

struct Result {
    double ours = 1e300;
    double floor = 1e300;
};

// The best of several runs of each; they take turns so that a busy machine
// slows both alike. Slow effects get fewer rounds.
Result Measure(EffectRunner& runner, std::uint32_t effect, const EffectDrawing& drawing) {
    // Time spent is checked before each round, so at least 2 rounds always run. A pair taking 0.5
    // s stops after 3 rounds, a pair taking 4 s stops after 2 (8 s > 6 s), and a pair taking 10 ms
    // runs all 15.
    Result best;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 15; ++round) {
        const double spent =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if ((round >= 3 && spent > 1.0) || (round >= 2 && spent > 6.0)) {
            break;
        }
        best.ours = std::min(best.ours, runner.Time(effect));
        // The floor replays the copies recorded once in main, so both sides move the same
        // rectangles from the runner's picture and old content.
        best.floor =
            std::min(best.floor, DrawImageFloor(drawing, runner.Picture(), runner.OldContent()));
    }
    return best;
}

// Each effect once, paced to last the time: the goals are at least 30
// frames a second and an end within 20 ms of the time.
int RunTimed(EffectRunner& runner, const Options& options) {
    constexpr double LEAST_FRAMES_PER_SECOND = 30;
    constexpr double MOST_LATE_MS = 20;
    std::printf("transitions-bench: %dx%d picture, each effect paced to last %u ms\n\n",
                options.size.width(), options.size.height(), options.timedMs);
    std::printf("| id | effect | frames a second | ended after ms | off by ms |\n");
    std::printf("|---:|---|---:|---:|---:|\n");
    double fewest = 1e300;
    double furthest = 0;
    int missed = 0;
    for (const std::uint32_t effect : options.effects) {
        const TimedEffect run = runner.Timed(effect, options.timedMs);
        // Frames per second over the real run time: for example, 90 frames in 3000 ms give 30.0,
        // which just meets the goal.
        const double perSecond = static_cast<double>(run.frames) * 1000.0 / run.milliseconds;
        // Early and late endings count alike: ending at 2985 or 3015 ms for a 3000 ms time is 15
        // ms off either way.
        const double off = std::abs(run.milliseconds - options.timedMs);
        fewest = std::min(fewest, perSecond);
        furthest = std::max(furthest, off);
        missed += perSecond < LEAST_FRAMES_PER_SECOND || off > MOST_LATE_MS ? 1 : 0;
        std::printf("| %u | %s | %.1f | %.1f | %.1f |\n", effect,
                    std::string(EffectName(effect)).c_str(), perSecond, run.milliseconds, off);
        // Flushing each row shows progress while slow effects run, even when stdout is a pipe.
        std::fflush(stdout);
    }
    std::printf("\nfewest frames a second %.1f (goal >= %.0f); furthest from the time %.1f ms "
                "(goal <= %.0f); %d effect(s) miss a goal\n",
                fewest, LEAST_FRAMES_PER_SECOND, furthest, MOST_LATE_MS, missed);
    // Missed goals only show in the summary; the exit status is 0 either way.
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string usage =
        "usage: transitions-bench [--size WxH] [--effects 4,41,61-64] [--timed MS]\n";
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // When the standard options answer the arguments, their status ends the program before any
    // parsing here.
    if (const auto answered = AnswerStandardOptions(arguments, "transitions-bench", usage)) {
        return *answered;
    }
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(usage.c_str(), stderr);
        return kUsageErrorStatus;
    }
    EffectRunner runner(options.size);
    if (options.timedMs > 0) {
        return RunTimed(runner, options);
    }
    std::printf("transitions-bench: %dx%d picture, effect speed 100, no step waits; best of "
                "several runs, ms\n\n",
                options.size.width(), options.size.height());
    std::printf(
        "| id | effect | copies | MB moved | ours ms | drawImage ms | ratio | ms per frame |\n");
    std::printf("|---:|---|---:|---:|---:|---:|---:|---:|\n");
    double worst = 0;
    std::uint32_t worstEffect = 0;
    int over = 0;
    for (const std::uint32_t effect : options.effects) {
        // Recorded once before timing. The copy count and bytes come from this run, and Measure
        // reuses its copies for the drawImage floor.
        const EffectDrawing drawing = runner.Record(effect);
        const Result result = Measure(runner, effect, drawing);
        // For example, 12 ms ours against a 4 ms floor gives 3.00, which is not counted as over,
        // since the test is strictly above 3.
        const double ratio = result.ours / result.floor;
        if (ratio > worst) {
            worst = ratio;
            worstEffect = effect;
        }
        over += ratio > 3.0 ? 1 : 0;
        // Left blank for effects with no whole-rectangle frames; 30 ms over 60 frames prints
        // 0.500.
        std::string perFrame = "";
        if (drawing.frames > 0) {
            char text[32];
            std::snprintf(text, sizeof text, "%.3f",
                          result.ours / static_cast<double>(drawing.frames));
            perFrame = text;
        }
        std::printf("| %u | %s | %zu | %.1f | %.2f | %.2f | %.2f | %s |\n", effect,
                    std::string(EffectName(effect)).c_str(), drawing.copies.size(),
                    static_cast<double>(drawing.bytes) / 1e6, result.ours, result.floor, ratio,
                    perFrame.c_str());
        std::fflush(stdout);
    }
    std::printf("\nworst ratio %.2f (effect %u); %d effect(s) above 3x their floor\n", worst,
                worstEffect, over);
    return 0;
}
