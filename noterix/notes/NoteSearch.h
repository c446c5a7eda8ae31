#pragma once

#include "plat/String.h"

#include <vector>

class Note;
class NoteStore;

// The notes a text is found in, by title and text, without regard to case
// or accents.
class NoteSearch {
public:
    explicit NoteSearch(const plat::String& text);
    // An empty search matches every note.
    bool Matches(const Note& note) const;
    std::vector<Note*> FindIn(NoteStore& store) const;

private:
    plat::String folded_;
};

// The titles of the notes, one a line, as the notes list shows them.
plat::String TitleLines(const std::vector<Note*>& notes);
std::vector<Note*> AllNotes(NoteStore& store);
