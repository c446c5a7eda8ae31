// The large edit box's text: the gap buffer, its line index and its undo.

#include "wkit/TextBuffer.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using wkit::TextBuffer;

// The line starts as they follow from the text alone.
std::vector<std::size_t> StartsOf(const std::string& text) {
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            starts.push_back(i + 1);
        }
    }
    return starts;
}

// The buffer agrees with a plain string: its text, both pieces, each line's
// start and end, and the line of every position.
void ExpectAgrees(const TextBuffer& buffer, const std::string& expected) {
    ASSERT_EQ(buffer.Text(), expected);
    const auto [before, after] = buffer.Pieces();
    EXPECT_EQ(std::string(before) + std::string(after), expected);
    const std::vector<std::size_t> starts = StartsOf(expected);
    ASSERT_EQ(buffer.LineCount(), starts.size());
    for (std::size_t line = 0; line < starts.size(); ++line) {
        EXPECT_EQ(buffer.LineStart(line), starts[line]) << "line " << line;
        const std::size_t end = line + 1 < starts.size() ? starts[line + 1] - 1 : expected.size();
        EXPECT_EQ(buffer.LineEnd(line), end) << "line " << line;
        for (std::size_t at = starts[line]; at <= end; ++at) {
            EXPECT_EQ(buffer.LineOf(at), line) << "position " << at;
        }
    }
}

struct EditCase {
    const char* name;
    const char* before;
    std::size_t from;
    std::size_t to;
    const char* text;
    const char* after;
};

TEST(TextBuffer, EditsKeepTheTextAndItsLines) {
    const EditCase cases[] = {
        {"typing in a line", "abc\ndef", 1, 1, "X", "aXbc\ndef"},
        {"a line end typed", "abc\ndef", 2, 2, "\n", "ab\nc\ndef"},
        {"lines pasted at a line's start", "abc\ndef", 4, 4, "1\n2\n", "abc\n1\n2\ndef"},
        {"at the very start", "abc\ndef", 0, 0, "\n\n", "\n\nabc\ndef"},
        {"at the very end", "abc\n", 4, 4, "z\n", "abc\nz\n"},
        {"into nothing", "", 0, 0, "a\nb", "a\nb"},
        {"two lines joined", "abc\ndef\nghi", 3, 4, "", "abcdef\nghi"},
        {"across three lines", "abc\ndef\nghi", 1, 9, "", "ahi"},
        {"lines replaced by lines", "abc\ndef\nghi", 2, 6, "1\n2\n3", "ab1\n2\n3f\nghi"},
        {"everything removed", "a\nb\nc", 0, 5, "", ""},
        {"the last line end removed", "a\nb\n", 3, 4, "", "a\nb"},
        // A position inside a character takes in the whole character.
        {"from inside a two-byte letter", "caf\xC3\xA9!", 4, 5, "e", "cafe!"},
        {"to inside a euro sign", "\xE2\x82\xAC\nx", 0, 1, "", "\nx"},
        {"typed inside a four-byte letter", "a\xF0\x9F\x98\x80z", 2, 2, "b", "ab\xF0\x9F\x98\x80z"},
        // What comes in is made fit to keep.
        {"CR LF and CR typed", "ab", 1, 1, "1\r\n2\r3", "a1\n2\n3b"},
        {"a byte that is no UTF-8", "ab", 1, 1, "\xFF",
         "a\xEF\xBF\xBD"
         "b"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextBuffer buffer;
        buffer.Assign(c.before);
        const std::size_t end = buffer.Replace(c.from, c.to, c.text);
        ExpectAgrees(buffer, c.after);
        EXPECT_LE(end, buffer.Size());
    }
}

TEST(TextBuffer, CleaningMakesValidUtf8WithLineFeeds) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain\nand caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", nullptr}, // kept as it is
        {"a\r\nb\rc", "a\nb\nc"},
        {"\r\r\n", "\n\n"},
        {"\xC0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                 // overlong NUL
        {"\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                 // overlong slash
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                 // a surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // > U+10FFFF
        {"ok\xE2\x82", "ok\xEF\xBF\xBD\xEF\xBF\xBD"}, // cut short at the end
        {"\xE9t\xE9", "\xEF\xBF\xBDt\xEF\xBF\xBD"},   // Windows-1252
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        const std::string expected = c.out != nullptr ? c.out : c.in;
        EXPECT_EQ(TextBuffer::Clean(c.in), expected);
        TextBuffer buffer;
        buffer.Assign(c.in);
        EXPECT_EQ(buffer.Text(), expected);
    }
}

TEST(TextBuffer, CharactersAreSteppedOverWhole) {
    TextBuffer buffer;
    buffer.Assign("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n");
    const std::vector<std::size_t> stops{0, 1, 3, 6, 10, 11};
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        EXPECT_EQ(buffer.NextCharacter(stops[i]), stops[i + 1]);
        EXPECT_EQ(buffer.PreviousCharacter(stops[i + 1]), stops[i]);
    }
    EXPECT_EQ(buffer.NextCharacter(11), 11u);
    EXPECT_EQ(buffer.PreviousCharacter(0), 0u);
}

