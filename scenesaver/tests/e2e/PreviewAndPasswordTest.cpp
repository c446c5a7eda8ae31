#include "SaverFixture.h"

#include "DialogFace.h"
#include "host/NewPasswordDlg.h"
#include "host/Password.h"
#include "host/PasswordDlg.h"
#include "host/StringTable.h"
#include "platform/AppProfile.h"
#include "platform/MessageBoxWidget.h"
#include "platform/Registry.h"

#include <QMessageBox>
#include <QWidget>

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

// The password dialogs and boxes as a person sees them and clicks them.
class PasswordDialogs : public SaverEndToEnd {
protected:
    // Waits up to 5 s for the window to show a dialog drawn whole, laid out
    // as the dialog given (made by the saver's own code at the window's
    // size), and checks its face, text and OK button; the OK button's place
    // on the screen.
    QRect ExpectDrawnDialog(const std::string& id, QWidget& sameDialog, const std::string& what) {
        XClient client(server.Display());
        // A dialog is drawn a moment after it is mapped: looked at again
        // until its face shows or the time is up, then judged on the last
        // look.
        QRect area;
        QRect ok;
        XClient::Screen screen;
        for (int i = 0; i < 25; ++i) {
            area = WindowArea(WindowInfo(id));
            screen = client.GrabScreen();
            ok = OkButtonAt(sameDialog, area.size());
            if (LooksDrawn(screen, area, ok)) {
                break;
            }
            std::this_thread::sleep_for(200ms);
        }
        EXPECT_FALSE(screen.pixels.empty()) << "the screen cannot be read";
        ::ExpectDrawnDialog(screen, area, ok, what);
        return ok.translated(area.topLeft());
    }

    // Clicks the middle of the area, as a person does.
    void ClickMiddle(const QRect& area) {
        const QPoint middle = area.center();
        Tool({"xdotool", "mousemove", "--sync", std::to_string(middle.x()),
              std::to_string(middle.y())});
        std::this_thread::sleep_for(100ms);
        Tool({"xdotool", "click", "1"});
    }

