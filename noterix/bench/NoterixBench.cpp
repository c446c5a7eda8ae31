// noterix-bench: Noterix beside xpad, the sticky-notes program Debian ships,
// on the same private desktop (Xvfb, openbox, trayer) in the same run:
// the time from start to the icon in the tray and to the first note on the
// screen, the memory held with 10 notes open and with one note of 50 MB, the
// wake-ups while idle with the notes folder watched, and the time to show the
// notes list with 10 000 notes. Each program gets a home of
// its own for every start, so neither sees a real note.
//
//   noterix-bench [--runs N] [--idle-seconds S]     (3 runs, 60 s by default)
//
// Without xpad on the path it says so and prints our figures alone.

#include "notes/NoteStore.h"
#include "notes/Resources.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kOpenNotes = 10;
constexpr int kListNotes = 10000;
constexpr std::size_t kLargeNoteBytes = std::size_t{50} << 20;
constexpr auto kPoll = std::chrono::milliseconds(2);
// Notes are at least this large; anything smaller on the screen is not one.
constexpr int kNoteMinWidth = 100;
constexpr int kNoteMinHeight = 40;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Polls until the condition holds or the deadline passes.
bool PollUntil(std::chrono::seconds limit, const std::function<bool()>& condition) {
    const auto deadline = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

// The private X server, seen the way a person sees it: what is in the tray,
// which windows are on the screen.
class Screen {
public:
    bool Open() {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_) != 0) {
            return false;
        }
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        root_ = xcb_setup_roots_iterator(setup).data->root;
        clientMask_ = ~setup->resource_id_mask;
        clientList_ = Atom("_NET_CLIENT_LIST");
        windowPid_ = Atom("_NET_WM_PID");
        return true;
    }
    ~Screen() {
        if (connection_ != nullptr) {
            xcb_disconnect(connection_);
        }
    }

    // Windows made by one program share the client part of their ids.
    std::uint32_t Client(xcb_window_t window) const { return window & clientMask_; }

    // The first window on the screen inside the tray that another program
    // made: an embedded icon.
    xcb_window_t FindIcon(xcb_window_t tray) const {
        std::vector<xcb_window_t> level{tray};
        while (!level.empty()) {
            std::vector<xcb_window_t> next;
            for (const xcb_window_t child : ChildrenOf(level)) {
                if (Client(child) != Client(tray) && Viewable({child}).size() == 1) {
                    return child;
                }
                next.push_back(child);
            }
            level = std::move(next);
        }
        return XCB_WINDOW_NONE;
    }

    // The windows the window manager looks after for this process that are
    // on the screen and large enough to be a note.
    std::vector<xcb_window_t> NoteWindows(pid_t pid) const {
        std::vector<xcb_window_t> managed = Windows(root_, clientList_);
        std::vector<xcb_get_property_cookie_t> pids;
        for (const xcb_window_t window : managed) {
            pids.push_back(
                xcb_get_property(connection_, 0, window, windowPid_, XCB_ATOM_CARDINAL, 0, 1));
        }
        std::vector<xcb_window_t> ours;
        for (std::size_t i = 0; i < managed.size(); ++i) {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, pids[i], nullptr);
            if (reply != nullptr && xcb_get_property_value_length(reply) == 4 &&
                *static_cast<std::uint32_t*>(xcb_get_property_value(reply)) ==
                    static_cast<std::uint32_t>(pid)) {
                ours.push_back(managed[i]);
            }
            std::free(reply);
        }
        std::vector<xcb_window_t> notes;
        for (const xcb_window_t window : Viewable(ours)) {
            const auto [x, y, width, height] = Geometry(window);
            if (width >= kNoteMinWidth && height >= kNoteMinHeight) {
                notes.push_back(window);
            }
        }
        return notes;
    }

    // Top-level windows of one client on the screen (menus among them).
    std::set<xcb_window_t> TopLevelsOf(std::uint32_t client) const {
        std::vector<xcb_window_t> candidates;
        for (const xcb_window_t child : ChildrenOf({root_})) {
            if (Client(child) == client) {
                candidates.push_back(child);
            }
        }
        const std::vector<xcb_window_t> shown = Viewable(candidates);
        return {shown.begin(), shown.end()};
    }

    // Root coordinates of the window's centre.
    std::pair<int, int> Centre(xcb_window_t window) const {
        const auto [x, y, width, height] = Geometry(window);
        xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
        std::pair<int, int> centre{width / 2, height / 2};
        if (at != nullptr) {
            centre.first += at->dst_x;
            centre.second += at->dst_y;
        }
        std::free(at);
        return centre;
    }