// Many edits at random places, each checked against a plain string: the gap
// moves both ways, grows, and the line index follows.
TEST(TextBuffer, RandomEditsAgreeWithAPlainString) {
    std::mt19937 random(20261213);
    const std::string pieces[] = {"x", "\n", "ab\ncd", "\xC3\xA9", "\xE2\x82\xAC\n\n", ""};
    TextBuffer buffer;
    std::string expected;
    buffer.Assign("start\n");
    expected = "start\n";
    for (int round = 0; round < 3000; ++round) {
        std::size_t from = random() % (expected.size() + 1);
        std::size_t to = std::min(expected.size(), from + random() % 6);
        // Only whole characters, as the buffer itself keeps them.
        while (from > 0 && (static_cast<unsigned char>(expected[from]) & 0xC0) == 0x80) {
            --from;
        }
        while (to < expected.size() && (static_cast<unsigned char>(expected[to]) & 0xC0) == 0x80) {
            ++to;
        }
        const std::string& text = pieces[random() % std::size(pieces)];
        buffer.Replace(from, to, text);
        expected.replace(from, to - from, text);
        if (round % 500 == 0) {
            ExpectAgrees(buffer, expected);
        }
    }
    ExpectAgrees(buffer, expected);
    // And every step taken back brings the first text again.
    while (buffer.Undo()) {
    }
    ExpectAgrees(buffer, "start\n");
}

TEST(TextBuffer, TypingIsOneStepUntilALineEndOrAMove) {
    TextBuffer buffer;
    buffer.Assign("note");
    std::size_t caret = 4;
    for (const char* letter : {" ", "o", "n", "e"}) {
        caret = buffer.Replace(caret, caret, letter);
    }
    caret = buffer.Replace(caret, caret, "\n");
    caret = buffer.Replace(caret, caret, "t");
    caret = buffer.Replace(caret, caret, "w");
    buffer.BreakUndoStep(); // the caret went elsewhere and came back
    buffer.Replace(caret, caret, "o");
    EXPECT_EQ(buffer.Text(), "note one\ntwo");

    const struct {
        const char* text;
        std::size_t caret;
    } undone[] = {{"note one\ntw", 11}, {"note one\n", 9}, {"note one", 8}, {"note", 4}};
    for (const auto& step : undone) {
        const auto at = buffer.Undo();
        ASSERT_TRUE(at.has_value());
        EXPECT_EQ(buffer.Text(), step.text);
        EXPECT_EQ(*at, step.caret);
    }
    EXPECT_FALSE(buffer.Undo().has_value());
    EXPECT_EQ(buffer.Redo(), std::optional<std::size_t>(8));
    EXPECT_EQ(buffer.Text(), "note one");
    // A new edit forgets what could have been done again.
    buffer.Replace(0, 4, "memo");
    EXPECT_FALSE(buffer.CanRedo());
    EXPECT_EQ(buffer.Undo(), std::optional<std::size_t>(4));
    EXPECT_EQ(buffer.Text(), "note one");
    // A text set by the program is no edit and leaves nothing to undo.
    buffer.Assign("other");
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_FALSE(buffer.CanRedo());
}

TEST(TextBuffer, ATextSetInPiecesFillsTheRoomNamedFirst) {
    TextBuffer buffer;
    const std::string piece(1000, 'a');
    buffer.Assign(piece, 10 * piece.size());
    const char* storage = buffer.Pieces().first.data();
    for (int i = 1; i < 10; ++i) {
        buffer.Append(piece);
    }
    EXPECT_EQ(buffer.Size(), 10 * piece.size());
    EXPECT_EQ(buffer.Pieces().first.data(), storage); // never moved to a larger buffer
}

} // namespace
