/*
 * Tests the notes file reader and writer in NoteStore, from both directions: header and version
 * detection, record keys, malformed and overflowing values, record boundaries, the exact bytes
 * written, write failures, random round trips, sync lines for deleted and grown notes, keep-above,
 * and picked colours. Most tests write bytes to a real file in a temporary folder and read them
 * back through plat::DiskFile, as the program does. Some also read through plat::MemoryFile. The
 * writer's output is caught in a StringFile. The global error stack is cleared around each test,
 * so Top() shows only errors raised by that test.
 */
#include "StringFile.h"
#include "TestFolder.h"
#include "notes/GuidText.h"
#include "notes/NoteStore.h"
#include "notes/Resources.h"
#include "plat/DiskFile.h"
#include "plat/ErrorStack.h"
#include "plat/MemoryFile.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using plat::String;

namespace {

// Fixture shared by every TEST_F: a fixed time zone, a scratch folder, and an error stack that
// starts empty.
class NotesFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resources are installed before any read, because the tests compare error messages and
        // default note values.
        InstallNoterixResources();
        plat::ErrorStateStack::Get().Clear();
    }
    // The error stack is a process-wide singleton, so it is cleared again here to keep errors from
    // leaking into the next test.
    void TearDown() override { plat::ErrorStateStack::Get().Clear(); }

    // Reads the bytes the way the program reads the notes file, from disk.
    bool ReadDisk(NoteStore& store, const std::string& bytes) {
        // Every call overwrites the same file name, so one helper serves many cases within a test.
        const std::string path = folder.Join("Noterix.notes");
        TestFolder::WriteFile(path, bytes);
        plat::DiskFile file;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(file.Open(plat::FileSpec(String(path.c_str())), plat::File::ReadMode));
        return store.Read(file);
    }

    // Turns GetAt's out-parameter into a reference so tests can chain calls; tests check Count
    // first, since the pointer is dereferenced whatever GetAt returns.
    static Note& At(NoteStore& store, std::size_t index) {
        Note* note = nullptr;
        EXPECT_TRUE(store.GetAt(index, note));
        return *note;
    }

    // UTC keeps seconds and formatted times in step: 1032128220 s is 11945 days plus 80220 s,
    // which is 2002/09/15 22:17.
    ScopedTimeZone zone{"UTC0"};
    TestFolder folder;
};

// The body must end with its own line break, so that the end marker starts a fresh line.
std::string Record(const std::string& body) {
    return "[start:note]\r\n" + body + "[end:note]\r\n";
}

// The same header line the writer emits, as the golden bytes below show.
const std::string header = "!Noterix: 1.06\r\n";

} // namespace

TEST_F(NotesFormatTest, HeadersAndVersions) {
    struct Case {
        const char* file;
        bool ok;
        std::uint32_t major, minor;
    };
    // A header is accepted with or without a line end. A version that cannot be read falls back to
    // 1.0, spaces before the number are skipped and trailing words are ignored. One leading UTF-8
    // byte-order mark is allowed, but two marks or a partial mark are not. A rejected header
    // reports 99.99.
    const Case cases[] = {
        {"!Noterix: 1.06\r\n", true, 1, 6},
        {"!Noterix: 1.06", true, 1, 6}, // only the header, no line end
        {"!pinnet\r\n", true, 1, 0},
        {"!Noterix\r\n", true, 1, 0},
        {"!Noterix:   2.5 beta\r\n", true, 2, 5},
        {"!Noterix: x.06\r\n", true, 1, 0},
        {"\xEF\xBB\xBF!Noterix: 1.06\r\n", true, 1, 6}, // an editor's byte-order mark
        {"\xEF\xBB\xBF\xEF\xBB\xBF!Noterix: 1.06\r\n", false, 99, 99},
        {"\xEF\xBB!Noterix: 1.06\r\n", false, 99, 99},
        {"Some other file\r\n", false, 99, 99},
    };
    for (const Case& c : cases) {
        NoteStore store;
        // Each case gets a fresh store, but the error stack is shared, so it is cleared per case.
        plat::ErrorStateStack::Get().Clear();
        EXPECT_EQ(ReadDisk(store, c.file), c.ok) << c.file;
        EXPECT_EQ(store.FileVersionMajor(), c.major) << c.file;
        EXPECT_EQ(store.FileVersionMinor(), c.minor) << c.file;
        // None of these files hold a record, so even an accepted header yields no notes.
        EXPECT_EQ(store.Count(), 0u);
        if (!c.ok) {
            const plat::ErrorInfo& top = plat::ErrorStateStack::Get().Top();
            EXPECT_EQ(top.code, 1u);
            EXPECT_EQ(top.severity, 2u);
            EXPECT_STREQ(top.message.c_str(),
                         "The file containing the Noterix notes is of the wrong format (Header not "
                         "recognised), and some of the notes may not have loaded correctly.");
        }
    }
}