private:
    xcb_atom_t Atom(const char* name) const {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    std::vector<xcb_window_t> Windows(xcb_window_t window, xcb_atom_t property) const {
        std::vector<xcb_window_t> windows;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, property, XCB_ATOM_WINDOW, 0, 1u << 16),
            nullptr);
        if (reply != nullptr && reply->format == 32) {
            const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
            windows.assign(ids, ids + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return windows;
    }

    // Every child of the given windows, the requests sent together.
    std::vector<xcb_window_t> ChildrenOf(const std::vector<xcb_window_t>& parents) const {
        std::vector<xcb_query_tree_cookie_t> cookies;
        for (const xcb_window_t parent : parents) {
            cookies.push_back(xcb_query_tree(connection_, parent));
        }
        std::vector<xcb_window_t> children;
        for (const xcb_query_tree_cookie_t cookie : cookies) {
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection_, cookie, nullptr);
            if (tree != nullptr) {
                const xcb_window_t* ids = xcb_query_tree_children(tree);
                children.insert(children.end(), ids, ids + xcb_query_tree_children_length(tree));
            }
            std::free(tree);
        }
        return children;
    }

    std::vector<xcb_window_t> Viewable(const std::vector<xcb_window_t>& windows) const {
        std::vector<xcb_get_window_attributes_cookie_t> cookies;
        for (const xcb_window_t window : windows) {
            cookies.push_back(xcb_get_window_attributes(connection_, window));
        }
        std::vector<xcb_window_t> shown;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            xcb_get_window_attributes_reply_t* attributes =
                xcb_get_window_attributes_reply(connection_, cookies[i], nullptr);
            if (attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
                shown.push_back(windows[i]);
            }
            std::free(attributes);
        }
        return shown;
    }

    std::array<int, 4> Geometry(xcb_window_t window) const {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        std::array<int, 4> result{0, 0, 0, 0};
        if (geometry != nullptr) {
            result = {geometry->x, geometry->y, geometry->width, geometry->height};
        }
        std::free(geometry);
        return result;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    std::uint32_t clientMask_ = 0;
    xcb_atom_t clientList_ = XCB_ATOM_NONE;
    xcb_atom_t windowPid_ = XCB_ATOM_NONE;
};

// Starts a program with the given environment (nullptr: ours) and its output
// in a file (nullptr: thrown away).
pid_t Spawn(const std::vector<std::string>& arguments, char** environment, const char* output) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const char* sink = output != nullptr ? output : "/dev/null";
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, sink, O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(),
                     environment != nullptr ? environment : environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void RunQuietly(const std::vector<std::string>& arguments) {
    const pid_t pid = Spawn(arguments, nullptr, nullptr);
    if (pid > 0) {
        ::waitpid(pid, nullptr, 0);
    }
}

bool OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const fs::path candidate = fs::path(rest.substr(0, colon)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        rest = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
    }
    return false;
}

// One number from a "Name:   value" line of a /proc status file.
long StatusField(const fs::path& file, std::string_view name) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':') {
            return std::strtol(line.c_str() + name.size() + 1, nullptr, 10);
        }
    }
    return 0;
}

// Each time a thread sleeps and is woken again is one context switch, so the
// switches of all its threads count the wake-ups of a process. By thread, so
// that a thread ending in between takes its count along and no other.
std::map<std::string, long> ContextSwitches(pid_t pid) {
    std::map<std::string, long> threads;
    std::error_code error;
    for (const auto& task :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        threads[task.path().filename()] =
            StatusField(task.path() / "status", "voluntary_ctxt_switches") +
            StatusField(task.path() / "status", "nonvoluntary_ctxt_switches");
    }
    return threads;
}

