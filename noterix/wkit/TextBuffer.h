#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wkit {

// The text of a large edit box: UTF-8 with LF line ends in a gap buffer, so
// that typing at one place costs the same however long the text is, and the
// start of every line, so that a view finds the lines it shows without
// reading anything before them. Positions are byte offsets; every edit keeps
// them on the boundaries of whole characters, and bytes that are not UTF-8
// come in as U+FFFD, so whatever a view decodes maps back exactly.
class TextBuffer {
public:
    std::size_t Size() const { return bytes_.size() - GapLength(); }
    std::size_t LineCount() const { return lineStarts_.size(); }
    std::size_t LineStart(std::size_t line) const;
    // Where the line ends, before its LF.
    std::size_t LineEnd(std::size_t line) const;
    // The line holding a position; the position after an LF is the next line's.
    std::size_t LineOf(std::size_t position) const;
    std::string Text(std::size_t from, std::size_t to) const;
    std::string Text() const { return Text(0, Size()); }
    // The text as two runs of bytes, before and after the gap, for a caller
    // that copies it whole without a copy in between.
    std::pair<std::string_view, std::string_view> Pieces() const;

    // The next and previous character boundaries (code points).
    std::size_t NextCharacter(std::size_t position) const;
    std::size_t PreviousCharacter(std::size_t position) const;

    // The whole text replaced, or more of it at the end, as a program does it:
    // nothing for undo to take back (a new text also forgets the old edits).
    // A text set in pieces names its whole length first (`room`), so that it
    // is not copied each time it outgrows its buffer.
    void Assign(std::string_view text, std::size_t room = 0);
    void Append(std::string_view text);
    void Reserve(std::size_t bytes);

    // The user's edit: the bytes from..to become `text`. Returns where the
    // new text ends. Consecutive typing is one step for Undo, until
    // BreakUndoStep or anything but typing after it.
    std::size_t Replace(std::size_t from, std::size_t to, std::string_view text);
    void BreakUndoStep() { typing_ = false; }
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Where the caret goes after the step, none when there is nothing to do.
    std::optional<std::size_t> Undo();
    std::optional<std::size_t> Redo();

    // The text as it may be kept: each byte that starts no valid UTF-8
    // sequence (also overlong forms, surrogates, beyond U+10FFFF) becomes
    // U+FFFD, and CR LF and a lone CR become LF.
    static std::string Clean(std::string_view text);
    // The length of the valid sequence at `at`, 0 when there is none.
    static std::size_t SequenceLength(std::string_view text, std::size_t at);

private:
    struct Step {
        std::size_t at;
        std::string removed;
        std::string inserted;
    };

    std::size_t GapLength() const { return gapEnd_ - gapStart_; }
    char At(std::size_t position) const;
    void MoveGap(std::size_t position);
    void MakeRoom(std::size_t bytes);
    // The edits themselves, with the line starts kept.
    void Remove(std::size_t from, std::size_t to);
    void Insert(std::size_t at, std::string_view text);
    std::size_t Apply(const Step& step, bool forward);

    std::vector<char> bytes_;
    std::size_t gapStart_ = 0;
    std::size_t gapEnd_ = 0;
    std::vector<std::size_t> lineStarts_{0};
    std::vector<Step> undo_;
    std::vector<Step> redo_;
    bool typing_ = false;
};

} // namespace wkit
