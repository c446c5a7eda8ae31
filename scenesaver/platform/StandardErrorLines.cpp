/*
 * Takes over standard error. Start keeps a close-on-exec copy of the old descriptor and puts a
 * pipe's write end in its place. The constructor starts a thread that reads the pipe and hands
 * each line to the handler. The destructor puts the copy back, which ends the pipe, joins the
 * reader, and then closes both descriptors.
 */
#include "platform/StandardErrorLines.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

namespace {
constexpr std::size_t READ_CHUNK = 4096;
} // namespace

std::unique_ptr<CStandardErrorLines> CStandardErrorLines::Start(LineHandler onLine) {
    // Flushing before the switch sends text already buffered by stdio to the terminal rather than
    // the handler; the destructor flushes for the same reason the other way.
    std::fflush(stderr);
    const int terminal = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    int ends[2] = {-1, -1};
    if (terminal < 0 || pipe2(ends, O_CLOEXEC) != 0) {
        if (terminal >= 0) {
            close(terminal);
        }
        return nullptr;
    }
    // If this fails, standard error was never touched, so only the new descriptors are closed.
    if (dup2(ends[1], STDERR_FILENO) < 0) {
        close(ends[0]);
        close(ends[1]);
        close(terminal);
        return nullptr;
    }
    // From here on only descriptor 2 holds the write end, so restoring it in the destructor is
    // what ends the pipe.
    close(ends[1]);
    return std::unique_ptr<CStandardErrorLines>(
        new CStandardErrorLines(terminal, ends[0], std::move(onLine)));
}

CStandardErrorLines::CStandardErrorLines(int terminal, int readEnd, LineHandler onLine)
    : terminal(terminal), readEnd(readEnd), onLine(std::move(onLine)) {
    reader = std::thread([this] { Read(); });
}

CStandardErrorLines::~CStandardErrorLines() {
    std::fflush(stderr);
    // The terminal back in place closes the pipe's last write end: the
    // reader sees its end once it has read everything before.
    dup2(terminal, STDERR_FILENO);
    // Joining before closing readEnd keeps the reader from reading a closed descriptor.
    reader.join();
    close(readEnd);
    close(terminal);
}

void CStandardErrorLines::Read() {
    std::string pending;
    std::array<char, READ_CHUNK> chunk{};
    for (;;) {
        const ssize_t got = read(readEnd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        pending.append(chunk.data(), static_cast<std::size_t>(got));
        // Each complete line goes out without its '\n': "a\nb" sends "a" now and keeps "b" until
        // more text arrives or the pipe ends.
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            onLine(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    // Text after the last newline still reaches the handler once the pipe ends.
    if (!pending.empty()) {
        onLine(pending);
    }
}