// A sticky-notes program as the bench drives it.
struct Peer {
    std::string name;
    std::vector<std::string> command;
    // The mouse button on the icon that shows the list of the notes.
    int listButton;
    // Writes `count` notes into a fresh home, on the screen or hidden.
    std::function<void(const fs::path& home, int count, bool visible)> writeNotes;
    // Writes one note of this text, on the screen, into a fresh home.
    std::function<void(const fs::path& home, const std::string& text)> writeLargeNote;
    // Where in the home it keeps its notes.
    fs::path notesFolder;
    // Writes `count` notes on the screen, each with a reminder to come;
    // none for a program without reminders.
    std::function<void(const fs::path& home, int count)> writeRemindedNotes = nullptr;
};

// Text as a person writes it, line after line, with the given line end.
std::string LargeText(std::size_t bytes, const char* lineEnd) {
    std::string text;
    text.reserve(bytes + 128);
    char line[128];
    for (int number = 0; text.size() < bytes; ++number) {
        std::snprintf(line, sizeof line,
                      "The quick brown fox jumps over the lazy dog, said the note, line %07d.%s",
                      number, lineEnd);
        text += line;
    }
    return text;
}

// Notes cascade down the screen, twenty to a stack.
void NotePlace(int index, int& x, int& y) {
    x = 40 + (index % 20) * 30;
    y = 40 + (index % 20) * 25;
}

// Reminders that come after the measuring is over, once, daily and weekly.
constexpr std::int32_t kFirstReminderSeconds = 2 * 60 * 60;

void WriteNoterixStore(const fs::path& home, int count, bool visible, bool reminders) {
    fs::create_directories(home / "Documents");
    fs::create_directories(home / ".config/Tallowbrook");
    // Not the first run: no note of our own making.
    std::ofstream(home / ".config/Tallowbrook/Noterix.conf") << "[System]\nFirstRun=dword:0\n";
    NoteStore store;
    for (int i = 0; i < count; ++i) {
        auto* note = new Note;
        const std::string text = "Note " + std::to_string(i + 1) + "\r\nbuy milk, call Anna";
        note->SetText(plat::String(text.c_str()));
        int x = 0, y = 0;
        NotePlace(i, x, y);
        note->SetPosition(x, y);
        note->SetSize(200, 150);
        note->SetVisible(visible);
        if (reminders) {
            constexpr ReminderRepeat repeats[] = {ReminderRepeat::Once, ReminderRepeat::Daily,
                                                  ReminderRepeat::Weekly};
            note->SetReminder(
                Reminder(plat::Time(plat::Time::Now().Seconds() + kFirstReminderSeconds + 60 * i),
                         repeats[i % std::size(repeats)]));
        }
        store.Add(note);
    }
    const fs::path file = home / "Documents/Noterix.notes";
    if (!store.SaveToFile(plat::FileSpec{plat::String(file.c_str())}, false)) {
        std::fprintf(stderr, "noterix-bench: could not write %s\n", file.c_str());
        std::exit(1);
    }
}

void WriteNoterixNotes(const fs::path& home, int count, bool visible) {
    WriteNoterixStore(home, count, visible, false);
}

void WriteNoterixRemindedNotes(const fs::path& home, int count) {
    WriteNoterixStore(home, count, true, true);
}

void WriteNoterixLargeNote(const fs::path& home, const std::string& text) {
    WriteNoterixNotes(home, 0, true);
    NoteStore store;
    auto* note = new Note;
    note->SetText(plat::String(text.c_str()));
    note->SetPosition(100, 100);
    note->SetSize(400, 300);
    note->SetVisible(true);
    store.Add(note);
    const fs::path file = home / "Documents/Noterix.notes";
    if (!store.SaveToFile(plat::FileSpec{plat::String(file.c_str())}, false)) {
        std::fprintf(stderr, "noterix-bench: could not write %s\n", file.c_str());
        std::exit(1);
    }
}

