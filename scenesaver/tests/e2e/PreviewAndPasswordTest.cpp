#include "SaverFixture.h"

#include "host/Password.h"
#include "platform/AppProfile.h"
#include "platform/Registry.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;

namespace {
// The number of children xwininfo lists for a window, -1 when it has none
// to report.
int ChildCount(const std::string& info) {
    const size_t at = info.find(" child");
    if (at == std::string::npos) {
        return -1;
    }
    size_t start = info.rfind('\n', at);
    start = start == std::string::npos ? 0 : start + 1;
    return std::atoi(info.c_str() + start);
}
} // namespace

// Moves the mouse until the saver asks for its password; the prompt's id.
std::string SaverEndToEnd::MoveUntilPrompt(Process& process) {
    // The first position only marks where the mouse rests; the next one asks.
    for (int i = 0; i < 40; ++i) {
        Tool({"xdotool", "mousemove", i % 2 == 0 ? "20" : "300", i % 2 == 0 ? "20" : "200"});
        std::this_thread::sleep_for(100ms);
        // Searching by name also finds the saver window: the title decides.
        for (const std::string& id : VisibleWindows(process.Pid())) {
            if (Tool({"xdotool", "getwindowname", id}) == "Password\n") {
                return id;
            }
        }
    }
    return {};
}

std::string SaverEndToEnd::NewWindow(Process& process, const std::vector<std::string>& before) {
    for (int i = 0; i < 200; ++i) {
        for (const std::string& id : VisibleWindows(process.Pid())) {
            if (std::find(before.begin(), before.end(), id) == before.end()) {
                return id;
            }
        }
        std::this_thread::sleep_for(100ms);
    }
    return {};
}

TEST_F(SaverEndToEnd, PreviewLivesInsideItsParentUntilTheParentIsDestroyed) {
    StoreCalibration();
    XClient client(server.Display());
    ASSERT_TRUE(client.Connected());
    const std::uint32_t parent = client.CreateWindow(200, 150, true);
    const std::string saver = MakeSaver("Preview Saver");
    Process process({saver, "/p", std::to_string(parent)}, environment);

    std::string tree;
    for (int i = 0; i < 200 && ChildCount(tree) < 1; ++i) {
        std::this_thread::sleep_for(50ms);
        tree = Tool({"xwininfo", "-children", "-id", std::to_string(parent)});
    }
    ASSERT_GE(ChildCount(tree), 1) << tree;
    EXPECT_NE(tree.find("200x150+0+0"), std::string::npos) << tree;
    EXPECT_FALSE(process.WaitForExit(300ms)); // runs until the parent goes

    client.DestroyWindow(parent);
    EXPECT_EQ(process.WaitForExit(20s), 0);
    EXPECT_TRUE(PrivateTempFolders().empty());
}

TEST_F(SaverEndToEnd, ChangePasswordModeStoresTheTypedPassword) {
    const std::string saver = MakeSaver("Password Saver");
    SetPasswordWithChangeMode(saver, "Pw1");
    CAppProfile profile("Quorvatronics\\Screen Saver", "Password Saver");
    EXPECT_TRUE(PasswordMatches(QStringLiteral("Pw1"), StoredPassword(profile)));
    EXPECT_FALSE(PasswordMatches(QStringLiteral("Pw2"), StoredPassword(profile)));
}

TEST_F(SaverEndToEnd, ASaverStartedThroughALinkGoesByTheLinksName) {
    const std::string saver = MakeSaver("Target Saver");
    const std::string link = (root / "Linked Saver").string();
    std::filesystem::create_symlink(saver, link);
    SetPasswordWithChangeMode(link, "Pw1");
    // The link's settings hold the password; the target's have none.
    const CAppProfile linked("Quorvatronics\\Screen Saver", "Linked Saver");
    const CAppProfile target("Quorvatronics\\Screen Saver", "Target Saver");
    EXPECT_TRUE(PasswordMatches(QStringLiteral("Pw1"), StoredPassword(linked)));
    EXPECT_EQ(StoredPassword(target), "");
}

