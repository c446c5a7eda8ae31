/*
 * End-to-end tests that build a saver with MakeSaver, start it in one command-line mode on the
 * fixture's X display, and check its window, the screen's pixels, its exit status and what it
 * leaves behind. Each test drives the running Process with xdotool input or a signal, then waits
 * for its exit code. Tests other than the first call StoreCalibration beforehand; the first skips
 * it and expects the "Times" value to be written by the run. While a saver runs it has one private
 * temp folder, and none may be left once it exits.
 */
#include "SaverFixture.h"

#include "platform/Registry.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST_F(SaverEndToEnd, RunModeShowsBlackFullScreenAndEndsOnTheSecondMouseMove) {
    const std::string saver = MakeSaver("Demo Saver");
    Process process({saver, "/s"}, environment, (root / "saver.log").string());
    const std::string window = WaitForWindow(process.Pid());
    ASSERT_FALSE(window.empty()) << "no window appeared";
    const std::string info = WindowInfo(window);
    // The display is 640 by 480, so a full-screen window reports origin 0, 0 and exactly that size
    // in the window info text.
    EXPECT_NE(info.find("Absolute upper-left X:  0"), std::string::npos) << info;
    EXPECT_NE(info.find("Absolute upper-left Y:  0"), std::string::npos) << info;
    EXPECT_NE(info.find("Width: 640"), std::string::npos) << info;
    EXPECT_NE(info.find("Height: 480"), std::string::npos) << info;
    EXPECT_TRUE(ScreenTurnsBlack());
    ASSERT_EQ(PrivateTempFolders().size(), 1u);
    // A scene that shows neither the desktop nor the wallpaper needs no
    // picture of them.
    EXPECT_FALSE(fs::exists(fs::path(PrivateTempFolders()[0]) / "desktop.bmp"));
    EXPECT_FALSE(fs::exists(fs::path(PrivateTempFolders()[0]) / "wallpaper.bmp"));
    // Nor does it play a video, so the video decoder's libraries were never
    // loaded.
    std::ifstream maps("/proc/" + std::to_string(process.Pid()) + "/maps");
    // Reads the whole maps file into one string; the empty braces are the end-of-stream iterator.
    const std::string mapped((std::istreambuf_iterator<char>(maps)), {});
    EXPECT_NE(mapped.find("libQt6Gui"), std::string::npos);
    // Qt's GUI library must be mapped, which shows the scan saw a real process, while libavformat
    // must not be.
    EXPECT_EQ(mapped.find("libavformat"), std::string::npos);

    // The first position the window sees only marks where the mouse rests.
    Tool({"xdotool", "mousemove", "20", "20"});
    // WaitForExit returns false while the process still runs, so the saver must survive half a
    // second after this first move.
    EXPECT_FALSE(process.WaitForExit(500ms));
    // The exit status must be 0, a clean end.
    EXPECT_EQ(MoveMouseUntilExit(process), 0);
    EXPECT_TRUE(PrivateTempFolders().empty());
    // The first run measured this machine's speed.
    EXPECT_GT(CRegKey("Software\\Quorvatronics\\Screen Saver").QueryDWORD("Times").value_or(0), 0u);
}

TEST_F(SaverEndToEnd, KeyEndsRunModeUnderStandardSettings) {
    StoreCalibration();
    const std::string saver = MakeSaver("Key Saver");
    auto watcher = WatchMaps();
    Process process({saver, "-S"}, environment);
    ASSERT_FALSE(WaitForWindow(process.Pid()).empty());
    Tool({"xdotool", "key", "a"});
    EXPECT_EQ(process.WaitForExit(20s), 0);
    // The watcher is released before AnyWindowMapped is asked, and the next test keeps the same
    // order.
    watcher.reset();
    EXPECT_TRUE(AnyWindowMapped()); // the watcher sees a saver window when there is one
}

TEST_F(SaverEndToEnd, BadBlockOrUnknownLetterStartsNoWindow) {
    StoreCalibration();
    struct Case {
        Signature signature;
        const char* mode;
    };
    // One case has a broken signature with a valid mode, the other a valid signature with the
    // unknown mode "/x"; both must exit with 1, map no window and leave no temp folder.
    for (const Case& c : {Case{Signature::Broken, "/s"}, Case{Signature::Valid, "/x"}}) {
        SCOPED_TRACE(c.mode);
        // c.mode[1] is the mode's letter, so "/s" gives "Saver s" and each case gets its own
        // saver.
        const std::string saver = MakeSaver(std::string("Saver ") + c.mode[1], c.signature);
        auto watcher = WatchMaps();
        Process process({saver, c.mode}, environment);
        EXPECT_EQ(process.WaitForExit(20s), 1);
        watcher.reset();
        EXPECT_FALSE(AnyWindowMapped());
        EXPECT_TRUE(PrivateTempFolders().empty());
    }
}

