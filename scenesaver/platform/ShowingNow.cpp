/*
 * Keeps a per-user file that lists, one line per holder, the photo ids each live saver is showing,
 * so that savers can avoid showing the same photo at the same time. The constructor checks the key
 * and the folder and fixes the file's path, and it leaves the path empty if any check fails. Each
 * Update locks the file, parses it, drops this holder's old line and the lines of dead processes,
 * lets choose see every other id, then writes the whole file back. The destructor runs one last
 * Update that removes this holder's line.
 */
#include "platform/ShowingNow.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <signal.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A holder names its photo on the screen and the one it readies: a few
// lines of a few words. Anything larger was not written by us.
constexpr std::size_t LARGEST_FILE = 64 * 1024;
// Longest holder or id that is accepted; MOST_IDS caps the ids on one line, and MOST_LINES caps
// the lines kept from one file.
constexpr std::size_t LARGEST_WORD = 64;
constexpr std::size_t MOST_IDS = 8;
constexpr std::size_t MOST_LINES = 256;
constexpr mode_t PRIVATE_FOLDER = 0700;
constexpr mode_t PRIVATE_FILE = 0600;

// A word is 1 to 64 characters, each a letter, a digit, '-' or '.', so it can never hold a space,
// a newline or a '/'.
bool IsWord(const std::string& word) {
    return !word.empty() && word.size() <= LARGEST_WORD &&
           std::all_of(word.begin(), word.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.';
           });
}

// The process id a holder's name starts with; 0 when it is none.
long HolderPid(const std::string& holder) {
    long pid = 0;
    const char* end = holder.data() + holder.size();
    // from_chars reads only the leading digits, and the digits must be followed by a '.': "4242.0"
    // gives 4242, while "4242", "0.3" and "-5.1" all give 0.
    const auto [at, error] = std::from_chars(holder.data(), end, pid);
    if (error != std::errc() || pid <= 0 || pid > std::numeric_limits<pid_t>::max() || at == end ||
        *at != '.') {
        return 0;
    }
    return pid;
}

bool Alive(long pid) {
    // Signal 0 only checks whether the process exists; EPERM means it exists but belongs to
    // someone else, so it still counts as alive.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Gives each holder made by one process its own serial, so that a process with a window on each
// monitor has distinct holders.
std::atomic<unsigned> nextSerial = 0;

class LockedFile {
public:
    // O_NOFOLLOW refuses to open a symbolic link left at the path. flock waits until every other
    // holder has unlocked, and a failure leaves fd at -1.
    explicit LockedFile(const std::string& path)
        : fd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, PRIVATE_FILE)) {
        if (fd >= 0 && flock(fd, LOCK_EX) != 0) {
            close(fd);
            fd = -1;
        }
    }
    ~LockedFile() {
        if (fd >= 0) {
            close(fd); // lets the lock go
        }
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    bool IsOpen() const { return fd >= 0; }
    // Reads at most LARGEST_FILE bytes from the start; a read error gives empty text, which parses
    // to no lines.
    std::string Read() const {
        std::string text(LARGEST_FILE, '\0');
        const ssize_t got = pread(fd, text.data(), text.size(), 0);
        text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return text;
    }
    void Write(const std::string& text) const {
        // Truncating first makes the file exactly the new text, so a shorter list leaves no stale
        // tail. Empty text leaves an empty file, and write errors are ignored.
        if (ftruncate(fd, 0) == 0 && !text.empty()) {
            [[maybe_unused]] const ssize_t written = pwrite(fd, text.data(), text.size(), 0);
        }
    }

private:
    int fd;
};
} // namespace

