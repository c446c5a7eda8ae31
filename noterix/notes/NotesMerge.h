#pragma once

#include "notes/NoteStore.h"
#include "plat/Guid.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// What a merge compares of a note: its text (as a hash, so that a large
// note is not held twice) and its look.
struct NoteShape {
    std::uint64_t text = 0;
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    plat::Colour colour;
    bool visible = false;
    bool folded = false;
    Reminder reminder;
    std::optional<bool> keepAbove;

    static NoteShape Of(const Note& note);
    bool SameLook(const NoteShape& other) const;
    bool operator==(const NoteShape&) const = default;
};

// The identifier of the note that keeps another side's version of a note
// changed on both sides: the same on every copy that meets that version, so
// that two copies resolving one conflict make one note, not two.
plat::Guid CopyGuid(const plat::Guid& original, std::uint64_t textHash);

// What this copy knows of every note's versions: the version the other side
// last showed us (in a notes file it wrote, or the file read at start-up),
// and every text this copy has read or written for it. A text we know is
// never news from elsewhere; a note unchanged since the shared version may
// take the other side's.
class SharedVersions {
public:
    void Clear() { notes_.clear(); }
    // Every note of a file both sides hold.
    void RecordShared(const NoteStore& store);
    // Every note of a file this copy wrote.
    void RecordWritten(const NoteStore& store);

    struct Versions {
        std::optional<NoteShape> shared;
        std::vector<std::uint64_t> known; // oldest first, bounded
        bool Knows(std::uint64_t text) const;
        void Know(std::uint64_t text);
    };
    Versions* Find(const plat::Guid& guid);
    Versions& At(const plat::Guid& guid);
    void Forget(const plat::Guid& guid) { notes_.erase(guid.Bytes()); }
    // Forgets the notes that are neither in the store nor in the file just
    // merged.
    void Prune(const NoteStore& store, const std::vector<plat::Guid>& inFile);

    static constexpr std::size_t KnownTextsPerNote = 64;

private:
    std::map<std::array<std::uint8_t, 16>, Versions> notes_;
};

// What a merge did, counted, and the notes it touched, for the windows to
// follow once it is over: the merge itself never calls the user interface.
struct MergeReport {
    int added = 0;    // notes new from elsewhere (or changed there, deleted here)
    int changed = 0;  // took the other side's text or look
    int removed = 0;  // deleted elsewhere, unchanged here
    int keptBoth = 0; // changed on both sides: the other side's as a new note
    bool AnyChange() const { return added + changed + removed + keptBoth > 0; }

    // Notes added to the store that are shown: their windows open.
    std::vector<Note*> shown;
    // Notes that took the other side's text or look: their windows follow.
    std::vector<Note*> followed;
    // Notes taken out of the store, deleted elsewhere: their windows close
    // without asking, then the notes go with the report.
    std::vector<std::unique_ptr<Note>> removedNotes;
};

// Where the other version comes from: the notes file itself, replaced by
// someone else (a sync tool, another computer), or an old version kept aside
// (a sync tool's conflict copy beside it, the notes this program kept when
// it could not save them at its end). An old version's absences mean
// nothing, and it replaces a text of ours only where it grew from that text
// as it is: an edit made on one side alone never makes a copy.
enum class MergeSource { NotesFile, ConflictCopy };

// Merges another version of the notes into the store, note by note by
// identifier, against what the shared versions record; the other store is
// emptied of the notes taken. The report names the notes whose windows must
// follow: added ones open when shown, changed ones show their new text,
// removed ones close.
MergeReport MergeNotes(NoteStore& local, NoteStore& other, SharedVersions& versions,
                       MergeSource source);

// Says, in the words of the note's first line, that this version of the note
// was changed elsewhere.
plat::String MarkChangedElsewhere(const plat::String& text);
