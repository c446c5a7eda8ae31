/*
 * Keeps a gap-buffered UTF-8 text with a sorted table of line starts and undo and redo stacks of
 * edit steps. Incoming bytes are checked with SequenceLength, through IsClean and, when that
 * fails, Clean, so the buffer holds only valid sequences and LF line ends. Replace snaps its range
 * to character boundaries, records a Step and applies it. Apply, Undo and Redo all edit through
 * Remove and Insert. These move the gap with MoveGap, grow it with MakeRoom, and shift lineStarts_
 * so that it stays sorted, begins with 0 and has each other entry just after an LF.
 */
#include "wkit/TextBuffer.h"

#include <algorithm>
#include <cstring>

namespace wkit {

namespace {

// Typing grows the gap by this much at least; a larger text keeps a gap in
// proportion, so that pasting into it rarely copies the whole text again.
constexpr std::size_t SmallestGap = 4096;
// Example: a text of 1,048,576 bytes gets a new gap of at least 16,384 bytes, because 1,048,576 /
// 64 exceeds SmallestGap.
constexpr std::size_t GapShareOfText = 64;

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

// A byte of the form 10xxxxxx never starts a character; the cursor moves and Replace's snapping
// step over such bytes.
bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

// Checks the lead byte and then the following bytes against the UTF-8 ranges, narrowing the second
// byte's window for E0, ED, F0 and F4 leads. A sequence cut short by the end of the text counts as
// invalid. Example: C3 A9 gives 2, and C3 followed by 28 gives 0. Precondition: at < text.size().
std::size_t TextBuffer::SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const std::size_t left = text.size() - at;
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0, C1 and F5 to FF, like a lone continuation byte, fall through to the 0 branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // overlong
        high = lead == 0xED ? 0x9F : 0xBF; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;  // overlong
        high = lead == 0xF4 ? 0x8F : 0xBF; // beyond U+10FFFF
    } else {
        return 0;
    }
    // The length check comes first, so byte(1) and the loop below never read past the end.
    if (left < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(byte(i))) {
            return 0;
        }
    }
    return length;
}

std::string TextBuffer::Clean(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        // CR LF takes two bytes and yields one LF; a lone CR yields one LF too.
        if (text[at] == '\r') {
            clean += '\n';
            at += at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
            continue;
        }
        const std::size_t length = SequenceLength(text, at);
        // Only the first bad byte is replaced, and the scan resumes at the next byte, so a valid
        // sequence after it is kept. Example: C3 28 becomes U+FFFD followed by '('.
        if (length == 0) {
            clean += ReplacementCharacter;
            ++at;
        } else {
            clean.append(text.substr(at, length));
            at += length;
        }
    }
    return clean;
}

namespace {

// Most text needs no cleaning: it is then taken as it is, without a copy.
bool IsClean(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        // ASCII bytes need no SequenceLength call; among them only a CR makes the text unclean.
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            if (text[at] == '\r') {
                return false;
            }
            ++at;
            continue;
        }
        const std::size_t length = TextBuffer::SequenceLength(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

} // namespace

char TextBuffer::At(std::size_t position) const {
    // Logical positions at or past gapStart_ skip the gap. Example: with the gap at 10..20,
    // position 12 reads bytes_[22]. There is no bounds check, so position must be below Size().
    return bytes_[position < gapStart_ ? position : position + GapLength()];
}

std::size_t TextBuffer::LineStart(std::size_t line) const {
    // A line number past the last yields Size() rather than an out-of-range read.
    return line < lineStarts_.size() ? lineStarts_[line] : Size();
}

std::size_t TextBuffer::LineEnd(std::size_t line) const {
    // For every line but the last, the end is the byte before the next start, which is the LF; the
    // last line ends at Size().
    return line + 1 < lineStarts_.size() ? lineStarts_[line + 1] - 1 : Size();
}

std::size_t TextBuffer::LineOf(std::size_t position) const {
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), position);
    return static_cast<std::size_t>(after - lineStarts_.begin()) - 1;
}

std::string TextBuffer::Text(std::size_t from, std::size_t to) const {
    to = std::min(to, Size());
    from = std::min(from, to);
    std::string text;
    text.reserve(to - from);
    const auto [before, after] = Pieces();
    // Example: with 10 bytes before the gap and a request for 8 to 14, bytes 8..10 come from
    // before, then bytes 0..4 of after.
    if (from < before.size()) {
        text.append(before.substr(from, std::min(to, before.size()) - from));
    }
    if (to > before.size()) {
        const std::size_t start = std::max(from, before.size()) - before.size();
        text.append(after.substr(start, to - before.size() - start));
    }
    return text;
}