std::vector<ShowingLine> ParseShowing(const std::string& text) {
    std::vector<ShowingLine> lines;
    std::istringstream in(text.substr(0, LARGEST_FILE));
    std::string line;
    // Only lines that are kept count toward MOST_LINES; dropped lines do not.
    while (lines.size() < MOST_LINES && std::getline(in, line)) {
        std::istringstream words(line);
        ShowingLine parsed;
        if (!(words >> parsed.holder) || !IsWord(parsed.holder)) {
            continue;
        }
        parsed.pid = HolderPid(parsed.holder);
        std::string id;
        // A holder that does not parse to a pid drops the whole line. Example: "42.0 a b" gives
        // pid 42 and ids {a, b}, while "42.0" alone is kept with no ids.
        bool sound = parsed.pid > 0;
        while (sound && words >> id) {
            // A bad id, or a ninth id, clears sound and so drops the whole line rather than just
            // that id.
            sound = IsWord(id) && parsed.ids.size() < MOST_IDS;
            parsed.ids.push_back(id);
        }
        if (sound) {
            lines.push_back(std::move(parsed));
        }
    }
    return lines;
}

// Writes "HOLDER ID ID...\n" per line, the shape ParseShowing reads back; pid is not written
// because it is derived from the holder.
std::string FormatShowing(const std::vector<ShowingLine>& lines) {
    std::string text;
    for (const ShowingLine& line : lines) {
        text += line.holder;
        for (const std::string& id : line.ids) {
            text += ' ' + id;
        }
        text += '\n';
    }
    return text;
}

std::string CShowingNow::Folder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Only an absolute path is used; a relative one falls through to the temporary folder.
    if (runtime != nullptr && runtime[0] == '/') {
        return (std::filesystem::path(runtime) / "SceneSaver").string();
    }
    // No runtime folder: one of this user's own in the shared temporary one.
    const char* temp = std::getenv("TMPDIR");
    const std::filesystem::path base = temp != nullptr && temp[0] == '/' ? temp : "/tmp";
    // The user id in the name gives each user a separate folder, e.g. "/tmp/SceneSaver-1000".
    return (base / ("SceneSaver-" + std::to_string(getuid()))).string();
}

CShowingNow::CShowingNow(const std::string& key, const std::string& folder)
    : m_holder(std::to_string(getpid()) + "." + std::to_string(nextSerial++)) {
    // Any early return here leaves m_path empty, and Update then acts as for a saver alone.
    if (!IsWord(key) || key.find('.') != std::string::npos) {
        return;
    }
    // The folder must be ours alone: another user could otherwise read what
    // we show, or hold a lock that stops us.
    if (mkdir(folder.c_str(), PRIVATE_FOLDER) != 0 && errno != EEXIST) {
        return;
    }
    struct stat status {};
    // lstat does not follow links, so a link in the folder's place fails S_ISDIR. The folder must
    // also be owned by this user and have no group or other permission bits.
    if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != getuid() || (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return;
    }
    m_path = folder + "/showing-" + key;
}

CShowingNow::~CShowingNow() {
    // An empty choice adds no line for this holder, so its old line goes and dead holders are
    // pruned too.
    Update([](const std::set<std::string>&) { return std::vector<std::string>(); });
}

void CShowingNow::Update(const Choose& choose) {
    if (m_path.empty()) {
        // The result is discarded, since there is no file to record it in.
        choose({});
        return;
    }
    // The lock is held until Update returns, so choose runs under it. A choose that calls Update
    // on another holder with the same file would wait forever, because a second open and flock of
    // the file waits for this one.
    const LockedFile file(m_path);
    if (!file.IsOpen()) {
        choose({});
        return;
    }
    std::vector<ShowingLine> kept;
    std::set<std::string> elsewhere;
    for (ShowingLine& line : ParseShowing(file.Read())) {
        if (line.holder == m_holder || !Alive(line.pid)) {
            continue;
        }
        elsewhere.insert(line.ids.begin(), line.ids.end());
        kept.push_back(std::move(line));
    }
    std::vector<std::string> mine = choose(elsewhere);
    // Bad ids are dropped one by one here, unlike in parsing, and at most eight are kept: ten
    // returned ids keep the first eight.
    std::erase_if(mine, [](const std::string& id) { return !IsWord(id); });
    if (mine.size() > MOST_IDS) {
        mine.resize(MOST_IDS);
    }
    if (!mine.empty()) {
        // The pid field is left at 0 because FormatShowing does not write it.
        kept.push_back({0, m_holder, std::move(mine)});
    }
    file.Write(FormatShowing(kept));
}