// xpad keeps each pad as an "info-" file of settings naming a "content-"
// file with the text, in ~/.config/xpad beside its "default-style".
void WriteXpadNotes(const fs::path& home, int count, bool visible) {
    const fs::path folder = home / ".config/xpad";
    fs::create_directories(folder);
    std::ofstream(folder / "default-style") << "tray_enabled 1\nconfirm_destroy 1\n";
    for (int i = 0; i < count; ++i) {
        const std::string id = std::to_string(100000 + i);
        std::ofstream(folder / ("content-" + id))
            << "Note " << (i + 1) << "\nbuy milk, call Anna\n";
        int x = 0, y = 0;
        NotePlace(i, x, y);
        std::ofstream(folder / ("info-" + id))
            << "width 200\nheight 150\nx " << x << "\ny " << y
            << "\nfollow_font 1\nfollow_color 1\nsticky 0\nhidden " << (visible ? 0 : 1)
            << "\ncontent content-" << id << "\n";
    }
}

void WriteXpadLargeNote(const fs::path& home, const std::string& text) {
    WriteXpadNotes(home, 1, true);
    std::ofstream(home / ".config/xpad/content-100000") << text;
}

// One start of one program in a home of its own.
class Session {
public:
    Session(const Peer& peer, const Screen& screen, xcb_window_t tray, const fs::path& work)
        : peer_(peer), screen_(screen), tray_(tray), home_(work / "home") {}
    ~Session() { Stop(); }

    // Starts the program on `count` notes; true once its icon is in the tray
    // and, for notes on the screen, all of them are.
    bool Start(int count, bool visible, bool quietAutosave = false,
               const std::string* largeNote = nullptr, bool reminders = false) {
        fs::remove_all(home_);
        if (largeNote != nullptr) {
            peer_.writeLargeNote(home_, *largeNote);
        } else if (reminders) {
            peer_.writeRemindedNotes(home_, count);
        } else {
            peer_.writeNotes(home_, count, visible);
        }
        const fs::path runtime = home_ / ".runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        std::vector<std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view variable = *entry;
            if (!variable.starts_with("HOME=") && !variable.starts_with("XDG_") &&
                !variable.starts_with("NOTERIX_") && !variable.starts_with("DBUS_")) {
                variables.emplace_back(variable);
            }
        }
        for (const auto& [name, where] : {std::pair{"HOME=", ""},
                                          {"XDG_CONFIG_HOME=", ".config"},
                                          {"XDG_DATA_HOME=", ".local/share"},
                                          {"XDG_CACHE_HOME=", ".cache"},
                                          {"XDG_STATE_HOME=", ".local/state"}}) {
            variables.push_back(name + (home_ / where).string());
        }
        variables.push_back("XDG_RUNTIME_DIR=" + runtime.string());
        if (quietAutosave) {
            // An hour: the autosave stays out of the idle figure.
            variables.emplace_back("NOTERIX_AUTOSAVE_MS=3600000");
        }
        std::vector<char*> environment;
        for (std::string& variable : variables) {
            environment.push_back(variable.data());
        }
        environment.push_back(nullptr);