TEST_F(NotesFormatTest, KeysOfARecord) {
    NoteStore store;
    // Key names ignore letter case and the blank after the colon is optional. An unknown key is
    // skipped, and content-length does not limit the text read: the text is still Hello.
    ASSERT_TRUE(
        ReadDisk(store, header + Record("TIME-CREATED: 2002/09/15 22:17\r\n"
                                        "time-modified:2004/02/29 01:32\r\n"
                                        "time-accessed: 2003/02/29 01:33\r\n"
                                        "time-born: 2002/01/01 00:00\r\n"
                                        "Position: - 72 +59\r\n"
                                        "size: 296 216\r\n"
                                        "colour: #ff0000\r\n"
                                        "visible: YES\r\n"
                                        "folded: yes \r\n"
                                        "guid: 9be2255defab639a41216265bd5b2834\r\n"
                                        "content-length: 99999999\r\n"
                                        "unknown: key\r\n"
                                        "[start:contents]\r\n#Hello\r\n[end:contents]\r\n")));
    ASSERT_EQ(store.Count(), 1u);
    Note& note = At(store, 0);
    EXPECT_EQ(note.Created().Seconds(), 1032128220);
    // 2004 is a leap year, so 29 February is accepted here, while the same date in 2003 is
    // rejected.
    EXPECT_STREQ(note.Modified().Format("%Y/%m/%d %H:%M").c_str(), "2004/02/29 01:32");
    EXPECT_EQ(note.Accessed().Seconds(), 0); // 2003 has no 29 February
    // A blank between the sign and the digits still gives -72; reading a position also marks the
    // note as placed.
    EXPECT_EQ(note.X(), -72);
    EXPECT_EQ(note.Y(), 59);
    EXPECT_TRUE(note.IsPlaced());
    EXPECT_EQ(note.Width(), 296);
    EXPECT_EQ(note.Height(), 216);
    // The red on the colour line comes back as its pale tint 255 204 204, not as 255 0 0.
    EXPECT_EQ(note.GetColour(), (plat::Colour{255, 204, 204}));
    // YES in capitals counts as yes, so only an exact word, ignoring case, is accepted.
    EXPECT_TRUE(note.IsVisible());
    EXPECT_FALSE(note.IsFolded()); // "yes " with a trailing blank is not yes
    EXPECT_STREQ(GuidToText(note.PeekGuid()).c_str(), "9be2255defab639a41216265bd5b2834");
    // The leading '#' of a content line is stripped, and the title is taken from the text.
    EXPECT_STREQ(note.PeekText().c_str(), "Hello");
    EXPECT_STREQ(note.Title().c_str(), "Hello");
    // Loading a note does not mark it dirty, so an unchanged file is not saved again.
    EXPECT_FALSE(note.IsDirty());
}

TEST_F(NotesFormatTest, MalformedKeysLeaveFieldsAlone) {
    NoteStore store;
    // Each line is malformed in one way: a missing second number, a non-number, a colour without
    // '#', five hex digits, a missing colon, a short guid, an impossible month or hour, an
    // out-of-range year, and a non-numeric length. None of them may change a field.
    ASSERT_TRUE(ReadDisk(store, header + Record("position: 10\r\n"
                                                "size: x 5\r\n"
                                                "colour: FF0000\r\n"
                                                "colour: #12345\r\n"
                                                "visible yes\r\n"
                                                "guid: 1234\r\n"
                                                "guid: 00000000000000000000000000000000\r\n"
                                                "time-created: 2002/13/01 10:00\r\n"
                                                "time-created: 2002/12/01 24:00\r\n"
                                                "time-created: 2100/01/01 00:00\r\n"
                                                "time-created: 99999999999/01/01 00:00\r\n"
                                                "content-length: lots\r\n")));
    ASSERT_EQ(store.Count(), 1u);
    Note& note = At(store, 0);
    EXPECT_FALSE(note.IsPlaced());
    // 160 is the default width, matching the "size: 160 100" the writer emits for a fresh note.
    EXPECT_EQ(note.Width(), 160);
    // 255 255 204 is the default tint, written as #FFFFCC.
    EXPECT_EQ(note.GetColour(), (plat::Colour{255, 255, 204}));
    EXPECT_FALSE(note.IsVisible());
    EXPECT_FALSE(note.PeekGuid().IsSet());
    EXPECT_NE(note.Created().Seconds(), 0); // still the creation default: now
}

