/*
 * Holds one note's text, title, place, size, colour, stamps and identifier. Set* methods mark the
 * note dirty, and SetText also stamps it as modified; the Load* methods used by the file reader do
 * neither. MarkTextInFile records the hash of the file's text, and the first SetText after it
 * records that hash as the parent.
 */
#include "notes/Note.h"

#include "notes/Utf8.h"

// A new note is stamped as created now, and its colour is yellow with the 20 percent tint.
Note::Note() : created_(plat::Time::Now()), colour_(plat::Colour::Yellow.Tint(TintPercentage)) {}

plat::String Note::GetText() {
    // PeekText reads the text without this access stamp.
    accessed_ = plat::Time::Now();
    return text_;
}

// The title is the text up to its first CR or LF, so "Shop\r\nmilk" gives "Shop". Text that is
// empty or starts with a line break leaves the earlier title in place.
void Note::TakeTitleFrom(const plat::String& text) {
    if (text.IsEmpty() || text[0] == '\r' || text[0] == '\n') {
        return;
    }
    std::size_t end = 0;
    while (end < text.Length() && text[end] != '\r' && text[end] != '\n') {
        ++end;
    }
    title_ = text.Left(end);
}

void Note::SetText(const plat::String& text) {
    // The text is copied once and then goes through the moving overload, so both calls follow one
    // path.
    SetText(plat::String(text));
}

void Note::SetText(plat::String&& text) {
    // The first change since the file: this text grows from the file's.
    if (inFile_ != 0 && TextHash(text_) == inFile_) {
        // After the text has changed, its hash no longer matches inFile_, so later edits keep the
        // parent that was set here.
        parent_ = inFile_;
    }
    LoadText(std::move(text));
    modified_ = plat::Time::Now();
    dirty_ = true;
}

void Note::LoadText(const plat::String& text) {
    text_ = text;
    TakeTitleFrom(text);
}

void Note::LoadText(plat::String&& text) {
    // The title is taken before the move, while the text is still there to read.
    TakeTitleFrom(text);
    text_ = std::move(text);
}

void Note::SetPosition(std::int32_t x, std::int32_t y) {
    LoadPosition(x, y);
    dirty_ = true;
}

void Note::LoadPosition(std::int32_t x, std::int32_t y) {
    x_ = x;
    y_ = y;
    placed_ = true;
}

void Note::SetSize(std::int32_t width, std::int32_t height) {
    LoadSize(width, height);
    dirty_ = true;
}

void Note::LoadSize(std::int32_t width, std::int32_t height) {
    width_ = width;
    height_ = height;
}

void Note::SetColour(const plat::Colour& colour) {
    LoadColour(colour);
    // With no picked colour, GetColour returns the tinted one.
    picked_.reset();
    dirty_ = true;
}

void Note::SetPickedColour(const plat::Colour& colour) {
    LoadColour(colour);
    // picked_ holds the colour as chosen, and colour_ holds its tint.
    picked_ = colour;
    dirty_ = true;
}

void Note::LoadColour(const plat::Colour& colour) {
    colour_ = colour.Tint(TintPercentage);
}

// An identifier is made on first request; the result tells whether Create gave one.
bool Note::GetGuid(plat::Guid& out) {
    if (!guid_.IsSet()) {
        guid_.Create();
    }
    out = guid_;
    return guid_.IsSet();
}

void Note::SetGuid(const plat::Guid& guid) {
    // An unset identifier is ignored, so an existing one is never cleared.
    if (guid.IsSet()) {
        guid_ = guid;
    }
}

plat::String Note::MenuTitle() const {
    if (title_.IsEmpty()) {
        // An untitled note is labelled by its creation time, day first.
        return created_.Format("%d/%m/%Y %H:%M");
    }
    // Counted in characters where the title is UTF-8, so that a cut never
    // splits one; in bytes for older 8-bit text.
    constexpr std::size_t shortEnough = 40;
    constexpr std::size_t kept = 37;
    if (CharacterCount(title_) < shortEnough) {
        return title_;
    }
    // A title of 40 or more characters keeps its first 37 and gains "...", so the label is at most
    // 40 characters.
    plat::String cut = title_.Left(CharacterPrefixBytes(title_, kept));
    // Trimming comes before the ellipsis so that no space is left in front of it.
    cut.Trim();
    cut.Append("...");
    return cut;
}

std::uint64_t TextHash(const plat::String& text) {
    // FNV-1a over the bytes.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    const char* bytes = text.c_str();
    for (std::size_t i = 0; i < text.Length(); ++i) {
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}