        log_ = home_.parent_path() / (peer_.name + ".log");
        started_ = Clock::now();
        pid_ = Spawn(peer_.command, environment.data(), log_.c_str());
        if (pid_ <= 0) {
            return Failed("could not be started");
        }
        const int wanted = visible ? count : 0;
        const bool longWait = count > 100 || largeNote != nullptr;
        const bool ready = PollUntil(std::chrono::seconds(longWait ? 600 : 60), [&] {
            if (!Running()) {
                return true;
            }
            if (icon_ == XCB_WINDOW_NONE && (icon_ = screen_.FindIcon(tray_)) != XCB_WINDOW_NONE) {
                toIcon_ = MillisecondsSince(started_);
            }
            if (wanted > 0 && notesShown_ < wanted) {
                const int shown = static_cast<int>(screen_.NoteWindows(pid_).size());
                if (shown > 0 && notesShown_ == 0) {
                    toFirstNote_ = MillisecondsSince(started_);
                }
                notesShown_ = std::max(notesShown_, shown);
            }
            return icon_ != XCB_WINDOW_NONE && notesShown_ >= wanted;
        });
        if (!Running()) {
            return Failed("ended by itself");
        }
        if (!ready) {
            return Failed(icon_ == XCB_WINDOW_NONE ? "showed no icon in the tray"
                                                   : "did not show all its notes");
        }
        return true;
    }

    double ToIcon() const { return toIcon_; }
    double ToFirstNote() const { return toFirstNote_; }

    // All resident pages, or only the process's own (not the shared
    // libraries' and files' pages).
    long ResidentKilobytes(bool ownOnly = false) const {
        return StatusField("/proc/" + std::to_string(pid_) + "/status",
                           ownOnly ? "RssAnon" : "VmRSS");
    }
    // The most it ever held.
    long PeakKilobytes() const {
        return StatusField("/proc/" + std::to_string(pid_) + "/status", "VmHWM");
    }

    double WakeUpsPerMinute(int seconds) const {
        const std::map<std::string, long> before = ContextSwitches(pid_);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        long woken = 0;
        for (const auto& [thread, count] : ContextSwitches(pid_)) {
            const auto then = before.find(thread);
            woken += count - (then != before.end() ? then->second : 0);
        }
        return static_cast<double>(woken) * 60.0 / seconds;
    }

    // Wake-ups for each file a sync tool puts into the notes folder beside
    // the notes (a temporary renamed into place, once a second): what
    // watching the folder costs while other files there change.
    double WakeUpsPerFolderChange(int changes) const {
        const fs::path folder = home_ / peer_.notesFolder;
        std::error_code error;
        const std::map<std::string, long> before = ContextSwitches(pid_);
        for (int change = 0; change < changes; ++change) {
            std::ofstream(folder / ".elsewhere.tmp") << "change " << change << "\n";
            fs::rename(folder / ".elsewhere.tmp", folder / "elsewhere.txt", error);
            if (error) {
                std::fprintf(stderr, "noterix-bench: %s\n", error.message().c_str());
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        long woken = 0;
        for (const auto& [thread, count] : ContextSwitches(pid_)) {
            const auto then = before.find(thread);
            woken += count - (then != before.end() ? then->second : 0);
        }
        return static_cast<double>(woken) / changes;
    }

    // From the click on the icon to the list of the notes on the screen; the
    // list is closed again with Escape. Negative when no list came.
    double ListTime() {
        const auto [x, y] = screen_.Centre(icon_);
        const std::uint32_t client = screen_.Client(icon_);
        const std::set<xcb_window_t> before = screen_.TopLevelsOf(client);
        std::set<xcb_window_t> menus;
        const auto clicked = Clock::now();
        const pid_t click = Spawn({"xdotool", "mousemove", std::to_string(x), std::to_string(y),
                                   "click", std::to_string(peer_.listButton)},
                                  nullptr, nullptr);
        const bool shown = PollUntil(std::chrono::seconds(60), [&] {
            for (const xcb_window_t window : screen_.TopLevelsOf(client)) {
                if (!before.contains(window)) {
                    menus.insert(window);
                }
            }
            return !menus.empty();
        });
        const double time = MillisecondsSince(clicked);
        ::waitpid(click, nullptr, 0);
        if (!shown) {
            std::fprintf(stderr, "noterix-bench: %s showed no list within 60 s\n",
                         peer_.name.c_str());
        }
        RunQuietly({"xdotool", "key", "Escape"});
        PollUntil(std::chrono::seconds(30), [&] {
            const std::set<xcb_window_t> now = screen_.TopLevelsOf(client);
            return std::none_of(menus.begin(), menus.end(),
                                [&](xcb_window_t menu) { return now.contains(menu); });
        });
        // The next click must not count as the second half of a double click.
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        return shown ? time : -1;
    }

    // Ends the program as a desktop session does, and waits until its icon
    // has left the tray, so the next start finds the tray as this one did.
    void Stop() {
        if (pid_ <= 0) {
            return;
        }
        ::kill(pid_, SIGTERM);
        if (!PollUntil(std::chrono::seconds(30), [&] { return !Running(); })) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        PollUntil(std::chrono::seconds(10),
                  [&] { return screen_.FindIcon(tray_) == XCB_WINDOW_NONE; });
    }

private:
    bool Running() {
        if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
        }
        return pid_ > 0;
    }

    bool Failed(const char* what) {
        std::fprintf(stderr, "noterix-bench: %s %s (its output: %s)\n", peer_.name.c_str(), what,
                     log_.c_str());
        return false;
    }

    const Peer& peer_;
    const Screen& screen_;
    xcb_window_t tray_;
    fs::path home_;
    fs::path log_;
    pid_t pid_ = -1;
    Clock::time_point started_;
    xcb_window_t icon_ = XCB_WINDOW_NONE;
    int notesShown_ = 0;
    double toIcon_ = -1;
    double toFirstNote_ = -1;
};

