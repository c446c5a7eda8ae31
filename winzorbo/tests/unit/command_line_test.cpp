/*
 * Checks parse_command_line against accepted, combined and rejected argument lists. Each test
 * builds a word list, and the local parse helper puts a program name in front of it. The fields of
 * the returned CommandLine are then compared with what is expected. A result counts as accepted
 * when its error text is empty. The defaults seen here are strict style, a target of 3, no
 * fullscreen and no playfield.
 */
#include "startup/command_line.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
// Takes the vector by value so it can insert the program name as argv[0]; the const_cast only fits
// the char** signature of parse_command_line.
CommandLine parse(std::vector<const char*> words) {
    words.insert(words.begin(), "WinZorbo");
    return parse_command_line(static_cast<int>(words.size()), const_cast<char**>(words.data()));
}
} // namespace

TEST(CommandLine, PlayWithStyleAndTarget) {
    CommandLine line = parse({"--play", "twobase", "--style", "bouncy", "--target", "5"});
    EXPECT_TRUE(line.error.empty());
    EXPECT_EQ(line.play, "twobase");
    EXPECT_EQ(line.style, style_bouncy);
    EXPECT_EQ(line.target, 5);
    EXPECT_FALSE(line.fullscreen);

    CommandLine plain = parse({"--fullscreen"});
    EXPECT_TRUE(plain.fullscreen);
    EXPECT_TRUE(plain.play.empty());
    EXPECT_EQ(plain.style, style_strict);
    EXPECT_EQ(plain.target, 3);
}

TEST(CommandLine, PilotsForTheSession) {
    CommandLine line = parse({"--pilot", "2=normal", "--play", "arena"});
    EXPECT_TRUE(line.error.empty());
    // Seats 1 and 2 map to indices 0 and 1; a seat never named by --pilot stays unset, which tests
    // as false.
    EXPECT_FALSE(line.pilots[0]);
    EXPECT_EQ(line.pilots[1], pilot_normal);
    CommandLine both = parse({"--pilot", "1=hard", "--pilot", "2=player"});
    EXPECT_EQ(both.pilots[0], pilot_hard);
    EXPECT_EQ(both.pilots[1], pilot_player);
    EXPECT_FALSE(parse({}).pilots[1]);
}

TEST(CommandLine, RefusesWhatItCannotUse) {
    // Each list must fail on its own: an unknown style, targets out of range or not wholly
    // numeric, options missing their value, a stray word, and pilot specs with a seat past 2, an
    // unknown level, no '=' or empty sides.
    const std::vector<std::vector<const char*>> bad = {
        {"--style", "wobbly"},
        {"--target", "0"},
        {"--target", "3x"},
        {"--target", "-1"},
        {"--target", "1000"},
        {"--play"},
        {"--sound"},
        {"extra"},
        {"--pilot", "3=normal"},
        {"--pilot", "2=expert"},
        {"--pilot", "2normal"},
        {"--pilot", "2=idle"},
        {"--pilot", "="},
        {"--pilot"},
    };
    for (const auto& words : bad) {
        // Streams the first word, so a failure shows which list was wrongly accepted.
        EXPECT_FALSE(parse(words).error.empty()) << words[0];
    }
}

TEST(CommandLine, HelpAndVersionStandAlongsideTheOtherOptions) {
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"--version"}).version);
    CommandLine both = parse({"--fullscreen", "--version", "--play", "twobase"});
    EXPECT_TRUE(both.error.empty());
    EXPECT_TRUE(both.version);
    EXPECT_EQ(both.play, "twobase");
    // A playfield may be called anything, "--help" too: it is the value.
    EXPECT_FALSE(parse({"--play", "--help"}).help);
    // Error texts are matched as substrings, so wording around them may change without breaking
    // the test.
    EXPECT_NE(parse({"--target"}).error.find("--target needs a value"), std::string::npos);
    EXPECT_NE(parse({"-h"}).error.find("unknown argument: -h"), std::string::npos);
}