std::pair<std::string_view, std::string_view> TextBuffer::Pieces() const {
    // With no buffer allocated, both views stay empty rather than being built from data() of an
    // empty vector.
    if (bytes_.empty()) {
        return {};
    }
    return {std::string_view(bytes_.data(), gapStart_),
            std::string_view(bytes_.data() + gapEnd_, bytes_.size() - gapEnd_)};
}

std::size_t TextBuffer::NextCharacter(std::size_t position) const {
    const std::size_t size = Size();
    if (position >= size) {
        return size;
    }
    ++position;
    // Continuation bytes are skipped, so the result lands on the next lead byte or at Size();
    // PreviousCharacter does the same backwards and stops at 0.
    while (position < size && IsContinuation(static_cast<unsigned char>(At(position)))) {
        ++position;
    }
    return position;
}

std::size_t TextBuffer::PreviousCharacter(std::size_t position) const {
    position = std::min(position, Size());
    if (position == 0) {
        return 0;
    }
    --position;
    while (position > 0 && IsContinuation(static_cast<unsigned char>(At(position)))) {
        --position;
    }
    return position;
}

void TextBuffer::MoveGap(std::size_t position) {
    // Moving left shifts the bytes between position and gapStart_ to the top of the gap; moving
    // right shifts the bytes just after the gap down. Example: with the gap at 10..20, MoveGap(7)
    // moves bytes 7..9 to 17..19, leaving the gap at 7..17. memmove is used because the ranges may
    // overlap.
    if (position < gapStart_) {
        const std::size_t count = gapStart_ - position;
        std::memmove(bytes_.data() + gapEnd_ - count, bytes_.data() + position, count);
        gapStart_ -= count;
        gapEnd_ -= count;
    } else if (position > gapStart_) {
        const std::size_t count = position - gapStart_;
        std::memmove(bytes_.data() + gapStart_, bytes_.data() + gapEnd_, count);
        gapStart_ += count;
        gapEnd_ += count;
    }
}

void TextBuffer::MakeRoom(std::size_t bytes) {
    if (GapLength() >= bytes) {
        return;
    }
    const std::size_t size = Size();
    // The gap keeps its position: before is copied to the start and after to the end, and the old
    // gap is dropped, so the new gap is exactly gap bytes wide.
    const std::size_t gap = std::max({bytes, SmallestGap, size / GapShareOfText});
    std::vector<char> grown(size + gap);
    const auto [before, after] = Pieces();
    std::copy(before.begin(), before.end(), grown.begin());
    std::copy(after.begin(), after.end(), grown.end() - static_cast<std::ptrdiff_t>(after.size()));
    bytes_ = std::move(grown);
    gapEnd_ = gapStart_ + gap;
}

void TextBuffer::Reserve(std::size_t bytes) {
    // The argument is the total wanted, not the extra: Reserve(5000) on a 1000-byte text asks for
    // a gap of at least 4000.
    if (bytes > Size()) {
        MakeRoom(bytes - Size());
    }
}

void TextBuffer::Remove(std::size_t from, std::size_t to) {
    if (from >= to) {
        return;
    }
    // Moving the gap to from and widening its end by the count drops the bytes without copying
    // them.
    MoveGap(from);
    gapEnd_ += to - from;
    // The lines that began inside the removed bytes are gone; those after
    // them move up.
    const auto first = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), from);
    // A start equal to to also goes, since the LF before it was removed. Example: with starts {0,
    // 6, 12}, Remove(4, 6) erases 6 and turns 12 into 10.
    const auto last = std::upper_bound(first, lineStarts_.end(), to);
    const auto kept = lineStarts_.erase(first, last);
    for (auto it = kept; it != lineStarts_.end(); ++it) {
        *it -= to - from;
    }
}

