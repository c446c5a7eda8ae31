// Reading the notes file. The reader is tolerant: keys come in any order,
// unknown lines are skipped, and a malformed key line leaves its field as
// it was.

#include "notes/GuidText.h"
#include "notes/LocalTimeText.h"
#include "notes/NoteStore.h"
#include "notes/ReminderText.h"
#include "notes/Resources.h"
#include "notes/Utf16.h"
#include "plat/ErrorStack.h"
#include "plat/MemoryFile.h"
#include "plat/ResourceID.h"
#include "plat/TextScanner.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The text of a note may announce its length; it is only a hint for the
// buffer, and a hint this large is not believed.
constexpr std::uint32_t LargestLengthHint = 1048576;

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

bool SkipPastColon(plat::TextScanner& scan) {
    plat::String key;
    scan.ReadUntil(key, ":", false);
    return scan.SkipIfIn(":");
}

void ParseTime(const plat::String& line, Note& note) {
    plat::TextScanner scan(line.Mid(5)); // after "time-"
    plat::String name;
    if (!scan.ReadUntil(name, ":", false)) {
        return;
    }
    scan.SkipIfIn(":");
    scan.SkipSpace();
    plat::Time time;
    if (!ScanLocalTime(scan, time, Seconds::Refused)) {
        return;
    }
    if (name.EqualsNoCase("created")) {
        note.SetCreated(time);
    } else if (name.EqualsNoCase("modified")) {
        note.SetModified(time);
    } else if (name.EqualsNoCase("accessed")) {
        note.SetAccessed(time);
    }
}

bool ParsePair(const plat::String& line, std::int32_t& first, std::int32_t& second) {
    plat::TextScanner scan(line);
    if (!SkipPastColon(scan)) {
        return false;
    }
    scan.SkipSpace();
    if (!scan.ReadSigned(first)) {
        return false;
    }
    scan.SkipSpace();
    return scan.ReadSigned(second);
}

// Whatever comes before the first "#", then three pairs of hexadecimal
// digits.
bool ParseColour(const plat::String& line, plat::Colour& colour) {
    plat::TextScanner scan(line);
    plat::String skipped;
    scan.ReadUntil(skipped, "#", false);
    std::uint32_t red = 0, green = 0, blue = 0;
    if (!scan.SkipIfIn("#") || !scan.ReadHex(red, 2) || !scan.ReadHex(green, 2) ||
        !scan.ReadHex(blue, 2)) {
        return false;
    }
    colour = plat::Colour{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                          static_cast<std::uint8_t>(blue)};
    return true;
}

// "yes" sets the flag; anything else after the colon clears it.
bool ParseFlag(const plat::String& line, bool& value) {
    plat::TextScanner scan(line);
    if (!SkipPastColon(scan)) {
        return false;
    }
    scan.SkipSpace();
    const plat::String rest = line.Mid(scan.Position());
    value = rest.EqualsNoCase("yes");
    return true;
}

void ParseGuid(const plat::String& line, Note& note) {
    plat::TextScanner scan(line);
    plat::String text;
    if (!SkipPastColon(scan)) {
        return;
    }
    scan.SkipSpace();
    if (scan.ReadN(text, 32)) {
        note.SetGuid(GuidFromText(text));
    }
}

// "based-on:" and 16 hexadecimal digits.
void ParseParent(const plat::String& line, Note& note) {
    plat::TextScanner scan(line);
    std::uint32_t high = 0, low = 0;
    if (!SkipPastColon(scan)) {
        return;
    }
    scan.SkipSpace();
    if (scan.ReadHex(high, 8) && scan.ReadHex(low, 8)) {
        note.SetParentHash((static_cast<std::uint64_t>(high) << 32) | low);
    }
}

// The length a note says its text has; 0 when it says nothing readable.
std::uint64_t ParseLength(const plat::String& line) {
    plat::TextScanner scan(line);
    std::uint32_t length = 0;
    if (SkipPastColon(scan)) {
        scan.SkipSpace();
        if (!scan.ReadUnsigned(length)) {
            length = 0;
        }
    }
    return length;
}

