// scene-start-bench: how long a saver with a large scene (20 full-HD JPEG
// pictures and a 50 MB video) takes from exec to its first picture on the
// screen, and how much memory it holds by then. The peer is the least any
// player must do for that scene: read the file once and decode the same
// JPEGs with djpeg. Both run on the same machine in the same run, taking
// turns, and the best of the runs counts.
//
//   scene-start-bench [runs] [--player PATH]   (3 runs by default; the
//       player is this build's SceneSaver unless another one is named, to
//       compare two builds under the same conditions)
//   scene-start-bench --scene DIR [--player PATH]   (only makes the scene in
//       DIR, for profiling the saver by hand)
//
// The peer's parts (the read, each djpeg) count with the best of their runs.
//
// Needs Xvfb and djpeg (libjpeg-turbo-progs) on the path.

#include "BenchProcess.h"
#include "platform/ExecutableImage.h"
#include "platform/StandardOptions.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
constexpr int kPictures = 20;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::uint64_t kVideoBytes = 50ull << 20;
// The first picture's top left corner, which tells it is on screen.
constexpr QRgb kMark = qRgb(250, 20, 200);

// Pieces joined by appending: GCC 12 at -O3 takes some operator+ chains of
// strings for overlapping copies (-Wrestrict).
std::string Join(std::initializer_list<std::string_view> pieces) {
    std::string joined;
    for (const std::string_view piece : pieces) {
        joined.append(piece);
    }
    return joined;
}

// A full-HD picture that JPEG cannot shrink to nothing: a gradient with
// noise, the first one marked in its corner.
void WritePicture(const fs::path& path, int index) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QRandomGenerator random(static_cast<quint32>(index + 1));
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const int noise = static_cast<int>(random.bounded(48));
            row[x] = qRgb((x * 255 / kWidth + noise) & 0xFF, (y * 255 / kHeight + noise) & 0xFF,
                          (index * 12 + noise) & 0xFF);
        }
    }
    if (index == 0) {
        QPainter(&image).fillRect(0, 0, 64, 64, QColor(kMark));
    }
    image.save(QString::fromStdString(path.string()), "JPEG", 90);
}

void WriteVideo(const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    QRandomGenerator random(7);
    std::vector<quint32> chunk(1 << 18);
    for (std::uint64_t written = 0; written < kVideoBytes; written += chunk.size() * 4) {
        random.fillRange(chunk.data(), chunk.size());
        out.write(reinterpret_cast<const char*>(chunk.data()),
                  static_cast<std::streamsize>(chunk.size() * 4));
    }
}

// Every picture is shown, five seconds each, so a player must be ready to
// decode every one; the video is part of the block like any embedded file.
void WriteManifest(const fs::path& path) {
    std::ofstream out(path);
    out << "{ \"items\": [\n";
    for (int i = 0; i < kPictures; ++i) {
        out << "  { \"kind\": \"picture\", \"label\": \"P" << i << "\", \"file\": \"p" << i
            << ".jpg\" },\n";
    }
    out << "  { \"kind\": \"media\", \"label\": \"Clip\", \"type\": \"video\", \"file\": "
           "\"clip.avi\" },\n";
    for (int i = 0; i < kPictures; ++i) {
        out << "  { \"kind\": \"show\", \"label\": \"S" << i << "\", \"picture\": \"P" << i
            << "\" },\n  { \"kind\": \"pause\", \"label\": \"W" << i
            << "\", \"milliseconds\": 5000 },\n";
    }
    out << "  { \"kind\": \"remark\", \"label\": \"End\" }\n] }\n";
}

bool NearMark(std::uint32_t pixel) {
    const auto close = [](int a, int b) { return std::abs(a - b) <= 16; };
    return close(static_cast<int>((pixel >> 16) & 0xFF), qRed(kMark)) &&
           close(static_cast<int>((pixel >> 8) & 0xFF), qGreen(kMark)) &&
           close(static_cast<int>(pixel & 0xFF), qBlue(kMark));
}

struct SaverRun {
    double milliseconds = 0;
    std::uint64_t peak = 0;
};

// From exec to the first picture's mark on the screen.
std::optional<SaverRun> RunSaver(const std::string& saver, xcb_connection_t* x, xcb_window_t root) {
    const auto start = Clock::now();
    const pid_t pid = SpawnQuiet({saver, "/s"});
    if (pid < 0) {
        return std::nullopt;
    }
    std::optional<SaverRun> result;
    while (Clock::now() - start < std::chrono::seconds(60)) {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, root, 8, 8, 1, 1, ~0u), nullptr);
        const bool marked =
            reply != nullptr && xcb_get_image_data_length(reply) >= 4 &&
            NearMark(*reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply)));
        std::free(reply);
        if (marked) {
            result =
                SaverRun{std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
                         PeakMemory(pid)};
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid, SIGTERM);
    Wait(pid);
    return result;
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Reading the whole file once, as any player must.
double ReadFile(const std::string& path) {
    const auto start = Clock::now();
    std::ifstream in(path, std::ios::binary);
    std::vector<char> buffer(1 << 20);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
    }
    return MillisecondsSince(start);
}

// Decoding one JPEG with djpeg, from its exec to its end; negative on failure.
double Djpeg(const fs::path& picture) {
    const auto start = Clock::now();
    const pid_t pid = SpawnQuiet({"djpeg", "-outfile", "/dev/null", picture.string()});
    if (pid < 0 || Wait(pid) != 0) {
        return -1;
    }
    return MillisecondsSince(start);
}

