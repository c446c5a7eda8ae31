#pragma once

#include "notes/Note.h"
#include "plat/File.h"
#include "plat/FileSpec.h"
#include "plat/FileSpecImp.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Every note of the user, in order, and their notes file.
class NoteStore {
public:
    NoteStore() = default;
    NoteStore(const NoteStore&) = delete;
    NoteStore& operator=(const NoteStore&) = delete;
    ~NoteStore();

    std::size_t Count() const { return notes_.size(); }
    bool GetAt(std::size_t index, Note*& note) const;
    // Moves the note to the end (taking ownership).
    void Add(Note* note);
    // Gives the note back to the caller without destroying it.
    void Remove(Note* note);
    void Delete(Note* note);
    // Destroys a note that is gone from the notes file as well, so that its
    // going is nothing to save.
    void Discard(Note* note);
    // The note with this identifier, or null.
    Note* Find(const plat::Guid& guid) const;
    bool HasGuid(const plat::Guid& guid);

    // Notes the user deleted, by identifier and the hash of the text they
    // had, written into the notes file so that another copy sharing it
    // (through a sync tool) deletes them too. Older programs skip the lines.
    struct Deleted {
        plat::Guid guid;
        std::uint64_t text = 0;
    };
    const std::vector<Deleted>& DeletedNotes() const { return deleted_; }
    void AddDeleted(const Deleted& deleted);
    void ForgetDeleted(const plat::Guid& guid);
    static constexpr std::size_t DeletedKept = 256;
    bool IsModified() const;
    // The store differs from its file other than by a note's changes (a
    // note deleted here that the file still has).
    void MarkChanged() { changed_ = true; }

    std::uint32_t FileVersionMajor() const { return versionMajor_; }
    std::uint32_t FileVersionMinor() const { return versionMinor_; }
    // Older than the format this program writes (1.06).
    bool IsFileOlderThanCurrent() const;

    // A missing notes file is no notes; false when a file was there but could
    // not be read (the notes read so far stay in the store).
    bool LoadFromFile(const plat::FileSpec& path);
    // Writes a complete new file and swaps it in; on failure the old file is
    // untouched and the reason is on the error stack. A full save never
    // replaces a version of the notes file that someone else wrote since
    // this store last read or wrote it: that version is kept aside first.
    bool SaveToFile(const plat::FileSpec& path, bool openNotesOnly,
                    std::span<Note* const> openNotes = {});
    // Whether the file at path is another version than the one this store
    // last read or wrote (false when it is the same, missing, or cannot be
    // told).
    bool IsChangedOnDisk(const plat::FileSpec& path) const;
    // The version the other store read is the one this store has seen now
    // (after merging it).
    void TakeSeenVersion(const NoteStore& other);
    // The file read last was there but empty.
    bool ReadEmptyFile() const { return seenKnown_ && seen_.exists && seen_.size == 0; }
    // Copies a file that could not be read aside, once; copy names the copy
    // (empty when there was nothing to keep).
    bool KeepUnreadable(const plat::FileSpec& path, plat::String& copy);
    // Forgets every note (the store then reads another file).
    void DeleteAll();
    // The name of the copy the last full save kept aside of a file changed
    // elsewhere, handed out once; false when there is none to tell of.
    bool TakeChangedCopy(plat::String& path);

    // The notes file format.
    bool WriteAll(plat::File& file);
    bool WriteOpen(plat::File& file, std::span<Note* const> openNotes);
    static bool WriteNote(plat::File& file, Note& note);
    bool Read(plat::File& file);
    // The title of a note the last read found cut short: its file ended
    // before the note's text was as long as the note said; empty when none.
    const plat::String& CutShortNote() const { return cutShort_; }
    // Copies the file the last load found cut short to a name of its own;
    // copy is empty when there was none to keep.
    bool KeepCutShort(const plat::FileSpec& path, plat::String& copy);
    // The largest UTF-16 notes file read; a UTF-8 file has no such limit.
    static constexpr std::uint64_t LargestUtf16File = std::uint64_t{256} << 20;

    // The previous good notes file, beside it: the notes file's name and
    // this.
    static constexpr const char* PreviousSuffix = ".previous";

    static constexpr std::uint32_t CurrentMajor = 1;
    static constexpr std::uint32_t CurrentMinor = 6;

    // A note's colour, tinted, and the colour its user picked, as picked
    // (written only for such a note; older versions skip the line).
    static constexpr const char* ColourKey = "colour:";
    static constexpr const char* PickedColourKey = "picked-colour:";

private:
    // Copies a file this store could not read to a name of its own, once,
    // before anything replaces it.
    bool PreserveUnreadable(const plat::FileSpec& path);
    // Keeps the file in place, when it is a good version this store read or
    // wrote, as the previous notes file beside it.
    void KeepPrevious(const plat::FileSpec& path);
    // Keeps the file at path aside if it is not the version last seen.
    bool KeepChangedVersion(const plat::FileSpec& path);
    // Copies the file to path + suffix + the time, in a name not yet taken.
    static bool CopyAside(const plat::FileSpec& path, const char* suffix, plat::String& copy);
    // What the file at path is now, as the version this store has seen.
    void RememberVersion(const plat::FileSpec& path);
    bool WriteNotes(plat::File& file, std::span<Note* const> notes, bool withDeleted) const;
    void ClearModified();
    void ParseDeleted(const plat::String& line);
    // The notes file format over lines of UTF-8 or 8-bit text.
    bool ReadLines(plat::File& file);
    // A file that starts with a UTF-16 byte-order mark, read whole as
    // UTF-8; false, with the file where it was, for any other.
    static bool ReadUtf16(plat::File& file, plat::String& text);
    // Add for a note that cannot be in the store yet.
    void AppendNew(Note* note) { notes_.push_back(note); }

    std::vector<Note*> notes_;
    std::vector<Deleted> deleted_; // oldest first
    bool changed_ = false;
    std::uint32_t versionMajor_ = 99;
    std::uint32_t versionMinor_ = 99;
    plat::String unreadablePath_;
    plat::String cutShort_;
    // The version of the notes file last read or written, when known.
    bool seenKnown_ = false;
    plat::String seenPath_;
    plat::FileStamp seen_;
    // The version seen was read whole or written by this store.
    bool seenGood_ = false;
    plat::String changedCopy_;
};
