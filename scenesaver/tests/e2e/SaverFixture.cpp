/*
 * Gives each test a private temporary root, holding config, tmp and runtime folders, and an
 * environment that points the saver and this process's own settings there; TearDown deletes it.
 * MakeSaver builds an executable by appending a scenepack block to a copy of the player, and the
 * other helpers drive the X server through command-line tools run with that environment: xdotool
 * for windows, mouse and keys, import for screenshots, xev for map events and xrandr for monitors.
 * SetUp must run first, since every helper relies on root and environment.
 */
#include "SaverFixture.h"

#include "platform/Registry.h"
#include "platform/SystemInfo.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void SaverEndToEnd::SetUp() {
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    std::string pattern = (fs::temp_directory_path() / "saver-e2e-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so on success pattern names the folder it
    // created; null means nothing was created.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    for (const char* sub : {"config", "tmp", "runtime"}) {
        fs::create_directory(root / sub);
    }
    // Owner-only access (0700) is the mode an XDG runtime directory is expected to have.
    fs::permissions(root / "runtime", fs::perms::owner_all);
    environment = {
        {"DISPLAY", server.Display()},
        {"XDG_CONFIG_HOME", (root / "config").string()},
        {"XDG_RUNTIME_DIR", (root / "runtime").string()},
        {"TMPDIR", (root / "tmp").string()},
        {"QT_QPA_PLATFORM", "xcb"},
        {"XSCREENSAVER_WINDOW", ""},
        // No session bus: Qt's accessibility bridge would otherwise wait for
        // one to be found or started while the first window is shown.
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (root / "no-bus").string()},
        {"LSAN_OPTIONS", "suppressions=" SCENESAVER_SOURCE_DIR "/tests/platform/lsan.supp"},
    };
    // This process reads and writes the same settings as the saver.
    setenv("XDG_CONFIG_HOME", environment["XDG_CONFIG_HOME"].c_str(), 1);
}

void SaverEndToEnd::TearDown() {
    // The error_code overload keeps a failed removal from throwing out of teardown.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

std::string SaverEndToEnd::MakeSaver(const std::string& name, Signature signature,
                                     const std::string& manifest) {
    // scenepack writes the bare block; appending it to a copy of the player
    // is what its full build does, without re-reading the large sanitizer
    // build of the player in every test.
    const fs::path source = fs::path(SCENESAVER_SOURCE_DIR "/tests/e2e") / manifest;
    const fs::path block = root / (source.filename().string() + ".block");
    // The block is cached in the test's own root under the manifest's file name, so several savers
    // from one manifest in a test run scenepack only once.
    if (!fs::exists(block)) {
        int status = -1;
        RunTool({SCENESAVER_BIN_DIR "/scenepack", "build", source.string(), "-o", block.string(),
                 "--raw"},
                environment, &status);
        EXPECT_EQ(status, 0) << "scenepack failed";
    }
    std::stringstream bytes;
    bytes << std::ifstream(block, std::ios::binary).rdbuf();
    std::string text = bytes.str();
    // Changes the last of the fifteen letters of the first "SceneSaverBlock" (offset 14) to 'K',
    // so that name no longer matches.
    if (signature == Signature::Broken) {
        const size_t at = text.find("SceneSaverBlock");
        EXPECT_NE(at, std::string::npos);
        text[at + 14] = 'K';
    }
    const fs::path path = root / name;
    fs::copy_file(SCENESAVER_BIN_DIR "/SceneSaver", path);
    // The block goes after the player's own bytes, at the end of the copy.
    std::ofstream(path, std::ios::app | std::ios::binary) << text;
    // Owner-only permissions include execute, so the copy can be started directly.
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
}

void SaverEndToEnd::StoreCalibration() {
    CRegKey key("Software\\Quorvatronics\\Screen Saver");
    ASSERT_TRUE(key.SetString("SysInfo", MachineDescription(GetSystemInfo())));
    ASSERT_TRUE(key.SetDWORD("Times", 1000));
}

std::string SaverEndToEnd::Tool(const std::vector<std::string>& arguments, int* status) {
    return RunTool(arguments, environment, status);
}

std::string SaverEndToEnd::WaitForWindow(pid_t pid) {
    // search --sync waits until a matching window exists; timeout caps that wait at 20 s, after
    // which the output is empty and so is id.
    std::istringstream ids(Tool({"timeout", "20", "xdotool", "search", "--sync", "--onlyvisible",
                                 "--pid", std::to_string(pid)}));
    std::string id;
    ids >> id;
    return id;
}

std::vector<std::string> SaverEndToEnd::VisibleWindows(pid_t pid) {
    std::istringstream ids(
        Tool({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)}));
    std::vector<std::string> found;
    for (std::string id; ids >> id;) {
        found.push_back(id);
    }
    return found;
}

