// The large edit box's text under any bytes and any edits: it stays valid
// UTF-8 with LF line ends, its line index agrees with its bytes, and undoing
// every edit gives back the first text, redoing them the last.

#include "wkit/TextBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

void CheckWhole(const wkit::TextBuffer& buffer) {
    const std::string text = buffer.Text();
    Check(wkit::TextBuffer::Clean(text) == text);
    std::size_t line = 0;
    Check(buffer.LineStart(0) == 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            Check(buffer.LineEnd(line) == i);
            ++line;
            Check(buffer.LineStart(line) == i + 1);
            Check(buffer.LineOf(i + 1) == line);
        }
    }
    Check(buffer.LineCount() == line + 1);
    Check(buffer.LineEnd(line) == text.size());
}

} // namespace

// The input: a first text up to the first NUL, then edits of five bytes
// each (kind, from, length, text length, a seed for the text) whose text is
// taken from the input's end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = std::min(input.find('\0'), input.size());
    wkit::TextBuffer buffer;
    buffer.Assign(input.substr(0, split));
    const std::string first = buffer.Text();
    CheckWhole(buffer);

    std::string_view edits = input.substr(std::min(split + 1, input.size()));
    while (edits.size() >= 5) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(edits[i]); };
        const std::size_t from = buffer.Size() == 0 ? 0 : byte(1) * 257u % (buffer.Size() + 1);
        const std::size_t to = from + byte(2) % 16;
        const std::string_view text = input.substr(byte(4) % size, byte(3) % 12);
        switch (byte(0) % 4) {
        case 0:
            Check(buffer.Undo().value_or(0) <= buffer.Size());
            break;
        case 1:
            Check(buffer.Redo().value_or(0) <= buffer.Size());
            break;
        default:
            Check(buffer.Replace(from, to, text) <= buffer.Size());
            break;
        }
        CheckWhole(buffer);
        edits.remove_prefix(5);
    }
    while (buffer.Redo()) {
    }
    const std::string last = buffer.Text();
    while (buffer.Undo()) {
    }
    Check(buffer.Text() == first);
    while (buffer.Redo()) {
    }
    Check(buffer.Text() == last);
    return 0;
}
