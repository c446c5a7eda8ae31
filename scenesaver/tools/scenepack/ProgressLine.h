#pragma once

#include "platform/StandardErrorLines.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

// "photos: 12 of 50, about 8 s left", kept on one line of the terminal while
// the photos are read. Whatever the libraries print meanwhile is set on a
// line of its own above it, never into it. Off a terminal nothing is drawn
// and standard error is left alone.
class CProgressLine {
public:
    explicit CProgressLine(std::size_t total);
    CProgressLine(const CProgressLine&) = delete;
    CProgressLine& operator=(const CProgressLine&) = delete;
    ~CProgressLine();

    // One more done; from any thread.
    void Done();

private:
    void Say(const std::string& line);
    void Write(const std::string& text) const;
    std::string Text() const;

    std::mutex mutex;
    std::size_t total;
    std::size_t done = 0;
    std::chrono::steady_clock::time_point start;
    int terminal = -1; // -1: no line is drawn
    std::unique_ptr<CStandardErrorLines> libraryLines;
};
