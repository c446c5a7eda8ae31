// A photo saver on a display of two monitors of different shapes (two X
// screens; one screen split by RandR monitors, with Xinerama and without)
// shows a photo on each, fitted to that monitor's own shape, and never the
// same photo on both at once; played in a window of its own (as XScreenSaver
// gives each monitor one), it fits its photos to the window.

#include "SaverFixture.h"
#include "TestPhotos.h"

#include <QImage>
#include <QPointF>

#include <array>
#include <chrono>
#include <csignal>
#include <iostream>
#include <optional>
#include <set>
#include <thread>
#include <utility>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Landscape, portrait, wide and square, so that each is letterboxed one way
// or the other on a monitor of either shape.
const std::vector<TestPhoto> PHOTOS = {
    {"a-landscape.jpg",
     QSize(1200, 900),
     {qRgb(200, 30, 30), qRgb(30, 160, 30), qRgb(30, 30, 200), qRgb(200, 200, 30)},
     {"-quality", "92"}},
    {"b-portrait.jpg",
     QSize(900, 1200),
     {qRgb(160, 30, 160), qRgb(30, 160, 160), qRgb(120, 80, 20), qRgb(20, 80, 120)},
     {"-quality", "92"}},
    {"c-wide.png",
     QSize(1600, 800),
     {qRgb(230, 120, 20), qRgb(20, 120, 230), qRgb(120, 230, 20), qRgb(90, 90, 90)},
     {}},
    {"d-square.jpg",
     QSize(1000, 1000),
     {qRgb(250, 60, 120), qRgb(60, 250, 120), qRgb(60, 120, 250), qRgb(160, 160, 20)},
     {"-quality", "92"}},
};

// The photo the area shows, upright and fitted to the area; none while a
// transition or nothing is there.
std::optional<std::size_t> PhotoIn(const XClient::Screen& screen, const QRect& area) {
    for (std::size_t i = 0; i < PHOTOS.size(); ++i) {
        if (ShowsIn(screen, area, PHOTOS[i])) {
            return i;
        }
    }
    return std::nullopt;
}

void SaveShot(const XClient::Screen& screen, const std::string& name) {
    const fs::path shots = fs::path(SCENESAVER_BIN_DIR).parent_path() / "photo-shots";
    fs::create_directories(shots);
    QImage(reinterpret_cast<const uchar*>(screen.pixels.data()), screen.width, screen.height,
           QImage::Format_RGB32)
        .save(QString::fromStdString((shots / name).string()));
}

} // namespace

class PhotosOnMonitors : public SaverEndToEnd {
protected:
    // A primary screen of another shape than the embedded window's, for the
    // test of that window; the others start servers of their own.
    PhotosOnMonitors() : SaverEndToEnd({"1280x640x24"}) {}

    // A shuffled photo saver of the four photos, captioned, with short shows.
    std::string PackPhotos() {
        const fs::path folder = root / "photos";
        fs::create_directories(folder);
        for (const TestPhoto& photo : PHOTOS) {
            EXPECT_TRUE(MakePhoto(folder, photo, environment)) << photo.file;
        }
        const fs::path saver = root / "Monitors Saver";
        int status = -1;
        const std::string packed =
            Tool({SCENESAVER_BIN_DIR "/scenepack", "photos", folder.string(), "-o", saver.string(),
                  "--player", SCENESAVER_BIN_DIR "/SceneSaver", "--seconds", "3", "--transition",
                  "0.5", "--captions", "name"},
                 &status);
        EXPECT_EQ(status, 0) << packed;
        environment["XDG_STATE_HOME"] = (root / "state").string();
        StoreCalibration();
        return saver.string();
    }

    // A monitor: the X screen it is on and its place there.
    struct Monitor {
        XClient& display;
        QRect area;
    };

    // Watches the monitors until each has shown a photo fitted to its shape
    // at the same moment as the other, two pairs of photos in all, and fails
    // at any moment that shows one photo on both.
    void ExpectAPhotoOnEachMonitor(const Monitor& first, const Monitor& second,
                                   const std::string& shot) {
        std::set<std::pair<std::size_t, std::size_t>> pairs;
        std::array<XClient::Screen, 2> screens;
        const auto started = std::chrono::steady_clock::now();
        // Two pairs: the shows go on on both monitors, each a photo of its own.
        while (pairs.size() < 2 && std::chrono::steady_clock::now() - started < 120s) {
            screens = {first.display.GrabScreen(), second.display.GrabScreen()};
            ASSERT_FALSE(screens[0].pixels.empty() || screens[1].pixels.empty());
            const std::optional<std::size_t> one = PhotoIn(screens[0], first.area);
            const std::optional<std::size_t> other = PhotoIn(screens[1], second.area);
            if (one && other) {
                ASSERT_NE(*one, *other) << PHOTOS[*one].file << " on both monitors";
                if (pairs.insert({*one, *other}).second) {
                    SaveShot(screens[0], shot + "-" + std::to_string(pairs.size()) + ".png");
                }
            }
            std::this_thread::sleep_for(100ms);
        }
        EXPECT_EQ(pairs.size(), 2U) << "both monitors did not show photos fitted to their shapes";
        if (pairs.size() < 2) {
            SaveShot(screens[0], shot + "-last-first.png");
            SaveShot(screens[1], shot + "-last-second.png");
        }
    }
};

