/*
 * Test helpers: TestFolder makes a fresh private folder under the system temporary folder, deletes
 * it with its contents at the end, and reads and writes whole files; ScopedHome and ScopedTimeZone
 * point environment variables at test values and restore or unset them on destruction.
 */
#include "TestFolder.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>

TestFolder::TestFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "noterix-test-XXXXXX").string();
    // mkdtemp fills in the X's in place, so the pattern must be a writable buffer; it creates the
    // folder with mode 0700.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TestFolder::~TestFolder() {
    // Every step uses the error_code overloads, so the destructor never throws.
    std::error_code ignored;
    // Tests may leave read-only folders behind; open them up first.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        ::chmod(it->path().c_str(), 0700);
    }
    ::chmod(path_.c_str(), 0700);
    std::filesystem::remove_all(path_, ignored);
}

void TestFolder::WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TestFolder::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TestFolder::FileExists(const std::string& path) {
    return std::filesystem::exists(path);
}

namespace {
// had tells an unset variable from one set to empty, which are restored differently.
void Restore(const char* name, bool had, const std::string& value) {
    if (had) {
        ::setenv(name, value.c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}
} // namespace

ScopedHome::ScopedHome(const std::string& home) {
    const char* h = std::getenv("HOME");
    const char* c = std::getenv("XDG_CONFIG_HOME");
    hadHome_ = h != nullptr;
    hadConfig_ = c != nullptr;
    oldHome_ = h ? h : "";
    oldConfig_ = c ? c : "";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    const char* s = std::getenv("XDG_STATE_HOME");
    hadState_ = s != nullptr;
    oldState_ = s ? s : "";
    ::setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
    // The lock and the channel live in the runtime folder: one of this
    // home's own, private as a session's is.
    const char* r = std::getenv("XDG_RUNTIME_DIR");
    hadRuntime_ = r != nullptr;
    oldRuntime_ = r ? r : "";
    // mkdir failing, as when the folder already exists, is ignored; mode 0700 leaves no group or
    // other bits, as RuntimeFolder demands.
    const std::string runtime = home + "/runtime";
    ::mkdir(runtime.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

ScopedHome::~ScopedHome() {
    Restore("HOME", hadHome_, oldHome_);
    Restore("XDG_CONFIG_HOME", hadConfig_, oldConfig_);
    Restore("XDG_STATE_HOME", hadState_, oldState_);
    Restore("XDG_RUNTIME_DIR", hadRuntime_, oldRuntime_);
}

// tzset makes the C library's local-time functions read the new TZ at once.
ScopedTimeZone::ScopedTimeZone(const char* zone) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    old_ = old ? old : "";
    ::setenv("TZ", zone, 1);
    ::tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
    Restore("TZ", had_, old_);
    ::tzset();
}