// A hint no larger than the file itself is believed: a large note then takes
// one buffer of its size instead of growing through copies twice as large.
std::uint64_t LengthHint(std::uint64_t length, std::uint64_t largest) {
    return std::min<std::uint64_t>(length, std::max<std::uint64_t>(largest, LargestLengthHint));
}

void ParseKeyLine(const plat::String& line, Note& note, plat::String& text, bool textStarted,
                  std::uint64_t fileSize, std::uint64_t& declared) {
    std::int32_t a = 0, b = 0;
    bool flag = false;
    if (line.StartsWithNoCase("time-")) {
        ParseTime(line, note);
    } else if (line.StartsWithNoCase("position:")) {
        if (ParsePair(line, a, b)) {
            note.LoadPosition(a, b);
        }
    } else if (line.StartsWithNoCase("size:")) {
        if (ParsePair(line, a, b)) {
            note.LoadSize(a, b);
        }
    } else if (line.StartsWithNoCase(NoteStore::ColourKey)) {
        if (plat::Colour colour; ParseColour(line, colour)) {
            note.LoadColour(colour);
        }
    } else if (line.StartsWithNoCase(NoteStore::PickedColourKey)) {
        if (plat::Colour colour; ParseColour(line, colour)) {
            note.LoadPickedColour(colour);
        }
    } else if (line.StartsWithNoCase("visible:")) {
        if (ParseFlag(line, flag)) {
            note.SetVisible(flag);
        }
    } else if (line.StartsWithNoCase("folded:")) {
        if (ParseFlag(line, flag)) {
            note.SetFolded(flag);
        }
    } else if (line.StartsWithNoCase("guid:")) {
        ParseGuid(line, note);
    } else if (line.StartsWithNoCase("based-on:")) {
        ParseParent(line, note);
    } else if (line.StartsWithNoCase("keep-above:")) {
        if (ParseFlag(line, flag)) {
            note.LoadKeepAbove(flag);
        }
    } else if (line.StartsWithNoCase(ReminderKey)) {
        if (Reminder reminder; ParseReminder(line, reminder)) {
            note.LoadReminder(reminder);
        }
    } else if (line.StartsWithNoCase("content-length:")) {
        // The hint sizes the whole text, so it counts only before the text
        // starts; later ones would make every line reallocate a megabyte.
        declared = ParseLength(line);
        if (!textStarted) {
            text.Reserve(LengthHint(declared, fileSize) + 1);
        }
    }
}

void ParseVersion(const plat::String& header, std::uint32_t& major, std::uint32_t& minor) {
    plat::TextScanner scan(header);
    plat::String skipped;
    scan.ReadUntil(skipped, ":", false);
    major = 1;
    minor = 0;
    std::uint32_t readMajor = 0, readMinor = 0;
    if (!scan.SkipIfIn(":")) {
        return;
    }
    scan.SkipSpace();
    if (scan.ReadUnsigned(readMajor) && scan.SkipIfIn(".") && scan.ReadUnsigned(readMinor)) {
        major = readMajor;
        minor = readMinor;
    }
}

} // namespace

void NoteStore::ParseDeleted(const plat::String& line) {
    plat::TextScanner scan(line);
    plat::String guid;
    std::uint32_t high = 0, low = 0;
    if (!SkipPastColon(scan)) {
        return;
    }
    scan.SkipSpace();
    if (!scan.ReadN(guid, 32)) {
        return;
    }
    scan.SkipSpace();
    if (!scan.ReadHex(high, 8) || !scan.ReadHex(low, 8)) {
        return;
    }
    const plat::Guid id = GuidFromText(guid);
    if (id.IsSet()) {
        AddDeleted(Deleted{id, (static_cast<std::uint64_t>(high) << 32) | low});
    }
}