    // Waits up to 5 s for the window to go.
    bool WindowGoes(Process& process, const std::string& id) {
        for (int i = 0; i < 50; ++i) {
            const std::vector<std::string> now = VisibleWindows(process.Pid());
            if (std::find(now.begin(), now.end(), id) == now.end()) {
                return true;
            }
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    void ChangePasswordByClicks(Process& process, const std::string& saverName,
                                const std::string& oldPassword, const std::string& newPassword);
};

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

TEST_F(PasswordDialogs, PasswordOnExitTurnsAWrongOneAwayAndTakesTheRightOne) {
    StoreCalibration();
    const std::string saver = MakeSaver("Locked Saver");
    SetPasswordWithChangeMode(saver, "Pw1");
    ASSERT_TRUE(CRegKey("Control Panel\\Desktop").SetDWORD("ScreenSaveUsePassword", 1));
    EnsureOffscreenApplication();
    CAppProfile profile("Quorvatronics\\Screen Saver", "Locked Saver");

    Process process({saver, "/s"}, environment);
    ASSERT_FALSE(WaitForWindow(process.Pid()).empty());
    const std::string prompt = MoveUntilPrompt(process);
    ASSERT_FALSE(prompt.empty()) << "no password prompt";
    CPasswordDlg promptLayout(profile);
    const QRect promptOk = ExpectDrawnDialog(prompt, promptLayout, "the password prompt");

    // A wrong password of the same length: the message, and the saver stays.
    const std::vector<std::string> before = VisibleWindows(process.Pid());
    Tool({"xdotool", "windowfocus", "--sync", prompt});
    Tool({"xdotool", "type", "--delay", "50", "Pw2"});
    Tool({"xdotool", "key", "Return"});
    const std::string message = NewWindow(process, before);
    ASSERT_FALSE(message.empty()) << "no message about the wrong password";
    const auto box =
        MakeMessageBox(LoadStringResource(IDS_BAD_PASSWORD), MessageIcon::Exclamation, nullptr);
    const QRect messageOk = ExpectDrawnDialog(message, *box, "the wrong password box");
    // Its OK button is where it is drawn: a click there closes the box.
    ClickMiddle(messageOk);
    ASSERT_TRUE(WindowGoes(process, message)) << "the message box stays";
    EXPECT_FALSE(process.WaitForExit(1s)) << "a wrong password ended the saver";
    const std::vector<std::string> after = VisibleWindows(process.Pid());
    EXPECT_NE(std::find(after.begin(), after.end(), prompt), after.end())
        << "the prompt went with the wrong password";

    // The right one; the prompt was emptied for it.
    Tool({"xdotool", "windowfocus", "--sync", prompt});
    std::this_thread::sleep_for(300ms);
    Tool({"xdotool", "type", "--delay", "50", "Pw1"});
    ClickMiddle(promptOk);
    EXPECT_EQ(process.WaitForExit(20s), 0);
}

TEST_F(PasswordDialogs, UnderAWindowManagerTheWrongPasswordBoxIsSeenAndTheRightOneTypedOnce) {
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
    EnsureOffscreenApplication();
    CAppProfile profile("Quorvatronics\\Screen Saver", "Managed Saver");
    CPasswordDlg promptLayout(profile);
    ExpectDrawnDialog(prompt, promptLayout, "the password prompt");

    // Typed as a person does: into whatever has the keyboard, no window
    // picked by hand.
    std::this_thread::sleep_for(500ms);
    const std::vector<std::string> before = VisibleWindows(process.Pid());
    Tool({"xdotool", "type", "--delay", "50", "Pw2"});
    Tool({"xdotool", "key", "Return"});
    const std::string message = NewWindow(process, before);
    ASSERT_FALSE(message.empty()) << "no message about the wrong password";
    const auto box =
        MakeMessageBox(LoadStringResource(IDS_BAD_PASSWORD), MessageIcon::Exclamation, nullptr);
    ExpectDrawnDialog(message, *box, "the wrong password box");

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

// Goes through changing the password as a person does with the mouse: each
// dialog and box drawn whole, its OK button clicked where it is drawn. The
// old password is asked for first.
void PasswordDialogs::ChangePasswordByClicks(Process& process, const std::string& saverName,
                                             const std::string& oldPassword,
                                             const std::string& newPassword) {
    EnsureOffscreenApplication();
    CAppProfile profile("Quorvatronics\\Screen Saver", saverName);
    std::vector<std::string> before = VisibleWindows(process.Pid());
    const std::string check = NewWindow(process, before);
    ASSERT_FALSE(check.empty()) << "no password dialog";
    EXPECT_EQ(Tool({"xdotool", "getwindowname", check}), "Password\n");
    CPasswordDlg checkLayout(profile);
    const QRect checkOk = ExpectDrawnDialog(check, checkLayout, "the password dialog");
    Tool({"xdotool", "windowfocus", "--sync", check});
    Tool({"xdotool", "type", "--delay", "50", oldPassword});
    before = VisibleWindows(process.Pid());
    ClickMiddle(checkOk);
    ASSERT_TRUE(WindowGoes(process, check)) << "the right old password was turned away";

    const std::string fresh = NewWindow(process, before);
    ASSERT_FALSE(fresh.empty()) << "no new password dialog";
    EXPECT_EQ(Tool({"xdotool", "getwindowname", fresh}), "New password\n");
    CNewPasswordDlg freshLayout(profile);
    const QRect freshOk = ExpectDrawnDialog(fresh, freshLayout, "the new password dialog");
    Tool({"xdotool", "windowfocus", "--sync", fresh});
    Tool({"xdotool", "type", "--delay", "50", newPassword});
    Tool({"xdotool", "key", "Tab"});
    Tool({"xdotool", "type", "--delay", "50", newPassword});
    before = VisibleWindows(process.Pid());
    ClickMiddle(freshOk);

    const std::string changed = NewWindow(process, before);
    ASSERT_FALSE(changed.empty()) << "no box saying the password changed";
    const auto box =
        MakeMessageBox(LoadStringResource(IDS_PASSWORD_CHANGED), MessageIcon::Information, nullptr);
    ClickMiddle(ExpectDrawnDialog(changed, *box, "the password changed box"));
    ASSERT_TRUE(WindowGoes(process, changed)) << "the changed box stays";
    EXPECT_TRUE(PasswordMatches(QString::fromStdString(newPassword), StoredPassword(profile)));
}

TEST_F(PasswordDialogs, ChangingThePasswordFromTheSettingsShowsEveryDialogDrawn) {
    const std::string saver = MakeSaver("Settings Saver");
    SetPasswordWithChangeMode(saver, "Pw1");
    Process manager({"openbox", "--sm-disable"}, environment);
    for (int i = 0;
         i < 100 && Tool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") ==
                        std::string::npos;
         ++i) {
        std::this_thread::sleep_for(100ms);
    }
    Process process({saver, "/c"}, environment);
    const std::string settings = WaitForWindow(process.Pid());
    ASSERT_FALSE(settings.empty());
    Tool({"xdotool", "windowfocus", "--sync", settings});
    std::this_thread::sleep_for(300ms);
    Tool({"xdotool", "key", "alt+h"}); // Change Password...
    ChangePasswordByClicks(process, "Settings Saver", "Pw1", "Pw3");
    Tool({"xdotool", "windowfocus", "--sync", settings});
    Tool({"xdotool", "key", "Escape"});
    EXPECT_EQ(process.WaitForExit(20s), 0);
}

TEST_F(PasswordDialogs, ChangePasswordModeOwnedByAWindowShowsEveryDialogDrawn) {
    const std::string saver = MakeSaver("Owned Saver");
    SetPasswordWithChangeMode(saver, "Pw1");
    XClient client(server.Display());
    ASSERT_TRUE(client.Connected());
    const std::uint32_t owner = client.CreateWindow(300, 200, true);
    Process process({saver, "/a", std::to_string(owner)}, environment);
    ChangePasswordByClicks(process, "Owned Saver", "Pw1", "Pw4");
    EXPECT_EQ(process.WaitForExit(20s), 0);
}
