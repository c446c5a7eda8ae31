// The command channel's request line: what a later start sends, what the
// running copy takes, and what it refuses.

#include "plat/CommandRequest.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Builds the std::string from the explicit length rather than stopping at a NUL, so the
// comparisons see every byte the String holds.
std::string Text(const plat::String& s) {
    return std::string(s.c_str(), s.Length());
}

TEST(CommandRequest, WordsAndArgumentsComeThroughTheLineAsSent) {
    const struct {
        const char* word;
        const char* argument;
        const char* line;
    } cases[] = {
        {"new-note", "", "new-note"},
        {"find", "milk", "find\tmilk"},
        {"find", "two\nlines", "find\ttwo\\nlines"},
        {"find", "a\tb\\c\r", "find\ta\\tb\\\\c\\r"},
        {"find", "Café", "find\tCafé"},
    };
    // Each case goes out through Line() and comes back through Parse(). An empty argument leaves
    // the bare word with no tab. Otherwise one tab splits word from argument, and newline, tab,
    // backslash and carriage return in the argument become two-character backslash escapes, so the
    // line never holds a raw break or a second tab. Bytes above ASCII, such as the UTF-8 in Café,
    // pass unchanged.
    for (const auto& c : cases) {
        const plat::CommandRequest sent{c.word, c.argument};
        EXPECT_EQ(Text(sent.Line()), c.line) << c.word << " " << c.argument;
        plat::CommandRequest taken;
        ASSERT_TRUE(taken.Parse(sent.Line())) << c.line;
        EXPECT_EQ(Text(taken.word), c.word);
        EXPECT_EQ(Text(taken.argument), c.argument);
    }
}

TEST(CommandRequest, LinesNoStartSendsAreRefused) {
    // The argument alone is LongestLine bytes, so with "find" and the tab the line is five bytes
    // over the limit.
    const std::string tooLong = "find\t" + std::string(plat::CommandRequest::LongestLine, 'x');
    // One letter past LongestWord, with no argument at all.
    const std::string longWord(plat::CommandRequest::LongestWord + 1, 'a');
    // Refused in turn: empty, no word before the tab, capital letters, a space in the word, an
    // unknown escape, a backslash with nothing after it, a raw CR, a second raw tab, and the two
    // length limits.
    for (const std::string& line :
         {std::string(""), std::string("\tmilk"), std::string("New-Note"), std::string("new note"),
          std::string("find\tbad\\qescape"), std::string("find\tends in\\"),
          std::string("find\traw\rreturn"), std::string("find\ttwo\ttabs"), longWord, tooLong}) {
        // Starting from "stale" fields shows that a refused Parse empties both rather than leaving
        // the old values in place.
        plat::CommandRequest request{"stale", "stale"};
        EXPECT_FALSE(request.Parse(plat::String(line.c_str()))) << line;
        EXPECT_TRUE(request.word.IsEmpty()) << line;
        EXPECT_TRUE(request.argument.IsEmpty()) << line;
    }
}

TEST(RequestLineReader, TakesALineInPiecesAndNoMoreThanARequestMayBe) {
    plat::RequestLineReader pieces;
    EXPECT_EQ(pieces.Feed("fi", 2), plat::RequestLineReader::State::Wants);
    // The first piece holds no newline and so Wants. The line ends at the newline, and "rest"
    // after it is not part of Line().
    EXPECT_EQ(pieces.Feed("nd\tx\nrest", 9), plat::RequestLineReader::State::Complete);
    EXPECT_EQ(Text(pieces.Line()), "find\tx");

    plat::RequestLineReader unended;
    unended.Feed("quit", 4);
    // End() completes a line that never got its newline. With nothing fed, End() still Wants.
    EXPECT_EQ(unended.End(), plat::RequestLineReader::State::Complete);
    EXPECT_EQ(Text(unended.Line()), "quit");

    plat::RequestLineReader nothing;
    EXPECT_EQ(nothing.End(), plat::RequestLineReader::State::Wants);

    plat::RequestLineReader endless;
    const std::string chunk(1000, 'a');
    plat::RequestLineReader::State state = plat::RequestLineReader::State::Wants;
    // Ten chunks of 1000 bytes with no newline. The loop stops at the first result other than
    // Wants, and by then the reader must have refused without holding more than LongestLine bytes.
    for (int i = 0; i < 10 && state == plat::RequestLineReader::State::Wants; ++i) {
        state = endless.Feed(chunk.data(), chunk.size());
    }
    EXPECT_EQ(state, plat::RequestLineReader::State::Refused);
    EXPECT_LE(endless.Line().Length(), plat::CommandRequest::LongestLine);

    plat::RequestLineReader withNul;
    // Seven bytes, with a NUL after "quit", and the line is refused before its newline counts.
    EXPECT_EQ(withNul.Feed("quit\0x\n", 7), plat::RequestLineReader::State::Refused);
}

} // namespace
