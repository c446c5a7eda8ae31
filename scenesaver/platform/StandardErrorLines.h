#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

// While it lives, whatever the process writes to standard error (libraries
// that print on their own, such as libpng's errors) comes to a handler a
// line at a time, on a thread of its own, instead of to the terminal; the
// program keeps writing to the terminal itself through Terminal().
class CStandardErrorLines {
public:
    using LineHandler = std::function<void(const std::string& line)>;

    // Null when standard error cannot be taken over; it is then left as it is.
    static std::unique_ptr<CStandardErrorLines> Start(LineHandler onLine);
    CStandardErrorLines(const CStandardErrorLines&) = delete;
    CStandardErrorLines& operator=(const CStandardErrorLines&) = delete;
    // Gives standard error back, once every line written so far is handled.
    ~CStandardErrorLines();

    // Where standard error went before: the terminal.
    int Terminal() const { return terminal; }

private:
    CStandardErrorLines(int terminal, int readEnd, LineHandler onLine);
    void Read();

    int terminal;
    int readEnd;
    LineHandler onLine;
    std::thread reader;
};