TEST_F(NotesFormatTest, NumbersThatOverflowSaturate) {
    NoteStore store;
    // Values past 32-bit range are clamped rather than wrapped or rejected.
    ASSERT_TRUE(ReadDisk(store, header + Record("position: 99999999999 -99999999999\r\n"
                                                "size: 4294967296 2147483648\r\n")));
    Note& note = At(store, 0);
    EXPECT_EQ(note.X(), 2147483647);
    // Written as -2147483647 - 1 because 2147483648 alone does not fit in an int literal.
    EXPECT_EQ(note.Y(), -2147483647 - 1);
    EXPECT_EQ(note.Width(), 2147483647);
    EXPECT_EQ(note.Height(), 2147483647);
}

TEST_F(NotesFormatTest, RecordBoundaries) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> texts;
    };
    // Content lines are joined with CR LF and no break follows the last line, so "#a" and "#b"
    // give "a\r\nb". Likewise "#", "#", "#text", "#" give "\r\n\r\ntext\r\n". Lines outside a
    // record are ignored, markers ignore case, and inside a contents block "[end:note]" is plain
    // text.
    const std::vector<Case> cases = {
        {"only the header", header, {}},
        {"keys before any record are ignored",
         header + "visible: yes\r\n#stray\r\n" + Record("#kept\r\n"),
         {"kept"}},
        {"a file that ends inside a note keeps it",
         header + "[start:note]\r\n#half\r\n#way",
         {"half\r\nway"}},
        {"a missing end marker keeps the unfinished note",
         header + "[start:note]\r\n#first\r\n" + Record("#second\r\n"),
         {"first", "second"}},
        {"an end marker without a note is ignored", header + "[end:note]\r\n" + Record(""), {""}},
        {"[end:note] inside the text does not end the record",
         header + Record("[start:contents]\r\n#[end:note]\r\n#after\r\n[end:contents]\r\n"),
         {"[end:note]\r\nafter"}},
        {"leading empty lines are kept",
         header + Record("#\r\n#\r\n#text\r\n#\r\n"),
         {"\r\n\r\ntext\r\n"}},
        {"a note of only line breaks", header + Record("#\r\n#\r\n"), {"\r\n"}},
        {"a byte-order mark before the header",
         "\xEF\xBB\xBF" + header + Record("#kept\r\n"),
         {"kept"}},
        {"markers ignore letter case",
         header + "[START:Note]\r\n#x\r\n[End:Note]\r\n#y\r\n",
         {"x"}},
        {"LF line ends", "!Noterix: 1.06\n[start:note]\n#a\n#b\n[end:note]\n", {"a\r\nb"}},
    };
    for (const Case& c : cases) {
        NoteStore store;
        EXPECT_TRUE(ReadDisk(store, c.file)) << c.name;
        // ASSERT so that At is never called past the number of notes actually read.
        ASSERT_EQ(store.Count(), c.texts.size()) << c.name;
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(std::string(At(store, i).PeekText().c_str()), c.texts[i]) << c.name;
        }
    }
}

