// photos-bench: what the photo features cost, each beside a peer measured in
// the same run on the same files.
//
//   photos-bench [--photos N] [--keep DIR]
//
// 1. Fitting a 24-MP JPEG to 1920x1080 as the saver does (the scaled decode
//    and the filtered scale) against decoding it at full size with bare
//    libjpeg.
// 2. scenepack photos --max-size 1920x1080 over N (50) photos of 12 MP
//    against ImageMagick's convert -resize 1920x1080 -quality 90 over the
//    same photos one after another.
// 3. scenepack photos over the same number of small photos that need no
//    change, against copying the files with cp.
//
// The photos are made with ImageMagick (convert) first; it and cp must be on
// the path. scenepack and SceneSaver are taken from this program's folder.

#include "picture/PictureLoad.h"
#include "platform/PhotoDrawing.h"
#include "scene/PictureItem.h"

#include <QImage>

#include <jpeglib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int Run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A photo-like picture: smooth gradients and noise, so that JPEG has work.
bool MakePhoto(const fs::path& path, int width, int height, int seed) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    return Run({"convert", "-size", size, "-seed", std::to_string(seed), "plasma:", "-quality",
                "92", path.string()}) == 0;
}

double FullDecodeWithLibjpeg(const std::vector<std::uint8_t>& bytes) {
    const auto start = Clock::now();
    jpeg_decompress_struct decode{};
    jpeg_error_mgr errors{};
    decode.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decode);
    jpeg_mem_src(&decode, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&decode, TRUE);
    jpeg_start_decompress(&decode);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(decode.output_width) *
                             decode.output_components);
    JSAMPROW rows[1] = {row.data()};
    while (decode.output_scanline < decode.output_height) {
        jpeg_read_scanlines(&decode, rows, 1);
    }
    jpeg_finish_decompress(&decode);
    jpeg_destroy_decompress(&decode);
    return Since(start);
}

// As the saver fits a picture: decoded at the DCT scale the screen needs,
// then scaled with a filter into its place on a screen-sized picture.
double FitAsTheSaverDoes(const std::vector<std::uint8_t>& bytes, QSize stored, QSize screen) {
    const auto start = Clock::now();
    const QRect area = FitInside(stored, screen);
    CBitmap bitmap;
    DecodePictureBytes(PictureBytes{bytes, 0, "photo.jpg"}, bitmap,
                       JpegScaleFor(stored, area.size()));
    QImage frame(screen, QImage::Format_RGB32);
    frame.fill(0);
    DrawScaledArea(frame, area, bitmap.image,
                   SourceArea{0, 0, static_cast<double>(bitmap.image.width()),
                              static_cast<double>(bitmap.image.height())});
    return Since(start);
}

void Row(const char* what, double ours, double peer, const char* peerName, double limit) {
    std::printf("| %s | %.0f | %s %.0f | %.2f | %.2f |\n", what, ours, peerName, peer, ours / peer,
                limit);
}

} // namespace

int main(int argc, char** argv) {
    int count = 50;
    fs::path keep;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--photos" && i + 1 < argc) {
            count = std::max(1, std::atoi(argv[++i]));
        } else if (argument == "--keep" && i + 1 < argc) {
            keep = argv[++i];
        } else {
            std::fprintf(stderr, "usage: photos-bench [--photos N] [--keep DIR]\n");
            return 2;
        }
    }
    const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path work =
        keep.empty() ? fs::temp_directory_path() / ("photos-bench-" + std::to_string(getpid()))
                     : keep;
    fs::create_directories(work / "large");
    fs::create_directories(work / "small");
    fs::create_directories(work / "convert");
    std::printf("photos-bench: making the photos with ImageMagick in %s ...\n", work.c_str());
    std::fflush(stdout);
    const fs::path big = work / "24mp.jpg";
    if ((!fs::exists(big) && !MakePhoto(big, 6000, 4000, 1))) {
        std::fprintf(stderr, "photos-bench: ImageMagick's convert is missing or failed\n");
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "photo-%03d.jpg", i);
        if ((!fs::exists(work / "large" / name) &&
             !MakePhoto(work / "large" / name, 4240, 2832, i + 2)) ||
            (!fs::exists(work / "small" / name) &&
             !MakePhoto(work / "small" / name, 1600, 1066, i + 2))) {
            std::fprintf(stderr, "photos-bench: ImageMagick's convert failed\n");
            return 1;
        }
    }

    std::printf("\n| what | ours ms | peer ms | ratio | at most |\n|---|---:|---:|---:|---:|\n");
    const std::vector<std::uint8_t> bytes = ReadAll(big);
    double ours = 1e9;
    double peer = 1e9;
    for (int run = 0; run < 5; ++run) {
        ours = std::min(ours, FitAsTheSaverDoes(bytes, QSize(6000, 4000), QSize(1920, 1080)));
        peer = std::min(peer, FullDecodeWithLibjpeg(bytes));
    }
    Row("fit a 24-MP JPEG to 1920x1080", ours, peer, "libjpeg full decode", 0.35);

    const std::string scenepack = (here / "scenepack").string();
    const std::string player = (here / "SceneSaver").string();
    auto start = Clock::now();
    Run({scenepack, "photos", (work / "large").string(), "-o", (work / "large.saver").string(),
         "--player", player, "--max-size", "1920x1080"});
    ours = Since(start);
    start = Clock::now();
    for (const auto& entry : fs::directory_iterator(work / "large")) {
        Run({"convert", entry.path().string(), "-resize", "1920x1080", "-quality", "90",
             (work / "convert" / entry.path().filename()).string()});
    }
    peer = Since(start);
    char label[96];
    std::snprintf(label, sizeof label, "pack %d photos of 12 MP, --max-size 1920x1080", count);
    Row(label, ours, peer, "convert -resize", 0.5);

    start = Clock::now();
    Run({scenepack, "photos", (work / "small").string(), "-o", (work / "small.saver").string(),
         "--player", player});
    ours = Since(start);
    fs::remove_all(work / "copied");
    start = Clock::now();
    Run({"cp", "-r", (work / "small").string(), (work / "copied").string()});
    peer = Since(start);
    std::snprintf(label, sizeof label, "pack %d photos that need no change", count);
    Row(label, ours, peer, "cp", 1.5);
    if (keep.empty()) {
        fs::remove_all(work);
    }
    return 0;
}
