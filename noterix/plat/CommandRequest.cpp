/*
 * Encodes a request as one text line and reads it back: Line writes the word, then a tab and the
 * argument with newline, carriage return, tab and backslash escaped; Parse reverses that under
 * length and character limits; RequestLineReader gathers incoming bytes up to the newline that
 * ends the line.
 */
#include "plat/CommandRequest.h"

namespace plat {

namespace {

constexpr char separator = '\t';
constexpr char escape = '\\';

bool IsWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || c == '-';
}

} // namespace

// An empty argument writes the bare word with no tab, which Parse reads back as an empty argument.
String CommandRequest::Line() const {
    String line = word;
    if (argument.IsEmpty()) {
        return line;
    }
    line.Append(separator);
    for (std::size_t i = 0; i < argument.Length(); ++i) {
        switch (const char c = argument[i]) {
        case '\n':
            line.Append("\\n");
            break;
        case '\r':
            line.Append("\\r");
            break;
        case separator:
            line.Append("\\t");
            break;
        case escape:
            line.Append("\\\\");
            break;
        default:
            line.Append(c);
        }
    }
    return line;
}

// Word and argument are emptied first and set only at the end, so any refusal leaves both empty.
bool CommandRequest::Parse(const String& line) {
    word.Empty();
    argument.Empty();
    if (line.Length() > LongestLine) {
        return false;
    }
    std::size_t i = 0;
    while (i < line.Length() && line[i] != separator) {
        if (!IsWordCharacter(line[i]) || i >= LongestWord) {
            return false;
        }
        ++i;
    }
    if (i == 0) {
        return false;
    }
    String parsedWord = line.Left(i);
    String parsedArgument;
    if (i < line.Length()) {
        for (++i; i < line.Length(); ++i) {
            char c = line[i];
            // Raw control characters and a second tab are refused; they may appear only in escaped
            // form.
            if (c == '\0' || c == '\n' || c == '\r' || c == separator) {
                return false;
            }
            if (c == escape) {
                // A backslash as the last character, or followed by anything but n, r, t or a
                // backslash, refuses the line.
                if (i + 1 >= line.Length()) {
                    return false;
                }
                switch (line[++i]) {
                case 'n':
                    c = '\n';
                    break;
                case 'r':
                    c = '\r';
                    break;
                case 't':
                    c = separator;
                    break;
                case escape:
                    c = escape;
                    break;
                default:
                    return false;
                }
            }
            parsedArgument.Append(c);
        }
    }
    word = parsedWord;
    argument = parsedArgument;
    return true;
}

RequestLineReader::State RequestLineReader::Feed(const char* bytes, std::size_t count) {
    // Stops at the first newline, so bytes after it in the same chunk are ignored; once Complete
    // or Refused, later calls change nothing.
    for (std::size_t i = 0; i < count && state_ == State::Wants; ++i) {
        if (bytes[i] == '\n') {
            state_ = State::Complete;
        } else if (line_.Length() >= CommandRequest::LongestLine) {
            state_ = State::Refused;
        } else {
            line_.AppendBytes(&bytes[i], 1);
            // A NUL cuts the text where it stands: no request holds one.
            if (bytes[i] == '\0') {
                state_ = State::Refused;
            }
        }
    }
    return state_;
}

RequestLineReader::State RequestLineReader::End() {
    // Input that ends without a newline still counts as a line if it holds anything.
    if (state_ == State::Wants && !line_.IsEmpty()) {
        state_ = State::Complete;
    }
    return state_;
}

} // namespace plat