TEST_F(NotesFormatTest, WriterGoldenBytes) {
    NoteStore store;
    auto* note = new Note;
    // Modified is 11700 s (3 h 15 min) after created, so 22:17 becomes 01:32 the next day.
    // Accessed is 60 s later, 01:33.
    note->SetCreated(plat::Time(1032128220));
    note->SetModified(plat::Time(1032139920));
    note->SetAccessed(plat::Time(1032139980));
    note->SetPosition(72, -59);
    note->SetSize(296, 216);
    // Orange is written as its tint, #FFE5CC.
    note->SetColour(plat::Colour::Orange);
    note->SetVisible(true);
    note->SetGuid(GuidFromText(String("9be2255defab639a41216265bd5b2834")));
    // The trailing break adds a final empty line, giving "#a", "#b", "#". content-length counts
    // the text's six bytes.
    note->LoadText(String("a\r\nb\r\n"));
    store.Add(note);
    auto* empty = new Note;
    // Set explicitly because a new note's creation time defaults to now, which would make the
    // bytes differ on every run.
    empty->SetCreated(plat::Time(0));
    // A fixed guid keeps the output exactly comparable.
    empty->SetGuid(GuidFromText(String("00000000000000000000000000000001")));
    store.Add(empty);
    StringFile file;
    ASSERT_TRUE(store.WriteAll(file));
    // Keys and yes/no are written in lower case, in a fixed order. An empty text gives an empty
    // contents block and a content-length of 0.
    const std::string expected = "!Noterix: 1.06\r\n"
                                 "[start:note]\r\n"
                                 "time-created: 2002/09/15 22:17\r\n"
                                 "time-modified: 2002/09/16 01:32\r\n"
                                 "time-accessed: 2002/09/16 01:33\r\n"
                                 "position: 72 -59\r\n"
                                 "size: 296 216\r\n"
                                 "colour: #FFE5CC\r\n"
                                 "visible: yes\r\n"
                                 "folded: no\r\n"
                                 "guid: 9be2255defab639a41216265bd5b2834\r\n"
                                 "content-length: 6\r\n"
                                 "[start:contents]\r\n"
                                 "#a\r\n"
                                 "#b\r\n"
                                 "#\r\n"
                                 "[end:contents]\r\n"
                                 "[end:note]\r\n"
                                 "[start:note]\r\n"
                                 "time-created: 1970/01/01 00:00\r\n"
                                 "time-modified: 1970/01/01 00:00\r\n"
                                 "time-accessed: 1970/01/01 00:00\r\n"
                                 "position: 0 0\r\n"
                                 "size: 160 100\r\n"
                                 "colour: #FFFFCC\r\n"
                                 "visible: no\r\n"
                                 "folded: no\r\n"
                                 "guid: 00000000000000000000000000000001\r\n"
                                 "content-length: 0\r\n"
                                 "[start:contents]\r\n"
                                 "[end:contents]\r\n"
                                 "[end:note]\r\n";
    EXPECT_EQ(file.bytes, expected);
    // A successful WriteAll clears the store's modified flag.
    EXPECT_FALSE(store.IsModified());
    // Writing fetched the text: the access time moved on for the next save.
    EXPECT_GT(note->Accessed().Seconds(), 1032139980);
}

TEST_F(NotesFormatTest, WriterSplitsEveryKindOfLineBreak) {
    struct Case {
        const char* text;
        const char* lines;
    };
    // CR LF, lone LF and lone CR each count as one break, but LF then CR is two. Text that begins
    // with '#' gets a second '#', because the reader strips only one.
    const Case cases[] = {
        {"a\r\nb", "#a\r\n#b\r\n"},      {"a\nb", "#a\r\n#b\r\n"}, {"a\rb", "#a\r\n#b\r\n"},
        {"a\n\rb", "#a\r\n#\r\n#b\r\n"}, // LF CR is two breaks
        {"a\r\n", "#a\r\n#\r\n"},        {"\r\n", "#\r\n#\r\n"},   {"#x", "##x\r\n"},
    };
    for (const Case& c : cases) {
        Note note;
        note.LoadText(String(c.text));
        StringFile file;
        ASSERT_TRUE(NoteStore::WriteNote(file, note));
        // 18 is the length of "[start:contents]" plus its CR LF, so the slice starts at the first
        // content line.
        const std::size_t start = file.bytes.find("[start:contents]\r\n") + 18;
        const std::size_t end = file.bytes.find("[end:contents]");
        EXPECT_EQ(file.bytes.substr(start, end - start), c.lines) << c.text;
    }
}

TEST_F(NotesFormatTest, AFailedWriteLeavesEverythingUnsaved) {
    // Each limit is handed to the file as failAfter. Whatever point the failure comes at, WriteAll
    // must report false, leave the store modified and put error 266 on top.
    for (std::size_t limit : {0u, 20u, 200u, 400u}) {
        NoteStore store;
        store.Add(new Note);
        store.Add(new Note);
        StringFile file;
        file.failAfter = limit;
        EXPECT_FALSE(store.WriteAll(file)) << limit;
        EXPECT_TRUE(store.IsModified()) << limit;
        EXPECT_EQ(plat::ErrorStateStack::Get().Top().code, 266u);
    }
}