// A program's figures; negative where it could not be measured.
struct Figures {
    double toIcon = -1, toFirstNote = -1, residentMiB = -1, ownMiB = -1;
    double idleQuiet = -1, idleWithAutosave = -1, perFolderChange = -1, idleWithReminders = -1;
    double largeNoteMiB = -1;
    double listOfTen = -1, firstListOfMany = -1, listOfMany = -1, manyToIcon = -1;
};

// The least of the figures seen so far: on a shared machine the slower runs
// measure the neighbours.
void KeepLeast(double& kept, double value) {
    if (value >= 0 && (kept < 0 || value < kept)) {
        kept = value;
    }
}

// Idle is a while after the last input: the toolkits stop the caret's
// blinking 10 s after it.
constexpr auto kIdleAfter = std::chrono::seconds(15);
constexpr auto kListAfter = std::chrono::seconds(5);

Figures Measure(const Peer& peer, const Screen& screen, xcb_window_t tray, const fs::path& work,
                int runs, int idleSeconds) {
    std::printf("measuring %s...\n", peer.name.c_str());
    std::fflush(stdout);
    Figures figures;
    std::vector<double> memory, own;
    for (int run = 0; run < runs; ++run) {
        // The first start measures idle without the autosave, the second with it.
        const bool quiet = run == 0;
        Session session(peer, screen, tray, work);
        if (!session.Start(kOpenNotes, true, quiet)) {
            continue;
        }
        const auto shown = Clock::now();
        KeepLeast(figures.toIcon, session.ToIcon());
        KeepLeast(figures.toFirstNote, session.ToFirstNote());
        // Let start-up finish (fonts, caches, the first paint of every note).
        std::this_thread::sleep_for(std::chrono::seconds(3));
        memory.push_back(static_cast<double>(session.ResidentKilobytes()) / 1024.0);
        own.push_back(static_cast<double>(session.ResidentKilobytes(true)) / 1024.0);
        if (run < 2) {
            std::this_thread::sleep_until(shown + kIdleAfter);
            (quiet ? figures.idleQuiet : figures.idleWithAutosave) =
                session.WakeUpsPerMinute(idleSeconds);
            if (quiet) {
                constexpr int folderChanges = 20;
                figures.perFolderChange = session.WakeUpsPerFolderChange(folderChanges);
            }
        }
        KeepLeast(figures.listOfTen, session.ListTime());
    }
    if (!memory.empty()) {
        // Memory is not slowed by the neighbours as time is: the middle run.
        std::sort(memory.begin(), memory.end());
        std::sort(own.begin(), own.end());
        figures.residentMiB = memory[memory.size() / 2];
        figures.ownMiB = own[own.size() / 2];
    }
    // Every note with a reminder to come: the timer armed for the first of
    // them must not wake the program meanwhile.
    if (peer.writeRemindedNotes) {
        Session session(peer, screen, tray, work);
        if (session.Start(kOpenNotes, true, true, nullptr, true)) {
            std::this_thread::sleep_until(Clock::now() + kIdleAfter);
            figures.idleWithReminders = session.WakeUpsPerMinute(idleSeconds);
        }
    }
    // A note of 50 MB on the screen: the most memory held, less what the
    // same program holds at most with one small note.
    {
        const std::string text = LargeText(kLargeNoteBytes, peer.name == "xpad" ? "\n" : "\r\n");
        double idle = -1;
        {
            Session small(peer, screen, tray, work);
            if (small.Start(1, true, true)) {
                std::this_thread::sleep_for(std::chrono::seconds(5));
                idle = static_cast<double>(small.PeakKilobytes()) / 1024.0;
            }
        }
        Session large(peer, screen, tray, work);
        if (idle >= 0 && large.Start(1, true, true, &text)) {
            std::this_thread::sleep_for(std::chrono::seconds(5));
            figures.largeNoteMiB = static_cast<double>(large.PeakKilobytes()) / 1024.0 - idle;
        }
    }
    Session session(peer, screen, tray, work);
    if (session.Start(kListNotes, false)) {
        figures.manyToIcon = session.ToIcon();
        // A person opens the list a while after the start, not at once.
        std::this_thread::sleep_for(kListAfter);
        figures.firstListOfMany = session.ListTime();
        figures.listOfMany = figures.firstListOfMany;
        for (int run = 1; run < runs && figures.listOfMany >= 0; ++run) {
            KeepLeast(figures.listOfMany, session.ListTime());
        }
    }
    return figures;
}

