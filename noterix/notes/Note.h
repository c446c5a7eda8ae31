#pragma once

#include "notes/Reminder.h"
#include "plat/Colour.h"
#include "plat/Guid.h"
#include "plat/String.h"
#include "plat/Time.h"

#include <cstdint>
#include <optional>

// A 64-bit hash of a note's text: what tells one version of it from another
// without keeping the text twice.
std::uint64_t TextHash(const plat::String& text);

// One sticky note.
class Note {
public:
    Note();

    // Fetching the text counts as an access.
    plat::String GetText();
    const plat::String& PeekText() const { return text_; }
    void SetText(const plat::String& text);
    void SetText(plat::String&& text);
    // The text as read from the notes file: the title follows it, but the
    // note is neither stamped as modified nor marked dirty.
    void LoadText(const plat::String& text);
    // The same, taking the reader's buffer rather than copying a large text.
    void LoadText(plat::String&& text);
    const plat::String& Title() const { return title_; }

    void SetPosition(std::int32_t x, std::int32_t y);
    // Position from the notes file: placed, but not dirty.
    void LoadPosition(std::int32_t x, std::int32_t y);
    std::int32_t X() const { return x_; }
    std::int32_t Y() const { return y_; }
    bool IsPlaced() const { return placed_; }

    void SetSize(std::int32_t width, std::int32_t height);
    void LoadSize(std::int32_t width, std::int32_t height);
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }

    // Every colour a note takes passes through the 20 percent tint, but for
    // one its user picked for it (below). Setting one takes that away.
    void SetColour(const plat::Colour& colour);
    // From the notes file's colour line: the picked colour stays, as the two
    // lines may come in either order.
    void LoadColour(const plat::Colour& colour);
    // A colour the user picked: shown as picked, while its tint stands in
    // for it where the tinted colour alone is kept (for older versions).
    void SetPickedColour(const plat::Colour& colour);
    void LoadPickedColour(const std::optional<plat::Colour>& colour) { picked_ = colour; }
    const std::optional<plat::Colour>& PickedColour() const { return picked_; }
    // The colour the note shows.
    const plat::Colour& GetColour() const { return picked_ ? *picked_ : colour_; }
    // The tinted colour: the picked one's tint when there is one.
    const plat::Colour& TintedColour() const { return colour_; }

    void SetCreated(plat::Time time) { created_ = time; }
    void SetModified(plat::Time time) { modified_ = time; }
    void SetAccessed(plat::Time time) { accessed_ = time; }
    plat::Time Created() const { return created_; }
    plat::Time Modified() const { return modified_; }
    plat::Time Accessed() const { return accessed_; }

    // A reminder the user set or one that rang: due in the next save.
    void SetReminder(const Reminder& reminder) {
        reminder_ = reminder;
        dirty_ = true;
    }
    // From the notes file or a merge: not dirty.
    void LoadReminder(const Reminder& reminder) { reminder_ = reminder; }
    const Reminder& GetReminder() const { return reminder_; }

    // Whether this note stays above other windows, as its user chose for it;
    // none: as the options say for every note.
    void SetKeepAbove(std::optional<bool> keepAbove) {
        keepAbove_ = keepAbove;
        dirty_ = true;
    }
    void LoadKeepAbove(std::optional<bool> keepAbove) { keepAbove_ = keepAbove; }
    std::optional<bool> KeepAbove() const { return keepAbove_; }

    void SetVisible(bool visible) { visible_ = visible; }
    void SetFolded(bool folded) { folded_ = folded; }
    bool IsVisible() const { return visible_; }
    bool IsFolded() const { return folded_; }

    bool IsDirty() const { return dirty_; }
    void ClearDirty() { dirty_ = false; }
    // Due in the next save, its stamps untouched.
    void MarkDirty() { dirty_ = true; }

    // Which text this one grew from: the hash of the text the note had in
    // the notes file when its user began to change it (0 when unknown).
    // Another copy sharing the file takes a text that grew from its own
    // without calling it a conflict.
    std::uint64_t ParentHash() const { return parent_; }
    void SetParentHash(std::uint64_t parent) { parent_ = parent; }
    // The text now is the one in the notes file (read, written or merged).
    void MarkTextInFile() { inFile_ = TextHash(text_); }

    // Creates an identifier first when the note has none; false when it
    // still has none.
    bool GetGuid(plat::Guid& out);
    const plat::Guid& PeekGuid() const { return guid_; }
    void SetGuid(const plat::Guid& guid);

    // The note's label in the tray menus.
    plat::String MenuTitle() const;

    static constexpr int TintPercentage = 20;

private:
    void TakeTitleFrom(const plat::String& text);

    plat::String title_;
    plat::String text_;
    plat::Time created_;
    plat::Time accessed_;
    plat::Time modified_;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    bool placed_ = false;
    std::int32_t width_ = 160;
    std::int32_t height_ = 100;
    plat::Colour colour_;
    std::optional<plat::Colour> picked_;
    bool dirty_ = true;
    bool visible_ = false;
    bool folded_ = false;
    plat::Guid guid_;
    Reminder reminder_;
    std::optional<bool> keepAbove_;
    std::uint64_t parent_ = 0;
    std::uint64_t inFile_ = 0;
};