TEST_F(NotesFormatTest, GeneratedTextsRoundTrip) {
    // Texts built from pieces that stress the line rules, empty lines at the
    // very start and texts of nothing but line breaks among them; every kind
    // of line break comes back as CR LF.
    const char* pieces[] = {"a",
                            "#",
                            "[end:note]",
                            "[start:note]",
                            "\r\n",
                            "\n",
                            "\r",
                            " ",
                            "time-created: 2001/01/01 00:00",
                            "\xC3\xA9",
                            "\n\r"};
    // A fixed seed makes every round repeatable, so the round printed on failure can be replayed.
    std::mt19937 random(20261209);
    for (int round = 0; round < 200; ++round) {
        std::string text;
        // From 0 to 12 pieces, so the empty text is among the cases.
        const int count = static_cast<int>(random() % 13);
        for (int i = 0; i < count; ++i) {
            text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
        }
        // Builds the text the reader should return: CR LF is kept as one break and any lone CR or
        // LF becomes CR LF. "\n\r" therefore becomes two breaks.
        std::string expected;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                expected += "\r\n";
                ++i;
            } else if (text[i] == '\r' || text[i] == '\n') {
                expected += "\r\n";
            } else {
                expected += text[i];
            }
        }
        NoteStore store;
        auto* note = new Note;
        note->SetText(String(text.c_str()));
        store.Add(note);
        StringFile file;
        ASSERT_TRUE(store.WriteAll(file));
        NoteStore again;
        // The bytes are read back from memory here and from disk below, so both file kinds are
        // covered.
        plat::MemoryFile memory;
        ASSERT_TRUE(
            memory.CreateAndOpen(file.bytes.data(), file.bytes.size(), plat::File::ReadMode));
        ASSERT_TRUE(again.Read(memory));
        ASSERT_EQ(again.Count(), 1u);
        EXPECT_EQ(std::string(At(again, 0).PeekText().c_str()), expected) << round;
        // The guid the writer put out reads back equal to the one in memory.
        EXPECT_EQ(At(again, 0).PeekGuid(), note->PeekGuid());
        // And from disk, the way the program reads it.
        NoteStore fromDisk;
        ASSERT_TRUE(ReadDisk(fromDisk, file.bytes));
        EXPECT_EQ(std::string(At(fromDisk, 0).PeekText().c_str()), expected) << round;
    }
}

TEST_F(NotesFormatTest, AVeryLongLineAndAVeryLargeNoteReadWhole) {
    // A 3 MiB line, far larger than the content-length of 5 given before it; the hint must not cut
    // the text.
    const std::string line(3 * 1024 * 1024, 'q');
    std::string many;
    for (int i = 0; i < 20000; ++i) {
        many += "#line " + std::to_string(i) + "\r\n";
    }
    NoteStore store;
    ASSERT_TRUE(
        ReadDisk(store, header + Record("content-length: 5\r\n#" + line + "\r\n") + Record(many)));
    ASSERT_EQ(store.Count(), 2u);
    EXPECT_EQ(At(store, 0).PeekText().Length(), line.size());
    // Each of the 20000 lines loses its '#', and the last CR LF is not part of the text, so the
    // total drops by 20000 plus 2.
    EXPECT_EQ(At(store, 1).PeekText().Length(), many.size() - 20000 - 2);
}

TEST_F(NotesFormatTest, RepeatedLengthHintsInsideTheTextChangeNothing) {
    std::string body = "content-length: 99999999\r\n";
    for (int i = 0; i < 2000; ++i) {
        // The content-length lines between text lines are read as keys, not text, and do not cut
        // the note short.
        body += "#line\r\ncontent-length: 1048575\r\n";
    }
    NoteStore store;
    ASSERT_TRUE(ReadDisk(store, header + Record(body)));
    ASSERT_EQ(store.Count(), 1u);
    // The text is 2000 "line"s joined by 1999 CR LFs: 8000 + 3998 = 11998 = 2000 * 6 - 2.
    EXPECT_EQ(At(store, 0).PeekText().Length(), 2000u * 6 - 2);
}