void TextBuffer::Insert(std::size_t at, std::string_view text) {
    if (text.empty()) {
        return;
    }
    // Insert copies the text as given and does not clean it, so Append and Replace clean it before
    // calling.
    MakeRoom(text.size());
    MoveGap(at);
    std::copy(text.begin(), text.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(gapStart_));
    gapStart_ += text.size();
    // A start equal to at stays, since the text goes in at that line's start. Later starts move by
    // the inserted length, then each LF in the text adds the start after it in sorted place.
    // Example: with starts {0, 6}, Insert(2, "a\nb") gives {0, 4, 9}.
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), at);
    for (auto it = after; it != lineStarts_.end(); ++it) {
        *it += text.size();
    }
    std::vector<std::size_t> starts;
    for (std::size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) {
        starts.push_back(at + i + 1);
    }
    lineStarts_.insert(after, starts.begin(), starts.end());
}

void TextBuffer::Assign(std::string_view text, std::size_t room) {
    // shrink_to_fit asks to release the old allocation, and lineStarts_ goes back to the single
    // start 0.
    bytes_.clear();
    bytes_.shrink_to_fit();
    gapStart_ = gapEnd_ = 0;
    lineStarts_.assign(1, 0);
    undo_.clear();
    redo_.clear();
    typing_ = false;
    // Example: Assign("", 100000) leaves an empty text with a gap of 100000, so later Appends up
    // to that total need no regrowth.
    Reserve(std::max(room, text.size()));
    Append(text);
}

void TextBuffer::Append(std::string_view text) {
    // Append makes no undo step and leaves typing_ unchanged, because it edits through Insert
    // directly.
    if (!IsClean(text)) {
        const std::string clean = Clean(text);
        Insert(Size(), clean);
    } else {
        Insert(Size(), text);
    }
}

std::size_t TextBuffer::Replace(std::size_t from, std::size_t to, std::string_view text) {
    // Never half a character: a removal takes in the whole of any it
    // touches, an insertion goes before the character it would split.
    to = std::min(to, Size());
    from = std::min(from, to);
    const bool inserting = from == to;
    // Example: a from inside a two-byte character moves back to its lead byte. For an insertion,
    // to then equals from. For a removal, to moves forward past the continuation bytes of the
    // character it ends in.
    while (from > 0 && from < Size() && IsContinuation(static_cast<unsigned char>(At(from)))) {
        --from;
    }
    if (inserting) {
        to = from;
    }
    while (to < Size() && IsContinuation(static_cast<unsigned char>(At(to)))) {
        ++to;
    }
    // The removed bytes are kept in the step so that Undo can put them back at the same position.
    Step step{from, Text(from, to), IsClean(text) ? std::string(text) : Clean(text)};
    if (step.removed.empty() && step.inserted.empty()) {
        return from;
    }
    const std::size_t end = Apply(step, true);
    // A new edit drops everything redoable, because those steps were recorded against the text
    // before it.
    redo_.clear();
    // Typing goes on where it left off: one step for Undo. A line end
    // closes the step, as a word typed and a line written are what a
    // person takes back.
    const bool typed = step.removed.empty() && step.inserted.find('\n') == std::string::npos;
    // This merges only a pure insertion that starts where the previous pure insertion ended.
    // Example: 'a' at 5 gives {5, "", "a"}; then 'b' at 6 meets 5 + 1 == 6 and the step becomes
    // "ab". A paste without an LF counts as typing too.
    if (typing_ && typed && !undo_.empty() && undo_.back().removed.empty() &&
        undo_.back().at + undo_.back().inserted.size() == from) {
        undo_.back().inserted += step.inserted;
    } else {
        undo_.push_back(std::move(step));
    }
    typing_ = typed;
    return end;
}

std::size_t TextBuffer::Apply(const Step& step, bool forward) {
    // Forward takes out removed and puts in inserted; backward does the reverse. Positions stay
    // valid because steps are undone and redone strictly in stack order. Returns the end of the
    // text put in, which is where the caret goes.
    const std::string& out = forward ? step.removed : step.inserted;
    const std::string& in = forward ? step.inserted : step.removed;
    Remove(step.at, step.at + out.size());
    Insert(step.at, in);
    return step.at + in.size();
}

std::optional<std::size_t> TextBuffer::Undo() {
    // Clearing typing_ keeps the next typing from merging into a step that has just been undone or
    // redone.
    typing_ = false;
    if (undo_.empty()) {
        return std::nullopt;
    }
    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
    return Apply(redo_.back(), false);
}

std::optional<std::size_t> TextBuffer::Redo() {
    typing_ = false;
    if (redo_.empty()) {
        return std::nullopt;
    }
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    return Apply(undo_.back(), true);
}

} // namespace wkit
