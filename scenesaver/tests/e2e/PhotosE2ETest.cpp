// scenepack photos on a folder the test makes with ImageMagick, and the saver
// it packs on a 1280x800 screen: every readable photo upright and fitted,
// letterboxed on black, with its caption; the broken file named and skipped;
// the music playing all along on SDL's disk driver.

#include "SaverFixture.h"
#include "TestPhotos.h"

#include "../media/MediaTestSupport.h"

#include <QImage>
#include <QPointF>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr QSize SCREEN(1280, 800);
// The music as the file sounds: 16-bit stereo at the MP3's 44.1 kHz.
constexpr std::size_t BYTES_PER_SECOND = 44100 * 2 * 2;
constexpr std::uint8_t SILENCE = 0; // both bytes of a quiet 16-bit sample

// Ten seconds of music, an MP3 at 44.1 kHz stereo, in the folder.
fs::path WriteMusic(const fs::path& folder) {
    const fs::path music = folder / "music.mp3";
    const std::vector<std::uint8_t> bytes = MediaFixture("long-44100-stereo.mp3");
    std::ofstream(music, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return music;
}

QRect Fitted(QSize picture) {
    return FittedIn(picture, QRect(QPoint(0, 0), SCREEN));
}

// Whether the screen shows the photo upright and fitted, with its caption.
bool Shows(const XClient::Screen& screen, const TestPhoto& photo) {
    return screen.width == SCREEN.width() && screen.height == SCREEN.height() &&
           ShowsIn(screen, QRect(QPoint(0, 0), SCREEN), photo);
}

} // namespace

class PhotosEndToEnd : public SaverEndToEnd {
protected:
    PhotosEndToEnd() : SaverEndToEnd({"1280x800x24"}) {}
};

