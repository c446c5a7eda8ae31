#pragma once

#include "plat/String.h"

#include <cstddef>

namespace plat {

// A request over the command channel: a word and, for some, one argument
// (a text to find). On the wire it is one line: the word, and after a tab
// the argument with its tabs, line breaks and backslashes escaped.
struct CommandRequest {
    String word;
    String argument;

    // The longest line taken: a word and an argument of a few lines.
    static constexpr std::size_t LongestLine = 4096;
    // The longest word.
    static constexpr std::size_t LongestWord = 32;

    // The line for the wire, without its line end.
    String Line() const;
    // Reads one line (without its line end); false, leaving the request
    // empty, for a line no start of the program sends: too long, no word,
    // a word of other than lower-case letters and '-', a NUL or a raw line
    // break or tab in the argument, an escape
    // that means nothing.
    bool Parse(const String& line);
};

// Gathers a line from the bytes as they arrive, up to its line end or the
// request limit: the running copy never holds more than that for a peer.
class RequestLineReader {
public:
    // Refused: longer than a request may be, or holding a NUL.
    enum class State { Wants, Complete, Refused };
    // Takes the bytes; what is after a line end is ignored.
    State Feed(const char* bytes, std::size_t count);
    // The peer ended its side: a line without its line end is complete.
    State End();
    const String& Line() const { return line_; }

private:
    String line_;
    State state_ = State::Wants;
};

} // namespace plat