std::string Shown(double value, const char* format = "%.1f") {
    if (value < 0) {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

struct Row {
    const char* what;
    double ours, theirs;
    std::string goal;
    std::optional<bool> met;
};

int Usage(FILE* to, int status) {
    std::fprintf(to, "usage: noterix-bench [--runs N] [--idle-seconds S] [--no-peer]\n"
                     "Noterix beside xpad on a private desktop (Xvfb, openbox, trayer);\n"
                     "--no-peer measures Noterix alone.\n");
    return status;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 3;
    int idleSeconds = 60;
    bool withPeer = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            return Usage(stdout, 0);
        }
        if (argument == "--version") {
            std::printf("noterix-bench %s\n", NOTERIX_VERSION);
            return 0;
        }
        if (argument == "--no-peer") {
            withPeer = false;
            continue;
        }
        if ((argument == "--runs" || argument == "--idle-seconds") && i + 1 < argc) {
            const int value = std::atoi(argv[++i]);
            if (value <= 0) {
                return Usage(stderr, 2);
            }
            (argument == "--runs" ? runs : idleSeconds) = value;
            continue;
        }
        return Usage(stderr, 2);
    }

    // The desktop is our own: first start one, and come back inside it.
    const char* trayVariable = std::getenv("NOTERIX_TRAY_WINDOW");
    if (trayVariable == nullptr) {
        std::vector<char*> again{
            const_cast<char*>("bash"),
            const_cast<char*>(NOTERIX_BENCH_SOURCE_DIR "/on_private_desktop.sh")};
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        again.push_back(const_cast<char*>(self.c_str()));
        for (int i = 1; i < argc; ++i) {
            again.push_back(argv[i]);
        }
        again.push_back(nullptr);
        ::execvp("bash", again.data());
        std::perror("noterix-bench: bash");
        return 1;
    }
    const auto tray = static_cast<xcb_window_t>(std::strtoul(trayVariable, nullptr, 0));
    Screen screen;
    if (!screen.Open() || tray == XCB_WINDOW_NONE) {
        std::fprintf(stderr, "noterix-bench: no X server or no tray\n");
        return 1;
    }
    InstallNoterixResources();
    std::string pattern = "/tmp/noterix-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("noterix-bench: mkdtemp");
        return 1;
    }
    const fs::path work = pattern;

    const Peer noterix{
        "Noterix",   {NOTERIX_BIN_DIR "/Noterix"}, 1, WriteNoterixNotes, WriteNoterixLargeNote,
        "Documents", WriteNoterixRemindedNotes};
    const Peer xpad{"xpad", {"xpad"}, 3, WriteXpadNotes, WriteXpadLargeNote, ".config/xpad"};
    const bool withXpad = withPeer && OnPath("xpad");
    std::printf("noterix-bench: %d runs, the least time of them counts, the middle memory;\n"
                "idle measured %d s after\n"
                "the notes are shown, over %d s, summed over all threads; the long list\n"
                "first opened %d s after the icon appeared\n",
                runs, static_cast<int>(kIdleAfter.count()), idleSeconds,
                static_cast<int>(kListAfter.count()));
    if (withPeer && !withXpad) {
        std::printf("xpad is not installed (apt-get install xpad, or scripts/setup): "
                    "our figures alone\n");
    }
    const Figures ours = Measure(noterix, screen, tray, work, runs, idleSeconds);
    const Figures theirs =
        withXpad ? Measure(xpad, screen, tray, work, runs, idleSeconds) : Figures{};

    // The list of 10 notes is what any click costs; the rest is the long
    // list's own.
    const auto own = [&](double many) {
        // Below zero is within the noise of the two measurements.
        return many >= 0 && ours.listOfTen >= 0 ? std::max(0.0, many - ours.listOfTen) : -1;
    };
    const auto half = [&](double a, double b) -> std::optional<bool> {
        if (a < 0 || b < 0) {
            return std::nullopt;
        }
        return a <= b / 2;
    };
    const auto below = [&](double a, double limit) -> std::optional<bool> {
        if (a < 0) {
            return std::nullopt;
        }
        return a <= limit;
    };
    const std::vector<Row> rows{
        {"start to icon in tray, ms", ours.toIcon, theirs.toIcon, "<= half of xpad's",
         half(ours.toIcon, theirs.toIcon)},
        {"start to first note mapped, ms", ours.toFirstNote, theirs.toFirstNote,
         "<= half of xpad's", half(ours.toFirstNote, theirs.toFirstNote)},
        {"resident memory, 10 notes, MiB", ours.residentMiB, theirs.residentMiB,
         "<= half of xpad's", half(ours.residentMiB, theirs.residentMiB)},
        {"  of it its own (RssAnon), MiB", ours.ownMiB, theirs.ownMiB, "", std::nullopt},
        {"50 MB note: peak above idle, MiB", ours.largeNoteMiB, theirs.largeNoteMiB,
         "<= 200 (4x the note)", below(ours.largeNoteMiB, 200)},
        {"idle wake-ups/min, folder watched", ours.idleQuiet, theirs.idleQuiet, "0",
         below(ours.idleQuiet, 0)},
        {"idle wake-ups/min, reminders set", ours.idleWithReminders, theirs.idleWithReminders, "0",
         below(ours.idleWithReminders, 0)},
        {"idle wake-ups/min, with autosave", ours.idleWithAutosave, theirs.idleWithAutosave, "",
         std::nullopt},
        {"wake-ups per file changed by notes", ours.perFolderChange, theirs.perFolderChange, "<= 3",
         below(ours.perFolderChange, 3)},
        {"click to list of 10 notes, ms", ours.listOfTen, theirs.listOfTen, "<= 50",
         below(ours.listOfTen, 50)},
        {"click to list of 10000, first, ms", ours.firstListOfMany, theirs.firstListOfMany, "",
         std::nullopt},
        {"click to list of 10000, best, ms", ours.listOfMany, theirs.listOfMany, "", std::nullopt},
        {"  less the 10-note list, first", own(ours.firstListOfMany), -1, "< 200",
         below(own(ours.firstListOfMany), 200)},
        {"  less the 10-note list, best", own(ours.listOfMany), -1, "< 200",
         below(own(ours.listOfMany), 200)},
        {"start to icon, 10000 notes, ms", ours.manyToIcon, theirs.manyToIcon, "", std::nullopt},
    };
    std::printf("\n%-34s %10s %10s %8s  %-20s %s\n", "figure", "Noterix", "xpad", "ratio", "goal",
                "met");
    for (const Row& row : rows) {
        const double ratio = row.ours >= 0 && row.theirs > 0 ? row.ours / row.theirs : -1;
        std::printf("%-34s %10s %10s %8s  %-20s %s\n", row.what, Shown(row.ours).c_str(),
                    Shown(row.theirs).c_str(), Shown(ratio, "%.2f").c_str(), row.goal.c_str(),
                    !row.met ? "" : (*row.met ? "yes" : "NO"));
    }
    std::printf("\nThe list is Noterix's left click and xpad's right click (its menu lists the\n"
                "pads); our list comes with the click (a second press within the double-click\n"
                "interval takes it back and makes a note).\n"
                "A - is a figure that could not be had: the list not shown within 60 s, or\n"
                "the program not started within 600 s (the messages above say which).\n"
                "xpad has no reminders: its figure for them is a -. Each of our 10 notes has\n"
                "one, the first two hours ahead (the timer waits an hour at most).\n"
                "Idle wake-ups are without the autosave (an hour), the notes folder watched:\n"
                "voluntary and involuntary context switches of all threads over the interval.\n");
    fs::remove_all(work);
    return 0;
}