bool NoteStore::ReadUtf16(plat::File& file, plat::String& text) {
    auto& errors = plat::ErrorStateStack::Get();
    const std::size_t before = errors.Count();
    std::uint64_t size = 0;
    char mark[2] = {};
    std::size_t got = 0;
    const bool marked = file.GetSize(&size) && size >= sizeof mark &&
                        file.Read(mark, sizeof mark, &got) && got == sizeof mark &&
                        Utf16MarkOf(mark, sizeof mark) != Utf16Order::None;
    if (!marked) {
        errors.DropNewerThan(before);
        // Where nothing could be read, nothing moved.
        if (got > 0 && !file.Seek(0)) {
            return false;
        }
        errors.DropNewerThan(before);
        return false;
    }
    if (size > LargestUtf16File) {
        return false;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::memcpy(bytes.data(), mark, sizeof mark);
    std::size_t rest = 0;
    if (size > sizeof mark &&
        (!file.Read(bytes.data() + sizeof mark, bytes.size() - sizeof mark, &rest) ||
         rest != bytes.size() - sizeof mark)) {
        return false;
    }
    text = Utf16ToUtf8(bytes.data(), bytes.size(), Utf16MarkOf(mark, sizeof mark));
    return true;
}

bool NoteStore::Read(plat::File& file) {
    cutShort_.Empty();
    plat::String utf8;
    if (ReadUtf16(file, utf8)) {
        plat::MemoryFile converted;
        return converted.CreateAndOpen(utf8.c_str(), utf8.Length(), plat::File::ReadMode) &&
               ReadLines(converted);
    }
    return ReadLines(file);
}

bool NoteStore::ReadLines(plat::File& file) {
    plat::String line;
    if (!file.ReadLine(line)) {
        return false;
    }
    // Editors that save UTF-8 may put a byte-order mark first.
    if (line.Left(utf8Mark.size()) == plat::String(utf8Mark.data())) {
        line = line.Mid(utf8Mark.size());
    }
    if (!line.StartsWithNoCase("!Pinnet") && !line.StartsWithNoCase("!Noterix")) {
        plat::String message;
        plat::ResourceID{plat::ResourceID::StringKind, StringWrongFormat}.FormatString(
            message, "Header not recognised");
        return plat::ErrorStateStack::Get().Push(plat::ErrGeneral, plat::SeverityError,
                                                 message.c_str());
    }
    ParseVersion(line, versionMajor_, versionMinor_);
    if (file.IsEOF()) {
        return true;
    }

    // Where the size cannot be had (a stream), hints stay small.
    auto& errors = plat::ErrorStateStack::Get();
    const std::size_t before = errors.Count();
    std::uint64_t fileSize = 0;
    if (!file.GetSize(&fileSize)) {
        fileSize = 0;
    }
    errors.DropNewerThan(before);

    std::unique_ptr<Note> open;
    plat::String text;
    // Whether a text line has been seen, rather than whether the text is
    // empty, decides the line break: empty lines at the start of a note are
    // text too.
    bool textStarted = false;
    // The length the open note says its text has.
    std::uint64_t declared = 0;
    auto finish = [&] {
        open->LoadText(std::move(text));
        open->ClearDirty();
        open->MarkTextInFile();
        AppendNew(open.release());
        text.Empty();
        textStarted = false;
    };
    for (;;) {
        if (!file.ReadLine(line)) {
            return false; // the open note, if any, goes with the failure
        }
        if (line.EqualsNoCase("[start:note]")) {
            if (open) {
                // Its end marker is missing; keep what it had rather than
                // dropping it.
                finish();
            }
            open = std::make_unique<Note>();
            text.Empty();
            textStarted = false;
            declared = 0;
        } else if (line.EqualsNoCase("[end:note]")) {
            if (open) {
                finish();
            }
        } else if (!open) {
            // Outside a record only the deleted notes mean anything.
            if (line.StartsWithNoCase("deleted-note:")) {
                ParseDeleted(line);
            }
        } else if (line[0] == '#') {
            if (textStarted) {
                text.Append("\r\n");
            }
            textStarted = true;
            text.AppendBytes(line.c_str() + 1, line.Length() - 1);
        } else {
            ParseKeyLine(line, *open, text, textStarted, fileSize, declared);
        }
        if (file.IsEOF()) {
            if (open) {
                // Its end marker is missing: the file was cut short when
                // the text is shorter than the note said it was.
                const bool cut = text.Length() < declared;
                finish();
                if (cut && cutShort_.IsEmpty()) {
                    cutShort_ = notes_.back()->MenuTitle();
                }
            }
            return true;
        }
    }
}