TEST(NotesSyncLines, DeletedNotesAndTheTextANoteGrewFromSurviveAWriteAndARead) {
    NoteStore store;
    auto* kept = new Note;
    kept->SetGuid(GuidFromText(String("0000000000000000000000000000000a")));
    kept->LoadText(String("first"));
    // Marks the loaded text as the one on file, so the later SetText records "first" as the text
    // the note grew from.
    kept->MarkTextInFile(); // as read from the file
    kept->SetText(String("first, then more"));
    store.Add(kept);
    auto* gone = new Note;
    gone->SetGuid(GuidFromText(String("0000000000000000000000000000000b")));
    gone->LoadText(String("old"));
    store.Add(gone);
    // Deleting keeps the note's guid and a hash of its text, which the writer puts out as a
    // deleted-note line.
    store.Delete(gone);
    StringFile file;
    ASSERT_TRUE(store.WriteAll(file));
    // Before the first record, where older readers skip them.
    EXPECT_LT(file.bytes.find("deleted-note: 0000000000000000000000000000000b "),
              file.bytes.find("[start:note]"));
    NoteStore read;
    plat::MemoryFile again;
    ASSERT_TRUE(again.CreateAndOpen(file.bytes.data(), file.bytes.size(), plat::File::ReadMode));
    ASSERT_TRUE(read.Read(again));
    // The deleted note comes back in DeletedNotes rather than as a note, so Count is 1.
    ASSERT_EQ(read.DeletedNotes().size(), 1u);
    EXPECT_EQ(read.DeletedNotes()[0].guid,
              GuidFromText(String("0000000000000000000000000000000b")));
    EXPECT_EQ(read.DeletedNotes()[0].text, TextHash(String("old")));
    Note* note = nullptr;
    ASSERT_TRUE(read.GetAt(0, note));
    EXPECT_EQ(read.Count(), 1u);
    EXPECT_EQ(note->ParentHash(), TextHash(String("first")));
    // A note unchanged since it was read names no text it grew from.
    NoteStore plain;
    auto* untouched = new Note;
    untouched->LoadText(String("same"));
    untouched->MarkTextInFile();
    plain.Add(untouched);
    StringFile plainFile;
    ASSERT_TRUE(plain.WriteAll(plainFile));
    // The text matches what is on file, so no based-on line is written.
    EXPECT_EQ(plainFile.bytes.find("based-on:"), std::string::npos);
}

TEST_F(NotesFormatTest, KeepAboveIsWrittenOnlyForANoteSetApartFromTheOptions) {
    NoteStore store;
    // keep-above takes no or yes in any case. A record without the key keeps no value of its own,
    // so it follows the options.
    ASSERT_TRUE(ReadDisk(store, header + Record("keep-above: no\r\n#low\r\n") +
                                    Record("keep-above: YES\r\n#high\r\n") + Record("#plain\r\n")));
    ASSERT_EQ(store.Count(), 3u);
    EXPECT_EQ(At(store, 0).KeepAbove(), std::optional<bool>(false));
    EXPECT_EQ(At(store, 1).KeepAbove(), std::optional<bool>(true));
    EXPECT_EQ(At(store, 2).KeepAbove(), std::nullopt);
    EXPECT_FALSE(At(store, 0).IsDirty());
    StringFile file;
    ASSERT_TRUE(store.WriteAll(file));
    std::size_t lines = 0;
    for (std::size_t at = file.bytes.find("keep-above:"); at != std::string::npos;
         at = file.bytes.find("keep-above:", at + 1)) {
        ++lines;
    }
    // Only the two notes that carried the key get it back on writing.
    EXPECT_EQ(lines, 2u) << "a note that follows the options has no line";
    EXPECT_NE(file.bytes.find("keep-above: no\r\n"), std::string::npos);
    EXPECT_NE(file.bytes.find("keep-above: yes\r\n"), std::string::npos);
}

