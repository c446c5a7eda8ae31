/*
 * Starts, waits for and inspects child processes for the bench tools, and prepares the environment
 * those children inherit. Spawn is the one call into posix_spawnp. SpawnQuiet and StartXvfb first
 * build file actions for it: redirections to /dev/null, and for Xvfb a pipe on descriptor 3.
 * RunQuiet pairs SpawnQuiet with Wait. PeakMemory and ProcessorSeconds read a child's figures from
 * /proc, so they belong before the child is reaped. IsolateSavers changes this process's own
 * environment, so it must run before any spawn whose child should see it.
 */
#include "BenchProcess.h"

#include "platform/Registry.h"
#include "platform/SystemInfo.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

pid_t Spawn(const std::vector<std::string>& arguments, const posix_spawn_file_actions_t* actions) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // posix_spawnp takes non-const pointers but does not write through them, so the const_cast
        // only meets its signature; the strings live in arguments for the whole call.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    // With no slash in argv[0], the program is looked up on PATH, so "Xvfb" is found by name; the
    // child gets this process's current environ, including anything IsolateSavers set.
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    return pid;
}

pid_t SpawnQuiet(const std::vector<std::string>& arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, descriptors 1 and 2 are reopened on /dev/null before the program runs;
    // standard input stays shared with this process.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const pid_t pid = Spawn(arguments, &actions);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    // A signal arriving in this process can interrupt waitpid with EINTR; retrying makes sure the
    // child is still reaped.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Same convention as a shell's exit status: a child ended by SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunQuiet(const std::vector<std::string>& arguments) {
    const pid_t pid = SpawnQuiet(arguments);
    // -1 can only mean a failed start, because Wait gives 0 to 255 or 128 plus a signal number.
    return pid < 0 ? -1 : Wait(pid);
}

std::string StartXvfb(pid_t& pid, const std::string& screen, const std::string& display) {
    int fds[2];
    if (pipe(fds) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child drops the read end, so only this process reads what Xvfb writes.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The write end becomes descriptor 3 in the child, the number that "-displayfd 3" below names.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> arguments{"Xvfb"};
    // Given a name such as ":99", Xvfb takes that display; without one it picks a free number and
    // reports it through -displayfd.
    if (!display.empty()) {
        arguments.push_back(display);
    }
    for (const char* option : {"-displayfd", "3", "-screen", "0"}) {
        arguments.emplace_back(option);
    }
    // -noreset keeps the server alive when its last client disconnects, between saver runs;
    // -nolisten tcp keeps it to local connections.
    arguments.insert(arguments.end(), {screen, "-noreset", "-nolisten", "tcp"});
    pid = Spawn(arguments, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // Closing this copy of the write end lets read see end of file if Xvfb exits without writing,
    // instead of waiting on a writer held by this process.
    close(fds[1]);
    std::string number;
    pollfd waiter{fds[0], POLLIN, 0};
    constexpr int STARTUP_MS = 20000;
    // One byte at a time up to the newline, each poll waiting up to 20 s: Xvfb writing "99\n"
    // gives ":99". A failed spawn, a timeout or end of file stops reading.
    while (pid > 0 && poll(&waiter, 1, STARTUP_MS) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number.push_back(c);
    }
    close(fds[0]);
    return number.empty() ? std::string{} : ":" + number;
}

std::uint64_t PeakMemory(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // The prefix test matches a line like "VmHWM:    5120 kB". strtoull skips the spaces and
        // stops at " kB", and times 1024 gives bytes, here 5242880. Without the file or the line
        // the result is 0.
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;
        }
    }
    return 0;
}

double ProcessorSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold spaces: count fields after its end.
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos) {
        return 0;
    }
    // end + 2 steps over ")" and the space after it, so the first field read is the state.
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    // After the name: state is field 3, utime 14 and stime 15.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) {
            user = std::strtoull(field.c_str(), nullptr, 10);
        } else if (index == 15) {
            system = std::strtoull(field.c_str(), nullptr, 10);
        }
    }
    // utime and stime are in clock ticks; for example, 250 ticks at 100 ticks a second gives 2.5
    // s.
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void IsolateSavers(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    for (const char* sub : {"config", "state", "runtime", "tmp"}) {
        fs::create_directories(folder / sub);
    }
    // Owner-only access (0700), which the XDG base directory rules require of XDG_RUNTIME_DIR.
    fs::permissions(folder / "runtime", fs::perms::owner_all);
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
    setenv("TMPDIR", (folder / "tmp").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // A socket path in the folder that this code never creates, so a saver's D-Bus connection
    // fails instead of reaching the user's session bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (folder / "no-bus").string()).c_str(), 1);
    unsetenv("XSCREENSAVER_WINDOW");
}

void StoreCalibration() {
    // A fixed count stored ahead of time, so every bench run starts from the same calibration
    // instead of a freshly measured one.
    constexpr std::uint32_t CALIBRATED_COUNT = 1000000;
    CRegKey calibration("Software\\Quorvatronics\\Screen Saver");
    calibration.SetString("SysInfo", MachineDescription(GetSystemInfo()));
    calibration.SetDWORD("Times", CALIBRATED_COUNT);
}