std::string SaverEndToEnd::WindowInfo(const std::string& id) {
    return Tool({"xwininfo", "-id", id});
}

std::optional<int> SaverEndToEnd::MoveMouseUntilExit(Process& process) {
    // Forty tries of up to 500 ms each make the 20 s limit; alternating between (20,20) and
    // (300,200) guarantees every move changes the position.
    for (int i = 0; i < 40; ++i) {
        Tool({"xdotool", "mousemove", i % 2 == 0 ? "20" : "300", i % 2 == 0 ? "20" : "200"});
        if (const auto status = process.WaitForExit(500ms)) {
            return status;
        }
    }
    return std::nullopt;
}

bool SaverEndToEnd::ScreenTurnsBlack() {
    for (int i = 0; i < 100; ++i) {
        // In gray, %[max] is the brightest pixel's value, so exactly "0" means the whole screen is
        // black; 100 polls of 100 ms give about 10 s.
        if (Tool({"import", "-window", "root", "-colorspace", "gray", "-format", "%[max]",
                  "info:"}) == "0") {
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

std::vector<std::string> SaverEndToEnd::PrivateTempFolders() {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(root / "tmp")) {
        if (entry.path().filename().string().starts_with("scenesaver-")) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

std::unique_ptr<Process> SaverEndToEnd::WatchMaps() {
    const fs::path log = root / "maps.log";
    auto watcher = std::make_unique<Process>(
        std::vector<std::string>{"xev", "-root", "-event", "substructure"}, environment,
        log.string());
    // xev is listening once it reports a window that we create unmapped.
    XClient client(server.Display());
    // Each pass creates and destroys an unmapped 1 by 1 window; a CreateNotify in the log proves
    // xev is listening. After 100 passes the watcher is returned even if it never appeared.
    for (int i = 0; i < 100; ++i) {
        client.DestroyWindow(client.CreateWindow(1, 1, false));
        std::ifstream text(log);
        std::stringstream content;
        content << text.rdbuf();
        if (content.str().find("CreateNotify") != std::string::npos) {
            break;
        }
        std::this_thread::sleep_for(50ms);
    }
    return watcher;
}

bool SaverEndToEnd::AnyWindowMapped() {
    std::ifstream log(root / "maps.log");
    std::stringstream text;
    text << log.rdbuf();
    // The probe windows are never mapped, so any MapNotify comes from some other window.
    return text.str().find("MapNotify") != std::string::npos;
}

void SaverEndToEnd::SetPasswordWithChangeMode(const std::string& saver,
                                              const std::string& password) {
    Process process({saver, "/a", "0"}, environment);
    const std::string dialog = WaitForWindow(process.Pid());
    ASSERT_FALSE(dialog.empty());
    EXPECT_NE(Tool({"xdotool", "getwindowname", dialog}).find("New password"), std::string::npos);
    Tool({"xdotool", "windowfocus", "--sync", dialog});
    Tool({"xdotool", "type", "--delay", "50", password});
    Tool({"xdotool", "key", "Tab"});
    Tool({"xdotool", "type", "--delay", "50", password});
    Tool({"xdotool", "key", "Return"});
    // The confirmation box, then the end of the program.
    for (int i = 0; i < 100 && !process.WaitForExit(100ms); ++i) {
        // Return is pressed every 100 ms, at most 100 times, to dismiss the confirmation box
        // whenever it holds the keyboard, until the process ends.
        Tool({"xdotool", "key", "Return"});
    }
    EXPECT_EQ(process.WaitForExit(20s), 0);
}

bool SaverEndToEnd::SetMonitors(const std::vector<std::string>& monitors) {
    for (const std::string& monitor : monitors) {
        std::istringstream words(monitor);
        std::string name;
        std::string geometry;
        words >> name >> geometry;
        int status = -1;
        // "none" leaves the monitor bound to no output; monitors already set before a refusal stay
        // in place.
        Tool({"xrandr", "--setmonitor", name, geometry, "none"}, &status);
        if (status != 0) {
            return false;
        }
    }
    return true;
}
