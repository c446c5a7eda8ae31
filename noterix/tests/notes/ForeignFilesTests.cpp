// Notes files made elsewhere: saved as UTF-16 by a Windows editor, or cut
// short by a copy that did not finish.

#include "KeeperTest.h"
#include "notes/Utf16.h"
#include "plat/DiskFile.h"

#include <string>

using plat::String;

namespace {

// Adds nothing to NotesKeeperTest: it gives these tests a suite name of their own, with the keeper
// fixture's folders, scripted user and helpers.
class ForeignFilesTest : public NotesKeeperTest {};

// The text in UTF-16 of the given order, with its mark.
std::string Utf16(const std::u16string& text, bool littleEndian) {
    // The two-byte order mark comes first, in the same byte order as the units after it, so that
    // Utf16MarkOf can read the order back from the bytes.
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : text) {
        // Each 16-bit unit splits into its low and high byte. For 0x20AC, low is 0xAC and high is
        // 0x20, so little-endian appends AC 20 and big-endian appends 20 AC. A character beyond 16
        // bits is already two units in a std::u16string, so no pairing is done here.
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

// Converts raw file bytes the way a load would. The order comes from the mark at the start, and
// the whole buffer, mark included, goes to Utf16ToUtf8; the expected results show no mark in the
// output. The std::string is built from Length(), so the result is not cut short at a NUL.
std::string Utf8Of(const std::string& bytes) {
    const String text =
        Utf16ToUtf8(bytes.data(), bytes.size(), Utf16MarkOf(bytes.data(), bytes.size()));
    return std::string(text.c_str(), text.Length());
}

TEST(Utf16Text, EveryUnitBecomesItsUtf8AndWhatHasNoMeaningTheReplacement) {
    const std::string replacement = "\xEF\xBF\xBD";
    // Each case runs in both byte orders. A lone surrogate, a high surrogate with nothing after
    // it, and a NUL each become the three-byte replacement, and the text around them is kept.
    const struct {
        const char* name;
        std::u16string text;
        std::string utf8;
    } cases[] = {
        {"ascii", u"#milk\r\n", "#milk\r\n"},
        {"latin and euro", u"Caf\u00E9 \u20AC", "Caf\xC3\xA9 \xE2\x82\xAC"},
        {"a surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"a lone high surrogate", std::u16string{0xD800, u'a'}, replacement + "a"},
        {"a lone low surrogate", std::u16string{0xDC00}, replacement},
        {"a high surrogate at the end", std::u16string{u'a', 0xDBFF}, "a" + replacement},
        {"a NUL", std::u16string{u'a', 0, u'b'}, "a" + replacement + "b"},
    };
    for (const auto& c : cases) {
        for (const bool little : {true, false}) {
            EXPECT_EQ(Utf8Of(Utf16(c.text, little)), c.utf8) << c.name << (little ? " LE" : " BE");
        }
    }
    // The mark plus two units plus a stray byte make seven bytes. The last byte cannot form a
    // unit, so it is dropped and only "ab" comes out.
    EXPECT_EQ(Utf8Of(Utf16(u"ab", true) + "x"), "ab") << "an odd last byte";
    // A plain notes file begins with these same two bytes from its header, so they must never be
    // taken for a UTF-16 mark.
    EXPECT_EQ(Utf16MarkOf("!N", 2), Utf16Order::None);
    EXPECT_EQ(Utf16MarkOf("\xEF\xBB\xBF", 3), Utf16Order::None) << "UTF-8's mark";
}

// The file uses CRLF line ends and includes a character that needs a surrogate pair, so the pair
// must be joined before the text is parsed. The loaded text drops each line's leading '#' and the
// line break before the end marker.
TEST_F(ForeignFilesTest, AUtf16FileReadsAsTheSameFileInUtf8) {
    const std::u16string file =
        u"!Noterix: 1.06\r\n[start:note]\r\nposition: 10 20\r\nvisible: yes\r\n"
        u"[start:contents]\r\n#Caf\u00E9 list\r\n#\U0001F600 and more\r\n[end:contents]\r\n"
        u"[end:note]\r\n[start:note]\r\n[start:contents]\r\n#second\r\n[end:contents]\r\n"
        u"[end:note]\r\n";
    for (const bool little : {true, false}) {
        // Each pass overwrites the file and loads it into a fresh store, so the second byte
        // order's notes never add to the first's count.
        TestFolder::WriteFile(NotesPath(), Utf16(file, little));
        NoteStore store;
        ASSERT_TRUE(store.LoadFromFile(plat::FileSpec(String(NotesPath().c_str())))) << little;
        ASSERT_EQ(store.Count(), 2u) << little;
        Note* note = nullptr;
        store.GetAt(0, note);
        EXPECT_STREQ(note->PeekText().c_str(), "Caf\xC3\xA9 list\r\n\xF0\x9F\x98\x80 and more");
        EXPECT_EQ(note->X(), 10);
        EXPECT_TRUE(note->IsVisible());
        store.GetAt(1, note);
        EXPECT_STREQ(note->PeekText().c_str(), "second");
    }
}

// The first note claims 4 bytes but holds 5, yet its end markers make it whole. The second claims
// 22, and the file stops after 14 with no end marker; that combination is what counts as cut
// short.
TEST_F(ForeignFilesTest, AFileCutShortInsideANoteLoadsItAsFarAsItGoesAndIsKeptAside) {
    // "Shopping\r\nmilk\r\nbread" is 22 bytes; the file ends after "milk".
    const std::string cut = "!Noterix: 1.06\r\n[start:note]\r\ncontent-length: 4\r\n"
                            "[start:contents]\r\n#whole\r\n[end:contents]\r\n[end:note]\r\n"
                            "[start:note]\r\nvisible: yes\r\ncontent-length: 22\r\n"
                            "[start:contents]\r\n#Shopping\r\n#milk\r\n";
    TestFolder::WriteFile(NotesPath(), cut);
    NotFirstRun();
    {
        NotesKeeper keeper(user);
        ASSERT_TRUE(keeper.StartUp());
        EXPECT_EQ(Titles(keeper), (std::vector<std::string>{"whole", "Shopping"}));
        Note* note = nullptr;
        keeper.Store().GetAt(1, note);
        EXPECT_STREQ(note->PeekText().c_str(), "Shopping\r\nmilk");
        const std::vector<std::string> kept =
            NamesStartingWith(documents, "Noterix.notes.cut-short-");
        ASSERT_EQ(kept.size(), 1u);
        // The copy kept aside holds the file byte for byte as it was found, from before any save
        // rewrote it.
        EXPECT_EQ(TestFolder::ReadFile(documents + "/" + kept[0]), cut);
        ASSERT_EQ(user.alerts.size(), 1u);
        // The alert names the cut note by its title in quotes, and it names the kept copy's file.
        EXPECT_NE(user.alerts[0].find("\"Shopping\""), std::string::npos) << user.alerts[0];
        EXPECT_NE(user.alerts[0].find(kept[0]), std::string::npos) << user.alerts[0];
        keeper.Quit();
    }
    // Saved whole, it is no longer cut short: nothing more is kept or told.
    ScriptedUser later;
    NotesKeeper keeper(later);
    ASSERT_TRUE(keeper.StartUp());
    EXPECT_EQ(NamesStartingWith(documents, "Noterix.notes.cut-short-").size(), 1u);
    EXPECT_TRUE(later.alerts.empty()) << later.alerts[0];
}

// None of these files is cut short. Without a length there is nothing to fall short of. In the
// second case, 8 is exactly the loaded text "Shopping". In the third, end markers close the note
// whatever length it claims.
TEST_F(ForeignFilesTest, OnlyATextShorterThanItsLengthAtTheFilesEndIsCutShort) {
    const struct {
        const char* name;
        std::string file;
    } whole[] = {
        {"no length", "[start:note]\r\n[start:contents]\r\n#Shopping\r\n"},
        {"length reached",
         "[start:note]\r\ncontent-length: 8\r\n[start:contents]\r\n#Shopping\r\n"},
        {"end marker", "[start:note]\r\ncontent-length: 99\r\n[start:contents]\r\n#a\r\n"
                       "[end:contents]\r\n[end:note]\r\n"},
    };
    for (const auto& c : whole) {
        TestFolder::WriteFile(NotesPath(), "!Noterix: 1.06\r\n" + c.file);
        NoteStore store;
        ASSERT_TRUE(store.LoadFromFile(plat::FileSpec(String(NotesPath().c_str())))) << c.name;
        EXPECT_EQ(store.Count(), 1u) << c.name;
        EXPECT_TRUE(store.CutShortNote().IsEmpty()) << c.name;
    }
}

} // namespace
