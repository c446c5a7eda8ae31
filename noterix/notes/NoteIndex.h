#pragma once

#include "plat/Guid.h"
#include "plat/String.h"

#include <cstddef>
#include <vector>

class NoteStore;

// The notes as a search compares them, folded once when the index is made,
// so that each keystroke of a search only compares; a search that holds the
// one before looks only among the notes that one found. The index keeps
// copies, not the notes: a merge may take a note away meanwhile, and the
// note is then looked up by its identifier.
class NoteIndex {
public:
    explicit NoteIndex(NoteStore& store);
    // The entries whose note's title or text holds the text, without regard
    // to case or accents, in the store's order; all of them for an empty text.
    const std::vector<std::size_t>& Find(const plat::String& text);
    std::size_t Count() const { return entries_.size(); }
    // As the notes list names the note.
    const plat::String& Title(std::size_t entry) const { return entries_[entry].title; }
    const plat::Guid& NoteGuid(std::size_t entry) const { return entries_[entry].guid; }

private:
    struct Entry {
        plat::Guid guid;
        plat::String title;
        plat::String folded; // of the text, which holds the title
    };
    std::vector<Entry> entries_;
    plat::String lastSearch_; // folded
    std::vector<std::size_t> found_;
};