namespace {

// A note as the writer puts it, with its colour line and, after its
// identifier, the line of a colour its user picked (if any).
std::string ColouredRecord(const std::string& colourLine, const std::string& pickedLine) {
    // Mirrors the writer's layout, so a file read unchanged should be written back byte for byte.
    // The picked line goes right after the guid.
    return "[start:note]\r\n"
           "time-created: 2002/09/15 22:17\r\n"
           "time-modified: 2002/09/16 01:32\r\n"
           "time-accessed: 2002/09/16 01:33\r\n"
           "position: 72 59\r\n"
           "size: 296 216\r\n" +
           colourLine +
           "visible: yes\r\n"
           "folded: no\r\n"
           "guid: 9be2255defab639a41216265bd5b2834\r\n" +
           pickedLine +
           "content-length: 4\r\n"
           "[start:contents]\r\n"
           "#Plan\r\n"
           "[end:contents]\r\n"
           "[end:note]\r\n";
}

} // namespace

// A picked colour is kept on a line of its own beside the colour line, which
// holds its tint for older versions (they skip the line and show the tint);
// a file without the line is written back byte for byte.
TEST_F(NotesFormatTest, APickedColourHasALineOfItsOwnAndOldFilesStayAsTheyWere) {
    // #CCE5FF is 204 229 255, the tint shown when no valid picked colour is present.
    const std::string tint = "colour: #CCE5FF\r\n";
    // #6496C8 is 100 150 200, the picked colour itself.
    const std::string picked = "picked-colour: #6496C8\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        plat::Colour shown;
        bool isPicked;
        std::string written;
    };
    const std::string plainFile = header + ColouredRecord("colour: #CCFFCC\r\n", "");
    const std::string pickedFile = header + ColouredRecord(tint, picked);
    // A picked line may come first, use any letter case, or omit the blank after the colon, and it
    // is still written in its usual place. A line cut short or without digits is dropped, and the
    // colour falls back to the tint.
    const Case cases[] = {
        {"an older file", plainFile, {204, 255, 204}, false, plainFile},
        {"a picked colour", pickedFile, {100, 150, 200}, true, pickedFile},
        {"the picked line first",
         header + ColouredRecord(picked + tint, ""),
         {100, 150, 200},
         true,
         pickedFile},
        {"lower-case digits",
         header + ColouredRecord(tint, "PICKED-COLOUR:#6496c8\r\n"),
         {100, 150, 200},
         true,
         pickedFile},
        {"a picked line cut short",
         header + ColouredRecord(tint, "picked-colour: #6496\r\n"),
         {204, 229, 255},
         false,
         header + ColouredRecord(tint, "")},
        {"a picked line without digits",
         header + ColouredRecord(tint, "picked-colour:\r\n"),
         {204, 229, 255},
         false,
         header + ColouredRecord(tint, "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NoteStore store;
        ASSERT_TRUE(ReadDisk(store, c.bytes));
        ASSERT_EQ(store.Count(), 1u);
        const Note& note = At(store, 0);
        EXPECT_EQ(note.GetColour(), c.shown);
        EXPECT_EQ(note.PickedColour().has_value(), c.isPicked);
        // Reading never dirties a note, even when the bytes it would write differ from those read.
        EXPECT_FALSE(note.IsDirty());
        StringFile file;
        ASSERT_TRUE(store.WriteAll(file));
        EXPECT_EQ(file.bytes, c.written);
    }

    // Picked in this version: shown as picked, its tint on the colour line;
    // one of the seven colours chosen afterwards takes the line away.
    NoteStore store;
    ASSERT_TRUE(ReadDisk(store, plainFile));
    Note& note = At(store, 0);
    // Picking a colour marks the note dirty, and the colour line then holds its tint, #CCE5FF.
    note.SetPickedColour(plat::Colour{100, 150, 200});
    EXPECT_TRUE(note.IsDirty());
    StringFile file;
    ASSERT_TRUE(store.WriteAll(file));
    EXPECT_NE(file.bytes.find(tint + "visible:"), std::string::npos) << file.bytes;
    EXPECT_NE(file.bytes.find(picked), std::string::npos) << file.bytes;
    // Choosing one of the standard colours clears the picked colour; green is shown as its tint,
    // 204 255 204.
    note.SetColour(plat::Colour{0, 255, 0});
    EXPECT_FALSE(note.PickedColour().has_value());
    EXPECT_EQ(note.GetColour(), (plat::Colour{204, 255, 204}));
    StringFile green;
    ASSERT_TRUE(store.WriteAll(green));
    EXPECT_EQ(green.bytes.find("picked-colour:"), std::string::npos) << green.bytes;
}
