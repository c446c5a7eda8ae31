// Run mode on a display with several monitors (two X screens, Xinerama heads,
// one screen split into monitors): the scene plays on the primary one, the
// others are covered in black, and input on any ends the saver.

#include "SaverFixture.h"

#include <thread>

using namespace std::chrono_literals;

namespace {
constexpr std::uint32_t kNavy = 0xff000080;
constexpr std::uint32_t kBlack = 0xff000000;

// Whether every pixel of the screen has this colour.
bool Solid(const XClient::Screen& screen, std::uint32_t colour) {
    if (screen.pixels.empty()) {
        return false;
    }
    for (const std::uint32_t pixel : screen.pixels) {
        if (pixel != colour) {
            return false;
        }
    }
    return true;
}

// Polls both screens until each is wholly its colour, for up to 20 s.
bool ScreensTurn(const std::string& display, std::uint32_t first, std::uint32_t second) {
    XClient primary(display + ".0");
    XClient other(display + ".1");
    for (int i = 0; i < 200; ++i) {
        if (Solid(primary.GrabScreen(), first) && Solid(other.GrabScreen(), second)) {
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// Polls the screen until its left part (up to the column) is wholly one
// colour and the rest another, for up to 20 s.
bool SidesTurn(XClient& client, int column, std::uint32_t left, std::uint32_t right) {
    for (int i = 0; i < 200; ++i) {
        const XClient::Screen screen = client.GrabScreen();
        bool match = !screen.pixels.empty();
        for (std::size_t at = 0; match && at < screen.pixels.size(); ++at) {
            const int x = static_cast<int>(at % static_cast<std::size_t>(screen.width));
            match = screen.pixels[at] == (x < column ? left : right);
        }
        if (match) {
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return false;
}
} // namespace

TEST_F(SaverEndToEnd, EveryScreenIsCoveredAndTheScenePlaysOnThePrimaryOne) {
    StoreCalibration();
    XServer twoScreens({"640x480x24", "400x300x24"});
    ASSERT_FALSE(twoScreens.Display().empty()) << "Xvfb did not start";
    environment["DISPLAY"] = twoScreens.Display();
    // A client that stays, as a desktop's do: when its last client leaves, the
    // server starts over, which Xvfb with two screens does not survive.
    XClient desktop(twoScreens.Display());
    const std::string saver = MakeSaver("Two Screen Saver", Signature::Valid, "two-screens.json");

    // Before the saver both screens show the white desktop.
    ASSERT_TRUE(ScreensTurn(twoScreens.Display(), 0xffffffff, 0xffffffff));
    Process process({saver, "/s"}, environment, (root / "saver.log").string());
    ASSERT_FALSE(WaitForWindow(process.Pid()).empty()) << "no window appeared";
    EXPECT_TRUE(ScreensTurn(twoScreens.Display(), kNavy, kBlack))
        << "the scene's navy on the primary screen, black on the other";

    // The mouse resting on the other screen, then moving there, ends it.
    environment["DISPLAY"] = twoScreens.Display() + ".1";
    std::optional<int> status;
    for (int i = 0; i < 40 && !status; ++i) {
        Tool({"xdotool", "mousemove", "--screen", "1", i % 2 == 0 ? "20" : "300",
              i % 2 == 0 ? "20" : "200"});
        status = process.WaitForExit(500ms);
    }
    EXPECT_EQ(status, 0) << "input on the other screen did not end the saver";
    EXPECT_TRUE(ScreensTurn(twoScreens.Display(), 0xffffffff, 0xffffffff))
        << "the desktop comes back on both screens";
}

TEST_F(SaverEndToEnd, XineramaHeadsAreAllCoveredAndInputOnAnyEndsTheSaver) {
    StoreCalibration();
    XServer heads({"640x480x24", "400x300x24"}, {"+xinerama"});
    ASSERT_FALSE(heads.Display().empty()) << "Xvfb did not start";
    environment["DISPLAY"] = heads.Display();
    XClient desktop(heads.Display());
    const std::string saver = MakeSaver("Heads Saver", Signature::Valid, "two-screens.json");
    ASSERT_TRUE(SidesTurn(desktop, 640, 0xffffffff, 0xffffffff));
    Process process({saver, "/s"}, environment, (root / "saver.log").string());
    ASSERT_FALSE(WaitForWindow(process.Pid()).empty()) << "no window appeared";
    EXPECT_TRUE(SidesTurn(desktop, 640, kNavy, kNavy)) << "the desktop shows somewhere";
    EXPECT_EQ(MoveMouseUntilExit(process), 0);
    EXPECT_TRUE(SidesTurn(desktop, 640, 0xffffffff, 0xffffffff));
}

TEST_F(SaverEndToEnd, AScreenSplitIntoTwoMonitorsPlaysOnOneAndBlacksOutTheOther) {
    StoreCalibration();
    XServer wide({"1280x480x24"});
    ASSERT_FALSE(wide.Display().empty()) << "Xvfb did not start";
    environment["DISPLAY"] = wide.Display();
    // Monitors set by a client live while some client stays connected.
    XClient desktop(wide.Display());
    ASSERT_TRUE(SetMonitors({"left 640/169x480/127+0+0", "right 640/169x480/127+640+0"}));
    ASSERT_NE(Tool({"xrandr", "--listmonitors"}).find("right"), std::string::npos);
    const std::string saver = MakeSaver("Split Saver", Signature::Valid, "two-screens.json");
    Process process({saver, "/s"}, environment, (root / "saver.log").string());
    ASSERT_FALSE(WaitForWindow(process.Pid()).empty()) << "no window appeared";
    EXPECT_TRUE(SidesTurn(desktop, 640, kNavy, kBlack))
        << "the scene on the left monitor only, the right one black";

    // Moves on the black monitor end it as on the scene's.
    std::optional<int> status;
    for (int i = 0; i < 40 && !status; ++i) {
        desktop.MovePointer(i % 2 == 0 ? 700 : 1200, i % 2 == 0 ? 20 : 400);
        status = process.WaitForExit(500ms);
    }
    EXPECT_EQ(status, 0) << "input on the other monitor did not end the saver";
    EXPECT_TRUE(SidesTurn(desktop, 640, 0xffffffff, 0xffffffff));
}
