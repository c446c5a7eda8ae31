/*
 * Keeps a progress line on the terminal behind standard error while photos are read, and prints
 * lines the libraries write to standard error above it. Done and Say share the done count and the
 * output, both under the mutex; Text estimates the time left from the average pace so far.
 */
#include "ProgressLine.h"

#include <unistd.h>

#include <cmath>

namespace {
// Back to the line's start, the line cleared.
constexpr char CLEAR_LINE[] = "\r\033[K";
} // namespace

CProgressLine::CProgressLine(std::size_t total)
    : total(total), start(std::chrono::steady_clock::now()) {
    // With no photos or no terminal, terminal stays -1, so Done only counts and nothing is drawn.
    if (total == 0 || isatty(STDERR_FILENO) == 0) {
        return;
    }
    libraryLines =
        CStandardErrorLines::Start([this](const std::string& line) { Say("scenepack: " + line); });
    terminal = libraryLines ? libraryLines->Terminal() : STDERR_FILENO;
}

CProgressLine::~CProgressLine() {
    // Lines still on their way are said before standard error is given back.
    libraryLines.reset();
}

void CProgressLine::Done() {
    const std::lock_guard lock(mutex);
    ++done;
    if (terminal < 0) {
        return;
    }
    // When the last photo is done, a newline leaves the finished line in place.
    Write(CLEAR_LINE + Text() + (done == total ? "\n" : ""));
}

void CProgressLine::Say(const std::string& line) {
    const std::lock_guard lock(mutex);
    if (done == total) {
        Write(line + "\n");
        return;
    }
    // The line is redrawn only once a photo is done, since Text divides by done.
    Write(CLEAR_LINE + line + "\n" + (done > 0 ? Text() : std::string()));
}

std::string CProgressLine::Text() const {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // For example, 10 done in 20 s is 2 s each; 40 left gives about 80 s.
    const double left = elapsed / static_cast<double>(done) * static_cast<double>(total - done);
    return "photos: " + std::to_string(done) + " of " + std::to_string(total) + ", about " +
           std::to_string(static_cast<long>(std::ceil(left))) + " s left";
}

void CProgressLine::Write(const std::string& text) const {
    const char* data = text.data();
    std::size_t length = text.size();
    while (length > 0) {
        const ssize_t wrote = write(terminal, data, length);
        // A short write goes on from where it stopped; an error or zero gives up quietly.
        if (wrote <= 0) {
            return;
        }
        data += wrote;
        length -= static_cast<std::size_t>(wrote);
    }
}
