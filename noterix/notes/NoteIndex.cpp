/*
 * Snapshots every note when built: its identifier, menu title and folded text. found_ starts as
 * every entry. Each Find folds the search and, when it holds the previous search, filters only the
 * previous results; otherwise it filters all entries. The returned list is found_ itself, so it
 * changes with the next Find.
 */
#include "notes/NoteIndex.h"

#include "notes/Note.h"
#include "notes/NoteStore.h"
#include "plat/TextFold.h"

#include <numeric>

NoteIndex::NoteIndex(NoteStore& store) {
    entries_.reserve(store.Count());
    Note* note = nullptr;
    for (std::size_t i = 0; store.GetAt(i, note); ++i) {
        Entry entry;
        // This may give an identifier to a note that had none, so that each entry can be looked up
        // later.
        note->GetGuid(entry.guid);
        entry.title = note->MenuTitle();
        entry.folded = plat::FoldForSearch(note->PeekText());
        entries_.push_back(std::move(entry));
    }
    found_.resize(entries_.size());
    // found_ starts as 0 to n-1.
    std::iota(found_.begin(), found_.end(), std::size_t{0});
}

const std::vector<std::size_t>& NoteIndex::Find(const plat::String& text) {
    const plat::String search = plat::FoldForSearch(text);
    std::size_t at = 0;
    // A search holding the last one finds only notes that one found.
    std::vector<std::size_t> candidates;
    // Example: "ap" after "a" checks only the entries that "a" found.
    if (search.Find(lastSearch_.c_str(), at)) {
        // found_ is rebuilt below, so its contents move rather than copy.
        candidates = std::move(found_);
    } else {
        candidates.resize(entries_.size());
        std::iota(candidates.begin(), candidates.end(), std::size_t{0});
    }
    found_.clear();
    for (const std::size_t entry : candidates) {
        std::size_t position = 0;
        // An empty search keeps every candidate, in the order they came in.
        if (search.IsEmpty() || entries_[entry].folded.Find(search.c_str(), position)) {
            found_.push_back(entry);
        }
    }
    lastSearch_ = search;
    return found_;
}
