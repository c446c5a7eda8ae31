/*
 * Matches notes against a search that is folded once, folding each note's text again on every
 * test. FindIn and AllNotes walk the store in its order, and TitleLines joins the notes' menu
 * labels.
 */
#include "notes/NoteSearch.h"

#include "notes/Note.h"
#include "notes/NoteStore.h"
#include "plat/TextFold.h"

NoteSearch::NoteSearch(const plat::String& text) : folded_(plat::FoldForSearch(text)) {}

bool NoteSearch::Matches(const Note& note) const {
    std::size_t position = 0;
    // The title is the text's first line: the text holds it.
    return folded_.IsEmpty() ||
           plat::FoldForSearch(note.PeekText()).Find(folded_.c_str(), position);
}

std::vector<Note*> NoteSearch::FindIn(NoteStore& store) const {
    std::vector<Note*> found;
    for (Note* note : AllNotes(store)) {
        if (Matches(*note)) {
            found.push_back(note);
        }
    }
    return found;
}

std::vector<Note*> AllNotes(NoteStore& store) {
    std::vector<Note*> notes;
    for (std::size_t i = 0; i < store.Count(); ++i) {
        Note* note = nullptr;
        // An index the store refuses is skipped rather than giving a null entry.
        if (store.GetAt(i, note)) {
            notes.push_back(note);
        }
    }
    return notes;
}

plat::String TitleLines(const std::vector<Note*>& notes) {
    plat::String lines;
    for (const Note* note : notes) {
        lines.Append(note->MenuTitle());
        // Every title ends with a newline, the last one included.
        lines.Append('\n');
    }
    return lines;
}