// Two X screens, as a display of a screen for each monitor has them.
TEST_F(PhotosOnMonitors, TwoScreensOfTwoShapesEachShowAPhotoOfTheirOwn) {
    XServer twoScreens({"640x480x24", "480x640x24"});
    ASSERT_FALSE(twoScreens.Display().empty()) << "Xvfb did not start";
    environment["DISPLAY"] = twoScreens.Display();
    // A client that stays, as a desktop's do: when its last client leaves, the
    // server starts over, which Xvfb with two screens does not survive.
    XClient primary(twoScreens.Display() + ".0");
    XClient other(twoScreens.Display() + ".1");
    const std::string saver = PackPhotos();
    Process process({saver, "/s"}, environment, (root / "saver.log").string());
    ASSERT_FALSE(WaitForWindow(process.Pid()).empty()) << "no window appeared";
    ExpectAPhotoOnEachMonitor({primary, QRect(0, 0, 640, 480)}, {other, QRect(0, 0, 480, 640)},
                              "two-screens");
    EXPECT_EQ(MoveMouseUntilExit(process), 0) << "input did not end the saver";
}

// One screen split into monitors by RandR, on a server with Xinerama (whose
// one head is the whole screen) and on one without.
class PhotosOnSplitScreen : public PhotosOnMonitors, public ::testing::WithParamInterface<bool> {};

TEST_P(PhotosOnSplitScreen, MonitorsOfTwoShapesEachShowAPhotoOfTheirOwn) {
    const std::vector<std::string> options =
        GetParam() ? std::vector<std::string>{"+xinerama"} : std::vector<std::string>{};
    XServer wide({"1280x640x24"}, options);
    ASSERT_FALSE(wide.Display().empty()) << "Xvfb did not start";
    environment["DISPLAY"] = wide.Display();
    // Monitors set by a client live while some client stays connected.
    XClient desktop(wide.Display());
    ASSERT_TRUE(SetMonitors({"left 800/211x640/169+0+0", "right 480/127x640/169+800+0"}));
    const std::string saver = PackPhotos();
    Process process({saver, "/s"}, environment, (root / "saver.log").string());
    ASSERT_FALSE(WaitForWindow(process.Pid()).empty()) << "no window appeared";
    ExpectAPhotoOnEachMonitor({desktop, QRect(0, 0, 800, 640)}, {desktop, QRect(800, 0, 480, 640)},
                              GetParam() ? "split-xinerama" : "split");
    // Moves on the second monitor end it as on the first.
    std::optional<int> status;
    for (int i = 0; i < 40 && !status; ++i) {
        desktop.MovePointer(i % 2 == 0 ? 900 : 1200, i % 2 == 0 ? 20 : 400);
        status = process.WaitForExit(500ms);
    }
    EXPECT_EQ(status, 0) << "input on the second monitor did not end the saver";
}

INSTANTIATE_TEST_SUITE_P(Servers, PhotosOnSplitScreen, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Xinerama" : "Plain"; });

// The window a daemon gives the saver on a tall monitor, beside a wide
// primary screen: the photo fills the window's width, as fitted to the
// window, not to the primary screen's shape and then scaled down.
TEST_F(PhotosOnMonitors, AnEmbeddedWindowOfItsOwnShapeFitsThePhotoToIt) {
    const std::string saver = PackPhotos();
    XClient client(server.Display());
    ASSERT_TRUE(client.Connected());
    const QRect window(0, 0, 300, 480);
    const std::uint32_t id = client.CreateWindow(window.width(), window.height(), true);
    Process process({saver, "-window-id", std::to_string(id)}, environment,
                    (root / "embedded.log").string());
    // The landscape photo across the window's whole width, black above and
    // below: sampled at the photo's edges, caught before its zoom.
    const TestPhoto& landscape = PHOTOS[0];
    const QRect fitted = FittedIn(landscape.upright, window);
    const auto at = [](const XClient::Screen& screen, int x, int y) {
        return screen.pixels[static_cast<std::size_t>(y) * screen.width + x] & 0xFFFFFFU;
    };
    bool shown = false;
    XClient::Screen screen;
    for (int i = 0; i < 1200 && !shown; ++i) {
        std::this_thread::sleep_for(100ms);
        screen = client.GrabScreen();
        ASSERT_FALSE(screen.pixels.empty());
        const int y = fitted.top() + fitted.height() * 3 / 10;
        shown =
            ShowsIn(screen, window, landscape) &&
            Distance(at(screen, fitted.left() + 2, y), landscape.quadrants[0] & 0xFFFFFFU) <= 40 &&
            Distance(at(screen, fitted.right() - 2, y), landscape.quadrants[1] & 0xFFFFFFU) <= 40;
    }
    SaveShot(screen, "embedded.png");
    EXPECT_TRUE(shown) << "the landscape photo is not fitted to the window";
    process.Signal(SIGTERM);
    EXPECT_TRUE(process.WaitForExit(20s).has_value());
}