TEST_F(PhotosEndToEnd, EveryPhotoUprightFittedAndCaptionedWithMusicThroughout) {
    const fs::path folder = root / "photos";
    fs::create_directories(folder);
    const std::vector<TestPhoto> photos = {
        {"a-turned.jpg",
         QSize(4000, 6000),
         {qRgb(200, 30, 30), qRgb(30, 160, 30), qRgb(30, 30, 200), qRgb(200, 200, 30)},
         {"-quality", "92", "-orient", "RightTop"},
         true},
        {"b-clear.png",
         QSize(900, 600),
         {qRgb(160, 30, 160), qRgb(30, 160, 160), qRgb(120, 80, 20), qRgb(20, 80, 120)},
         {"-alpha", "set", "-channel", "A", "-fx", "j<60?0:1", "+channel"}},
        {"c-phone.webp",
         QSize(1200, 900),
         {qRgb(230, 120, 20), qRgb(20, 120, 230), qRgb(120, 230, 20), qRgb(90, 90, 90)},
         {"-quality", "95"}},
        {"d-small.bmp",
         QSize(160, 100),
         {qRgb(250, 60, 120), qRgb(60, 250, 120), qRgb(60, 120, 250), qRgb(160, 160, 20)},
         {"-type", "TrueColor"}},
    };
    for (const TestPhoto& photo : photos) {
        ASSERT_TRUE(MakePhoto(folder, photo, environment))
            << "ImageMagick could not make " << photo.file;
    }
    std::ofstream(folder / "e-broken.jpg") << "\xFF\xD8\xFF this is no photo at all";
    const fs::path music = WriteMusic(root);

    const fs::path saver = root / "Photo Saver";
    const fs::path messages = root / "scenepack.err";
    int status = -1;
    RunTool({"sh", "-c",
             "\"$0\" photos \"$1\" -o \"$2\" --player \"$3\" --order name --seconds 3 "
             "--transition 0.5 --captions name --music \"$4\" 2> \"$5\"",
             SCENESAVER_BIN_DIR "/scenepack", folder.string(), saver.string(),
             SCENESAVER_BIN_DIR "/SceneSaver", music.string(), messages.string()},
            environment, &status);
    std::stringstream read;
    read << std::ifstream(messages).rdbuf();
    const std::string errors = read.str();
    ASSERT_EQ(status, 0) << errors;
    EXPECT_NE(errors.find("e-broken.jpg"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("skipped", errors.find("e-broken.jpg") + 1), std::string::npos)
        << "only the broken file is skipped: " << errors;

    StoreCalibration();
    const fs::path pcm = root / "music.pcm";
    environment["SDL_AUDIODRIVER"] = "disk";
    environment["SDL_DISKAUDIOFILE"] = pcm.string();
    environment["XDG_STATE_HOME"] = (root / "state").string();
    Process process({saver.string(), "/s"}, environment, (root / "saver.log").string());
    ASSERT_FALSE(WaitForWindow(process.Pid()).empty()) << "no window appeared";
    XClient display(server.Display());
    ASSERT_TRUE(display.Connected());

    const fs::path shots = fs::path(SCENESAVER_BIN_DIR).parent_path() / "photo-shots";
    fs::create_directories(shots);
    std::set<std::size_t> seen;
    const auto started = std::chrono::steady_clock::now();
    // The show goes round and round: a loaded machine (tests side by side
    // under the sanitizers) may take several rounds before each photo has
    // been caught at rest. The loop ends as soon as every one was.
    constexpr auto ENOUGH_ROUNDS = 120s;
    while (seen.size() < photos.size() &&
           std::chrono::steady_clock::now() - started < ENOUGH_ROUNDS) {
        const XClient::Screen screen = display.GrabScreen();
        ASSERT_FALSE(screen.pixels.empty());
        for (std::size_t i = 0; i < photos.size(); ++i) {
            if (!seen.contains(i) && Shows(screen, photos[i])) {
                seen.insert(i);
                QImage(reinterpret_cast<const uchar*>(screen.pixels.data()), screen.width,
                       screen.height, QImage::Format_RGB32)
                    .save(QString::fromStdString((shots / (photos[i].file + ".png")).string()));
            }
        }
        std::this_thread::sleep_for(100ms);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    for (std::size_t i = 0; i < photos.size(); ++i) {
        EXPECT_TRUE(seen.contains(i)) << photos[i].file << " was never seen upright and fitted";
    }
    std::cout << "screenshots in " << shots.string() << "\n";
    process.Signal(SIGTERM);
    EXPECT_TRUE(process.WaitForExit(10s).has_value());
    // The music played all along: 16-bit stereo at the MP3's own 44.1 kHz
    // on one device (the disk driver starts its file afresh at each open),
    // for most of the time watched, its 10 s loop included, and without a
    // stretch of silence once it began.
    const std::vector<std::uint8_t> played = ReadBytes(pcm);
    EXPECT_GT(static_cast<double>(played.size()), 0.7 * seconds * BYTES_PER_SECOND)
        << played.size() << " bytes in " << seconds << " s";
    const auto sound = std::find_if(played.begin(), played.end(),
                                    [](std::uint8_t sample) { return sample != SILENCE; });
    std::size_t longestSilence = 0;
    std::size_t silence = 0;
    for (auto sample = sound; sample != played.end(); ++sample) {
        silence = *sample == SILENCE ? silence + 1 : 0;
        longestSilence = std::max(longestSilence, silence);
    }
    EXPECT_LT(longestSilence, BYTES_PER_SECOND / 4) << "the music paused";
}

namespace {

std::string ReadText(const fs::path& file) {
    std::stringstream read;
    read << std::ifstream(file).rdbuf();
    return read.str();
}

// A message alone on black: white letters in the middle of the screen, and
// nothing but black at its edges.
bool ShowsMessage(const XClient::Screen& screen) {
    if (screen.width != SCREEN.width() || screen.height != SCREEN.height()) {
        return false;
    }
    const auto pixel = [&](int x, int y) {
        return screen.pixels[static_cast<std::size_t>(y) * screen.width + x] & 0xFFFFFFU;
    };
    int ink = 0;
    for (int y = SCREEN.height() * 2 / 5; y < SCREEN.height() * 3 / 5; ++y) {
        for (int x = SCREEN.width() / 4; x < SCREEN.width() * 3 / 4; ++x) {
            ink += Distance(pixel(x, y), 0xFFFFFF) < 60 ? 1 : 0;
        }
    }
    for (int x = 0; x < SCREEN.width(); x += 7) {
        for (const int y : {5, SCREEN.height() / 5, SCREEN.height() * 4 / 5, SCREEN.height() - 5}) {
            if (pixel(x, y) != 0) {
                return false;
            }
        }
    }
    return ink > 300;
}

} // namespace

// A live saver holds no photo: it shows the folder as it is when it runs.
// Packed, then the folder changes: a photo added is shown (upright, fitted,
// captioned), one taken away never is; while it plays a photo is taken away
// and the show goes on with the others; when the whole folder goes, the
// screen says so, and so does the log.
TEST_F(PhotosEndToEnd, ALiveFolderIsShownAsItIsWhileItPlays) {
    const fs::path folder = root / "live photos";
    fs::create_directories(folder);
    const TestPhoto turned = {
        "a-turned.jpg",
        QSize(3000, 4000),
        {qRgb(200, 30, 30), qRgb(30, 160, 30), qRgb(30, 30, 200), qRgb(200, 200, 30)},
        {"-quality", "92", "-orient", "RightTop"},
        true};
    const TestPhoto removed = {
        "b-removed.png",
        QSize(900, 600),
        {qRgb(160, 30, 160), qRgb(30, 160, 160), qRgb(120, 80, 20), qRgb(20, 80, 120)},
        {}};
    const TestPhoto added = {
        "c-added.webp",
        QSize(1200, 900),
        {qRgb(230, 120, 20), qRgb(20, 120, 230), qRgb(120, 230, 20), qRgb(90, 90, 90)},
        {"-quality", "95"}};
    const TestPhoto later = {
        "d-later.jpg",
        QSize(1600, 900),
        {qRgb(250, 60, 120), qRgb(60, 250, 120), qRgb(60, 120, 250), qRgb(160, 160, 20)},
        {"-quality", "92"}};
    for (const TestPhoto& photo : {turned, removed}) {
        ASSERT_TRUE(MakePhoto(folder, photo, environment)) << photo.file;
    }
    const fs::path saver = root / "Live Saver";
    int status = -1;
    const std::string packed =
        Tool({SCENESAVER_BIN_DIR "/scenepack", "photos", folder.string(), "-o", saver.string(),
              "--player", SCENESAVER_BIN_DIR "/SceneSaver", "--live", "--seconds", "2",
              "--transition", "0.5", "--captions", "name"},
             &status);
    ASSERT_EQ(status, 0) << packed;
    // Small: the photos stay in the folder.
    EXPECT_LT(fs::file_size(saver), fs::file_size(SCENESAVER_BIN_DIR "/SceneSaver") + 4096);
    fs::remove(folder / removed.file);
    for (const TestPhoto& photo : {added, later}) {
        ASSERT_TRUE(MakePhoto(folder, photo, environment)) << photo.file;
    }

    StoreCalibration();
    environment["SDL_AUDIODRIVER"] = "dummy";
    environment["XDG_STATE_HOME"] = (root / "state").string();
    const fs::path log = root / "live.log";
    Process process({saver.string(), "/s"}, environment, log.string());
    ASSERT_FALSE(WaitForWindow(process.Pid()).empty()) << "no window appeared";
    XClient display(server.Display());
    ASSERT_TRUE(display.Connected());

    const fs::path shots = fs::path(SCENESAVER_BIN_DIR).parent_path() / "photo-shots";
    fs::create_directories(shots);
    const auto save = [&](const XClient::Screen& screen, const std::string& name) {
        QImage(reinterpret_cast<const uchar*>(screen.pixels.data()), screen.width, screen.height,
               QImage::Format_RGB32)
            .save(QString::fromStdString((shots / ("live-" + name + ".png")).string()));
    };
    // Watches the screen until the condition holds or the time is up; counts
    // what each photo was caught showing, and the removed one must never be.
    std::map<std::string, int> seen;
    const auto watch = [&](const std::function<bool()>& enough, std::chrono::seconds limit) {
        const auto started = std::chrono::steady_clock::now();
        bool previousShown = false;
        std::string previous;
        while (!enough() && std::chrono::steady_clock::now() - started < limit) {
            const XClient::Screen screen = display.GrabScreen();
            EXPECT_FALSE(Shows(screen, removed)) << "a photo taken away was shown";
            std::string now;
            for (const TestPhoto* photo : {&turned, &added, &later}) {
                if (Shows(screen, *photo)) {
                    now = photo->file;
                }
            }
            // A photo counts once each time it comes on the screen.
            if (!now.empty() && (!previousShown || now != previous)) {
                if (++seen[now] == 1) {
                    save(screen, now);
                }
            }
            previousShown = !now.empty();
            if (!now.empty()) {
                previous = now;
            }
            std::this_thread::sleep_for(100ms);
        }
        return enough();
    };
    EXPECT_TRUE(
        watch([&] { return seen[turned.file] > 0 && seen[added.file] > 0 && seen[later.file] > 0; },
              120s))
        << "seen: turned " << seen[turned.file] << ", added " << seen[added.file] << ", later "
        << seen[later.file];

    // Taken away while it plays: passed over (once read ahead, it may still
    // come once), and the others go on. Whether the saver tried to read it
    // or its next walk no longer found it, it is not shown again.
    fs::remove(folder / turned.file);
    const int addedBefore = seen[added.file];
    const int laterBefore = seen[later.file];
    const int turnedBefore = seen[turned.file];
    EXPECT_TRUE(watch(
        [&] { return seen[added.file] >= addedBefore + 3 && seen[later.file] >= laterBefore + 3; },
        120s))
        << "after a photo was taken away: added " << seen[added.file] - addedBefore << ", later "
        << seen[later.file] - laterBefore << "; log:\n"
        << ReadText(log);
    EXPECT_LE(seen[turned.file], turnedBefore + 1) << "a photo taken away came again";
    EXPECT_FALSE(process.WaitForExit(0s).has_value()) << "the saver ended";

    // The whole folder gone: said on the screen and in the log.
    fs::remove_all(folder);
    bool message = false;
    const auto started = std::chrono::steady_clock::now();
    while (!message && std::chrono::steady_clock::now() - started < 60s) {
        const XClient::Screen screen = display.GrabScreen();
        message = ShowsMessage(screen) &&
                  ReadText(log).find("The photo folder " + folder.string() + " cannot be found.") !=
                      std::string::npos;
        if (message) {
            save(screen, "missing-folder");
        }
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_TRUE(message) << "no message of the missing folder; log:\n" << ReadText(log);

    process.Signal(SIGTERM);
    EXPECT_TRUE(process.WaitForExit(20s).has_value()) << "the saver did not end on SIGTERM";
}

// The preview of a photo saver (/p) shows its photos as the screen would,
// scaled down into the settings' little window, and plays no sound; it
// ends with that window.
TEST_F(PhotosEndToEnd, ThePreviewShowsThePhotosScaledAndSilent) {
    const fs::path folder = root / "preview photos";
    fs::create_directories(folder);
    const TestPhoto photo = {
        "a-wide.jpg",
        QSize(1200, 900),
        {qRgb(200, 30, 30), qRgb(30, 160, 30), qRgb(30, 30, 200), qRgb(200, 200, 30)},
        {"-quality", "92"}};
    ASSERT_TRUE(MakePhoto(folder, photo, environment));
    const fs::path music = WriteMusic(root);
    const fs::path saver = root / "Preview Saver";
    int status = -1;
    const std::string packed = Tool(
        {SCENESAVER_BIN_DIR "/scenepack", "photos", folder.string(), "-o", saver.string(),
         "--player", SCENESAVER_BIN_DIR "/SceneSaver", "--seconds", "3", "--music", music.string()},
        &status);
    ASSERT_EQ(status, 0) << packed;

    StoreCalibration();
    const fs::path pcm = root / "preview.pcm";
    environment["SDL_AUDIODRIVER"] = "disk";
    environment["SDL_DISKAUDIOFILE"] = pcm.string();
    XClient client(server.Display());
    ASSERT_TRUE(client.Connected());
    // A quarter of the 1280 by 800 screen each way, at its top left.
    constexpr int SCALE = 4;
    const std::uint32_t parent =
        client.CreateWindow(SCREEN.width() / SCALE, SCREEN.height() / SCALE, true);
    const XClient::Screen before = client.GrabScreen();
    ASSERT_FALSE(before.pixels.empty());
    const auto at = [](const XClient::Screen& screen, int x, int y) {
        return screen.pixels[static_cast<std::size_t>(y) * screen.width + x] & 0xFFFFFFU;
    };
    Process process({saver.string(), "/p", std::to_string(parent)}, environment,
                    (root / "preview.log").string());

    // The photo fitted to the screen, then scaled with it into the preview.
    const QRect fitted = Fitted(photo.upright);
    const QRect area(fitted.topLeft() / SCALE, fitted.size() / SCALE);
    // Sampled near its edges too, with black on both sides: the whole photo
    // where it belongs, once its transition is done.
    using Sample = std::pair<QPointF, std::size_t>; // where, and its quadrant
    const std::array<Sample, 8> samples = {
        Sample{QPointF(0.3, 0.3), 0},  Sample{QPointF(0.7, 0.3), 1},  Sample{QPointF(0.3, 0.6), 2},
        Sample{QPointF(0.7, 0.6), 3},  Sample{QPointF(0.3, 0.92), 2}, Sample{QPointF(0.7, 0.92), 3},
        Sample{QPointF(0.06, 0.3), 0}, Sample{QPointF(0.94, 0.3), 1}};
    bool shown = false;
    XClient::Screen screen;
    // Caught at the start of a show, before its zoom (a minute and a half on
    // a loaded machine at most).
    for (int i = 0; i < 900 && !shown; ++i) {
        std::this_thread::sleep_for(100ms);
        screen = client.GrabScreen();
        ASSERT_FALSE(screen.pixels.empty());
        const int rightBar = (area.right() + SCREEN.width() / SCALE) / 2;
        shown = at(screen, area.left() / 2, area.center().y()) == 0 &&
                at(screen, rightBar, area.center().y()) == 0;
        for (const auto& [where, quadrant] : samples) {
            const int x = area.left() + static_cast<int>(where.x() * area.width());
            const int y = area.top() + static_cast<int>(where.y() * area.height());
            shown =
                shown && Distance(at(screen, x, y), photo.quadrants[quadrant] & 0xFFFFFFU) <= 40;
        }
    }
    if (!screen.pixels.empty()) {
        QImage(reinterpret_cast<const uchar*>(screen.pixels.data()), screen.width, screen.height,
               QImage::Format_RGB32)
            .copy(0, 0, SCREEN.width() / 2, SCREEN.height() / 2)
            .save(QString::fromStdString(
                (fs::path(SCENESAVER_BIN_DIR).parent_path() / "photo-shots" / "preview.png")
                    .string()));
    }
    EXPECT_TRUE(shown) << "the photo is not in the preview, upright and scaled";
    // Nothing drawn outside it.
    EXPECT_EQ(at(screen, SCREEN.width() / 2, SCREEN.height() / 2),
              at(before, SCREEN.width() / 2, SCREEN.height() / 2));

    // A few seconds of it, without a sound: no device opened, or silence.
    std::this_thread::sleep_for(2s);
    const std::vector<std::uint8_t> played = ReadBytes(pcm);
    EXPECT_TRUE(std::all_of(played.begin(), played.end(), [](std::uint8_t b) { return b == 0; }))
        << played.size() << " bytes of sound from a preview";

    client.DestroyWindow(parent);
    EXPECT_TRUE(process.WaitForExit(20s).has_value()) << "the preview outlived its window";
}