TEST_F(SaverEndToEnd, PasswordOnExitTurnsAWrongOneAwayAndTakesTheRightOne) {
    StoreCalibration();
    const std::string saver = MakeSaver("Locked Saver");
    SetPasswordWithChangeMode(saver, "Pw1");
    ASSERT_TRUE(CRegKey("Control Panel\\Desktop").SetDWORD("ScreenSaveUsePassword", 1));

    Process process({saver, "/s"}, environment);
    ASSERT_FALSE(WaitForWindow(process.Pid()).empty());
    const std::string prompt = MoveUntilPrompt(process);
    ASSERT_FALSE(prompt.empty()) << "no password prompt";

    // A wrong password of the same length: the message, and the saver stays.
    const std::vector<std::string> before = VisibleWindows(process.Pid());
    Tool({"xdotool", "windowfocus", "--sync", prompt});
    Tool({"xdotool", "type", "--delay", "50", "Pw2"});
    Tool({"xdotool", "key", "Return"});
    const std::string message = NewWindow(process, before);
    ASSERT_FALSE(message.empty()) << "no message about the wrong password";
    // A key that comes before the box has the focus is lost: press until it
    // goes.
    const auto showing = [&](const std::string& id) {
        const std::vector<std::string> now = VisibleWindows(process.Pid());
        return std::find(now.begin(), now.end(), id) != now.end();
    };
    for (int i = 0; i < 40 && showing(message); ++i) {
        Tool({"xdotool", "windowfocus", "--sync", message});
        Tool({"xdotool", "key", "Return"});
        std::this_thread::sleep_for(250ms);
    }
    ASSERT_FALSE(showing(message)) << "the message box stays";
    EXPECT_FALSE(process.WaitForExit(1s)) << "a wrong password ended the saver";
    EXPECT_TRUE(showing(prompt)) << "the prompt went with the wrong password";

    // The right one; the prompt was emptied for it.
    Tool({"xdotool", "windowfocus", "--sync", prompt});
    std::this_thread::sleep_for(300ms);
    Tool({"xdotool", "type", "--delay", "50", "Pw1"});
    Tool({"xdotool", "key", "Return"});
    EXPECT_EQ(process.WaitForExit(20s), 0);
}

TEST_F(SaverEndToEnd, UnderAWindowManagerTheWrongPasswordBoxIsSeenAndTheRightOneTypedOnce) {
    StoreCalibration();
    const std::string saver = MakeSaver("Managed Saver");
    SetPasswordWithChangeMode(saver, "Pw1");
    ASSERT_TRUE(CRegKey("Control Panel\\Desktop").SetDWORD("ScreenSaveUsePassword", 1));
    // A window manager keeps the saver's always-on-top window above others.
    Process manager({"openbox", "--sm-disable"}, environment);
    for (int i = 0;
         i < 100 && Tool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") ==
                        std::string::npos;
         ++i) {
        std::this_thread::sleep_for(100ms);
    }

    Process process({saver, "/s"}, environment, (root / "saver.log").string());
    ASSERT_FALSE(WaitForWindow(process.Pid()).empty());
    const std::string prompt = MoveUntilPrompt(process);
    ASSERT_FALSE(prompt.empty()) << "no password prompt";

    // Typed as a person does: into whatever has the keyboard, no window
    // picked by hand.
    std::this_thread::sleep_for(500ms);
    const std::vector<std::string> before = VisibleWindows(process.Pid());
    Tool({"xdotool", "type", "--delay", "50", "Pw2"});
    Tool({"xdotool", "key", "Return"});
    const std::string message = NewWindow(process, before);
    ASSERT_FALSE(message.empty()) << "no message about the wrong password";
    std::this_thread::sleep_for(500ms);

    // The box is on screen, over the black saver window, and has the keyboard.
    std::istringstream geometry(Tool({"xdotool", "getwindowgeometry", "--shell", message}));
    std::map<std::string, int> place;
    for (std::string line; std::getline(geometry, line);) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos) {
            place[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
        }
    }
    ASSERT_GT(place["WIDTH"], 0);
    XClient client(server.Display());
    const XClient::Screen screen = client.GrabScreen();
    ASSERT_FALSE(screen.pixels.empty());
    const int x = std::clamp(place["X"] + place["WIDTH"] / 2, 0, screen.width - 1);
    const int y = std::clamp(place["Y"] + place["HEIGHT"] / 2, 0, screen.height - 1);
    EXPECT_NE(screen.pixels[static_cast<size_t>(y * screen.width + x)], 0xff000000u)
        << "the box is hidden under the saver window";
    EXPECT_EQ(Tool({"xdotool", "getwindowfocus"}), message + "\n");

    // Enter closes the box; the right password, typed once, ends the saver.
    Tool({"xdotool", "key", "Return"});
    for (int i = 0; i < 50; ++i) {
        const std::vector<std::string> now = VisibleWindows(process.Pid());
        if (std::find(now.begin(), now.end(), message) == now.end()) {
            break;
        }
        std::this_thread::sleep_for(100ms);
    }
    std::this_thread::sleep_for(300ms);
    Tool({"xdotool", "type", "--delay", "50", "Pw1"});
    Tool({"xdotool", "key", "Return"});
    EXPECT_EQ(process.WaitForExit(10s), 0) << "the right password had to be typed twice";
}