TEST_F(SaverEndToEnd, TerminationSignalsEndEveryModeCleanly) {
    StoreCalibration();
    const std::string saver = MakeSaver("Signal Saver");
    struct Case {
        int signal;
        std::vector<std::string> arguments;
    };
    // Three signals in run mode, then SIGTERM in the "/c" and "/a 0" modes; every case must exit
    // with 0.
    const Case cases[] = {
        {SIGTERM, {saver, "/s"}},      {SIGINT, {saver, "/s"}},
        {SIGHUP, {saver, "/s"}},       {SIGTERM, {saver, "/c"}}, // the settings dialog
        {SIGTERM, {saver, "/a", "0"}},                           // the new-password dialog
    };
    for (const Case& c : cases) {
        // arguments[1] is the mode, which tells the cases apart in a failure.
        SCOPED_TRACE(testing::Message() << "signal " << c.signal << " " << c.arguments[1]);
        Process process(c.arguments, environment);
        ASSERT_FALSE(WaitForWindow(process.Pid()).empty());
        EXPECT_EQ(PrivateTempFolders().size(), 1u);
        process.Signal(c.signal);
        EXPECT_EQ(process.WaitForExit(20s), 0);
        EXPECT_TRUE(PrivateTempFolders().empty());
    }
    // Nothing was stored on the way out.
    EXPECT_EQ(CRegKey("Software\\Quorvatronics\\Screen Saver\\Signal Saver\\Settings")
                  .QueryDWORD("Standard"),
              std::nullopt);
}

TEST_F(SaverEndToEnd, XScreenSaverRootModeIgnoresInputAndEndsOnSigterm) {
    StoreCalibration();
    const std::string saver = MakeSaver("Hack Saver");
    Process process({saver, "-root"}, environment);
    const std::string window = WaitForWindow(process.Pid());
    ASSERT_FALSE(window.empty());
    // Root mode also covers the whole 640-pixel width.
    EXPECT_NE(WindowInfo(window).find("Width: 640"), std::string::npos);
    EXPECT_TRUE(ScreenTurnsBlack());
    Tool({"xdotool", "mousemove", "20", "20"});
    Tool({"xdotool", "mousemove", "300", "200"});
    Tool({"xdotool", "key", "Escape"});
    EXPECT_FALSE(process.WaitForExit(500ms)); // the daemon decides, not the input
    process.Signal(SIGTERM);
    EXPECT_EQ(process.WaitForExit(20s), 0);
    EXPECT_TRUE(PrivateTempFolders().empty());
}

TEST_F(SaverEndToEnd, MissingWindowIdEndsWithoutWindow) {
    StoreCalibration();
    const std::string saver = MakeSaver("Hack Saver");
    // Two lists name window 0x7ffffff and one gives "/p" with no id at all; each must exit with 1.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{saver, "-window-id", "0x7ffffff"},
          std::vector<std::string>{saver, "/p", "0x7ffffff"},
          std::vector<std::string>{saver, "/p"}}) {
        Process process(arguments, environment);
        EXPECT_EQ(process.WaitForExit(20s), 1) << arguments[1];
    }
}

TEST_F(SaverEndToEnd, APreviewWindowSmallerThanTheScreenShowsTheWholeSceneScaled) {
    StoreCalibration();
    XClient client(server.Display());
    ASSERT_TRUE(client.Connected());
    // A quarter of the 640 by 480 screen each way, at the top left; the
    // scene's square lies at (528, 368) to (560, 400), in the preview at
    // (132, 92) to (140, 100).
    const std::uint32_t preview = client.CreateWindow(160, 120, true);
    const std::string saver = MakeSaver("Preview Scaled", Signature::Valid, "preview-scaled.json");
    Process process({saver, "-window-id", std::to_string(preview)}, environment);
    // Pixels are read as 0xAARRGGBB, so red means a strong red channel and a weak blue one.
    const auto red = [](std::uint32_t pixel) {
        return ((pixel >> 16) & 0xff) > 150 && (pixel & 0xff) < 100;
    };
    bool square = false;
    XClient::Screen screen;
    // Polls up to 200 times at 100 ms, about 20 seconds, for the square to appear.
    for (int i = 0; i < 200 && !square; ++i) {
        std::this_thread::sleep_for(100ms);
        screen = client.GrabScreen();
        ASSERT_FALSE(screen.pixels.empty());
        // Point (136, 96) lies inside the scaled square at (132, 92) to (140, 100): 528 / 4 = 132
        // and 560 / 4 = 140.
        square = red(screen.pixels[static_cast<size_t>(96 * screen.width + 136)]);
    }
    EXPECT_TRUE(square) << "the square near the scene's corner is not in the preview";
    // Point (20, 20) is inside the 160 by 120 preview, away from the square, so it must show the
    // navy 0xff000080.
    EXPECT_EQ(screen.pixels[static_cast<size_t>(20 * screen.width + 20)], 0xff000080u);
    EXPECT_EQ(screen.pixels[static_cast<size_t>(110 * screen.width + 155)], 0xff000080u)
        << "the preview's own corner shows the scene's navy";
    // Point (300, 200) is outside the preview window and must stay white.
    EXPECT_EQ(screen.pixels[static_cast<size_t>(200 * screen.width + 300)], 0xffffffffu)
        << "drawn outside the preview window";
    process.Signal(SIGTERM);
    EXPECT_EQ(process.WaitForExit(20s), 0);
}