// The peer's parts, each the best of the runs so far, so that a slow moment
// of the machine in one part does not make the peer look slow.
struct PeerBest {
    double read = -1;
    std::vector<double> decodes = std::vector<double>(kPictures, -1.0);

    bool Measure(const std::string& saver, const fs::path& folder) {
        Keep(read, ReadFile(saver));
        for (int i = 0; i < kPictures; ++i) {
            const double decode = Djpeg(folder / Join({"p", std::to_string(i), ".jpg"}));
            if (decode < 0) {
                return false;
            }
            Keep(decodes[static_cast<std::size_t>(i)], decode);
        }
        return true;
    }
    double Total() const {
        double total = read;
        for (const double decode : decodes) {
            total += decode;
        }
        return total;
    }

private:
    static void Keep(double& best, double measured) {
        if (best < 0 || measured < best) {
            best = measured;
        }
    }
};
} // namespace

int main(int argc, char** argv) {
    int runs = 3;
    std::string sceneFolder;
    std::string player = SCENESAVER_BIN_DIR "/SceneSaver";
    const std::string usage =
        "usage: scene-start-bench [--scene FOLDER] [--player PATH] [RUNS]\n"
        "Time from start to the first picture of a scene, beside djpeg decoding it\n"
        "(best of RUNS, default 3).\n";
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto answered = AnswerStandardOptions(arguments, "scene-start-bench", usage)) {
        return *answered;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--scene" && i + 1 < argc) {
            sceneFolder = argv[++i];
        } else if (argument == "--player" && i + 1 < argc) {
            player = argv[++i];
        } else if (const int count = std::atoi(argv[i]);
                   count > 0 &&
                   argument.find_first_not_of("0123456789") == std::string_view::npos) {
            runs = count;
        } else {
            return RejectOption("scene-start-bench", argv[i]);
        }
    }
    const bool sceneOnly = !sceneFolder.empty();
    if (std::system("command -v djpeg >/dev/null 2>&1") != 0) {
        std::fprintf(stderr,
                     "djpeg is missing: install libjpeg-turbo-progs (scripts/setup does)\n");
        return 1;
    }
    char pattern[] = "/tmp/scene-start-bench-XXXXXX";
    if (!sceneOnly && mkdtemp(pattern) == nullptr) {
        return 1;
    }
    const fs::path folder = sceneOnly ? fs::path(sceneFolder) : fs::path(pattern);
    fs::create_directories(folder);
    IsolateSavers(folder);

    std::printf("making the scene: %d pictures of %dx%d and a %llu MB video...\n", kPictures,
                kWidth, kHeight, static_cast<unsigned long long>(kVideoBytes >> 20));
    for (int i = 0; i < kPictures; ++i) {
        WritePicture(folder / Join({"p", std::to_string(i), ".jpg"}), i);
    }
    WriteVideo(folder / "clip.avi");
    WriteManifest(folder / "scene.json");
    const std::string saver = (folder / "Start Bench Saver").string();
    const pid_t pack =
        SpawnQuiet({SCENESAVER_BIN_DIR "/scenepack", "build", (folder / "scene.json").string(),
                    "-o", saver, "--player", player});
    if (pack < 0 || Wait(pack) != 0) {
        std::fprintf(stderr, "scenepack could not build the scene\n");
        return 1;
    }
    const std::uint64_t fileSize = fs::file_size(saver);
    const std::uint64_t blockSize = fileSize - ExecutableImageEnd(saver).value_or(fileSize);
    StoreCalibration();

    if (sceneOnly) {
        std::printf("the scene is %s; XDG_CONFIG_HOME=%s holds its calibration\n", saver.c_str(),
                    (folder / "config").c_str());
        return 0;
    }
    pid_t server = -1;
    const std::string display =
        StartXvfb(server, Join({std::to_string(kWidth), "x", std::to_string(kHeight), "x24"}));
    if (display.empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    setenv("DISPLAY", display.c_str(), 1);
    xcb_connection_t* x = xcb_connect(display.c_str(), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;

    std::optional<SaverRun> best;
    PeerBest peer;
    bool peerRan = true;
    for (int run = 0; run < runs; ++run) {
        const std::optional<SaverRun> ours = RunSaver(saver, x, root);
        if (!ours) {
            std::fprintf(stderr, "run %d: the first picture never showed\n", run + 1);
            continue;
        }
        if (!best || ours->milliseconds < best->milliseconds) {
            best =
                SaverRun{ours->milliseconds, best ? std::max(best->peak, ours->peak) : ours->peak};
        } else {
            best->peak = std::max(best->peak, ours->peak);
        }
        peerRan = peer.Measure(saver, folder) && peerRan;
    }
    xcb_disconnect(x);
    kill(server, SIGTERM);
    Wait(server);
    fs::remove_all(folder);
    if (!best || !peerRan) {
        return 1;
    }
    const double peerTotal = peer.Total();
    const double mb = 1024.0 * 1024.0;
    std::printf("\n| measure (best of %d) | SceneSaver | peer | ratio | goal |\n", runs);
    std::printf("|---|---|---|---|---|\n");
    std::printf("| exec to first picture | %.0f ms | %.0f ms (read the file %.0f ms, djpeg %d "
                "JPEGs) | %.2f | <= 1.3 |\n",
                best->milliseconds, peerTotal, peer.read, kPictures,
                best->milliseconds / peerTotal);
    std::printf("| peak memory by then | %.0f MB | %.0f MB (the scene block) | %.2f | <= 1.5 |\n",
                static_cast<double>(best->peak) / mb, static_cast<double>(blockSize) / mb,
                static_cast<double>(best->peak) / static_cast<double>(blockSize));
    return 0;
}
