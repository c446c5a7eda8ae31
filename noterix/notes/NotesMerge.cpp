// Three-way merge of the notes file, note by note. No version of a note's
// text that either side held is ever dropped: where both sides changed a
// note, the other side's version becomes a note of its own.

#include "notes/NotesMerge.h"

#include "notes/Resources.h"
#include "plat/ResourceID.h"

#include <algorithm>

namespace {

std::uint64_t Mix(std::uint64_t value) {
    // splitmix64's finaliser: every input bit reaches every output bit.
    value ^= value >> 30;
    value *= 0xbf58476d1ce4e5b9ULL;
    value ^= value >> 27;
    value *= 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

std::uint64_t LookHash(const NoteShape& shape) {
    std::uint64_t hash = 0;
    for (const std::int64_t part :
         {std::int64_t{shape.x}, std::int64_t{shape.y}, std::int64_t{shape.width},
          std::int64_t{shape.height},
          std::int64_t{shape.colour.red << 16 | shape.colour.green << 8 | shape.colour.blue},
          std::int64_t{shape.visible}, std::int64_t{shape.folded},
          std::int64_t{shape.reminder.IsSet()}, std::int64_t{shape.reminder.Due().Seconds()},
          std::int64_t{static_cast<std::uint8_t>(shape.reminder.Repeat())},
          std::int64_t{shape.keepAbove ? 1 + *shape.keepAbove : 0}}) {
        hash = Mix(hash ^ static_cast<std::uint64_t>(part));
    }
    return hash;
}

void TakeText(Note& into, const Note& from) {
    into.LoadText(from.PeekText());
    into.SetModified(from.Modified());
    into.SetParentHash(from.ParentHash());
    into.MarkTextInFile();
}

void TakeLook(Note& into, const Note& from) {
    into.LoadPosition(from.X(), from.Y());
    into.LoadSize(from.Width(), from.Height());
    // The colour is already tinted; tinting a tint changes nothing.
    into.LoadColour(from.TintedColour());
    into.LoadPickedColour(from.PickedColour());
    into.SetVisible(from.IsVisible());
    into.SetFolded(from.IsFolded());
    into.LoadReminder(from.GetReminder());
    into.LoadKeepAbove(from.KeepAbove());
}

} // namespace

NoteShape NoteShape::Of(const Note& note) {
    NoteShape shape;
    shape.text = TextHash(note.PeekText());
    shape.x = note.X();
    shape.y = note.Y();
    shape.width = note.Width();
    shape.height = note.Height();
    shape.colour = note.GetColour();
    shape.visible = note.IsVisible();
    shape.folded = note.IsFolded();
    shape.reminder = note.GetReminder();
    shape.keepAbove = note.KeepAbove();
    return shape;
}

bool NoteShape::SameLook(const NoteShape& other) const {
    NoteShape a = *this;
    a.text = other.text;
    return a == other;
}

plat::Guid CopyGuid(const plat::Guid& original, std::uint64_t textHash) {
    std::uint64_t low = 0, high = 0;
    const auto& bytes = original.Bytes();
    for (std::size_t i = 0; i < 8; ++i) {
        low |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
        high |= static_cast<std::uint64_t>(bytes[8 + i]) << (8 * i);
    }
    const std::uint64_t first = Mix(low ^ Mix(textHash));
    const std::uint64_t second = Mix(high ^ Mix(textHash + 0x9e3779b97f4a7c15ULL) ^ first);
    std::array<std::uint8_t, 16> out{};
    for (std::size_t i = 0; i < 8; ++i) {
        out[i] = static_cast<std::uint8_t>(first >> (8 * i));
        out[8 + i] = static_cast<std::uint8_t>(second >> (8 * i));
    }
    out[0] |= 1; // never the "none" identifier
    return plat::Guid(out);
}

plat::String MarkChangedElsewhere(const plat::String& text) {
    plat::String mark;
    plat::ResourceID{plat::ResourceID::StringKind, StringChangedElsewhereMark}.LoadString(mark);
    std::size_t end = 0;
    while (end < text.Length() && text[end] != '\r' && text[end] != '\n') {
        ++end;
    }
    plat::String marked = text.Left(end);
    // An empty first line gets the mark alone, without its leading blank.
    marked.Append(end == 0 && !mark.IsEmpty() && mark[0] == ' ' ? mark.Mid(1) : mark);
    marked.Append(text.Mid(end));
    return marked;
}

bool SharedVersions::Versions::Knows(std::uint64_t text) const {
    return std::find(known.begin(), known.end(), text) != known.end();
}

void SharedVersions::Versions::Know(std::uint64_t text) {
    if (!known.empty() && known.back() == text) {
        return;
    }
    known.erase(std::remove(known.begin(), known.end(), text), known.end());
    known.push_back(text);
    if (known.size() > KnownTextsPerNote) {
        known.erase(known.begin());
    }
}

SharedVersions::Versions* SharedVersions::Find(const plat::Guid& guid) {
    const auto found = notes_.find(guid.Bytes());
    return found == notes_.end() ? nullptr : &found->second;
}

SharedVersions::Versions& SharedVersions::At(const plat::Guid& guid) {
    return notes_[guid.Bytes()];
}

void SharedVersions::RecordShared(const NoteStore& store) {
    Note* note = nullptr;
    for (std::size_t i = 0; store.GetAt(i, note); ++i) {
        if (note->PeekGuid().IsSet()) {
            Versions& versions = At(note->PeekGuid());
            versions.shared = NoteShape::Of(*note);
            versions.Know(versions.shared->text);
        }
    }
}

void SharedVersions::RecordWritten(const NoteStore& store) {
    Note* note = nullptr;
    for (std::size_t i = 0; store.GetAt(i, note); ++i) {
        if (note->PeekGuid().IsSet()) {
            At(note->PeekGuid()).Know(TextHash(note->PeekText()));
        }
    }
}

void SharedVersions::Prune(const NoteStore& store, const std::vector<plat::Guid>& inFile) {
    for (auto it = notes_.begin(); it != notes_.end();) {
        const plat::Guid guid(it->first);
        const bool kept = store.Find(guid) != nullptr ||
                          std::find(inFile.begin(), inFile.end(), guid) != inFile.end();
        // A note deleted here stays known while the other side still has
        // it, so that its copy does not bring it back.
        it = kept ? std::next(it) : notes_.erase(it);
    }
}

namespace {

class Merger {
public:
    Merger(NoteStore& local, NoteStore& other, SharedVersions& versions, MergeSource source)
        : local_(local), other_(other), versions_(versions), source_(source) {}

    MergeReport Run() {
        // The other side's notes, in its order; those taken leave its store.
        std::vector<Note*> theirs;
        Note* note = nullptr;
        for (std::size_t i = 0; other_.GetAt(i, note); ++i) {
            theirs.push_back(note);
        }
        std::vector<NoteShape> theirShapes;
        for (Note* their : theirs) {
            plat::Guid guid;
            their->GetGuid(guid); // one without an identifier is new to us
            inFile_.push_back(guid);
            theirShapes.push_back(NoteShape::Of(*their));
        }
        if (source_ == MergeSource::NotesFile) {
            TakeTheirDeletions();
        }
        for (Note* their : theirs) {
            MergeOne(*their);
        }
        if (source_ == MergeSource::NotesFile) {
            RemoveDeletedElsewhere();
            versions_.Prune(local_, inFile_);
            MarkWhatTheFileLacks(theirShapes);
        }
        return std::move(report_);
    }

private:
    bool NoteAt(std::int32_t x, std::int32_t y) const {
        Note* note = nullptr;
        for (std::size_t i = 0; i < local_.Count(); ++i) {
            if (local_.GetAt(i, note) && note->IsPlaced() && note->X() == x && note->Y() == y) {
                return true;
            }
        }
        return false;
    }

    bool TheyHaveCopyOf(const plat::Guid& guid, std::uint64_t text) const {
        const plat::Guid copy = CopyGuid(guid, text);
        return std::find(inFile_.begin(), inFile_.end(), copy) != inFile_.end();
    }

    bool HoldsText(std::uint64_t text) const {
        Note* note = nullptr;
        for (std::size_t i = 0; local_.GetAt(i, note); ++i) {
            if (TextHash(note->PeekText()) == text) {
                return true;
            }
        }
        return false;
    }

    void Add(Note& their) {
        other_.Remove(&their);
        local_.Add(&their);
        local_.ForgetDeleted(their.PeekGuid()); // it lives again
        if (source_ == MergeSource::ConflictCopy) {
            their.MarkDirty(); // not in the notes file
        }
        ++report_.added;
        if (their.IsVisible()) {
            report_.shown.push_back(&their);
        }
    }

    void KeepBoth(const plat::Guid& guid, Note& their, std::uint64_t text) {
        const plat::Guid copyGuid = CopyGuid(guid, text);
        if (local_.Find(copyGuid) != nullptr) {
            return; // met before: that note holds this version already
        }
        plat::String keptText = MarkChangedElsewhere(their.PeekText());
        const std::uint64_t keptHash = TextHash(keptText);
        if (SharedVersions::Versions* copy = versions_.Find(copyGuid);
            copy != nullptr && copy->Knows(keptHash)) {
            return; // met before and deleted here since
        }
        // Another note holds this very text (a copy made by the other side
        // from another conflict, or a note typed alike): a person would see
        // the same words twice.
        if (HoldsText(text) || HoldsText(keptHash)) {
            return;
        }
        auto* kept = new Note;
        kept->SetGuid(copyGuid);
        kept->SetCreated(their.Created());
        kept->SetAccessed(their.Accessed());
        kept->SetModified(their.Modified());
        kept->LoadText(std::move(keptText));
        TakeLook(*kept, their);
        // The note it was copied from keeps the reminder: one note rings.
        kept->LoadReminder(Reminder());
        // Beside its namesake rather than on top of it, nor on top of an
        // earlier copy beside it: a person sees each one.
        constexpr std::int32_t offset = 24;
        constexpr int tries = 20;
        std::int32_t x = their.X() + offset;
        std::int32_t y = their.Y() + offset;
        for (int i = 0; i < tries && NoteAt(x, y); ++i) {
            x += offset;
            y += offset;
        }
        kept->LoadPosition(x, y);
        kept->MarkDirty();
        local_.Add(kept);
        ++report_.keptBoth;
        if (kept->IsVisible()) {
            report_.shown.push_back(kept);
        }
    }

    // The copy kept of the text a note holds again says the same twice; it
    // goes as a deletion of ours, so that the other side drops it too. One
    // changed since was edited by someone and stays.
    void DropCopyOfOwnText(Note& note) {
        const plat::Guid copyGuid = CopyGuid(note.PeekGuid(), TextHash(note.PeekText()));
        Note* copy = local_.Find(copyGuid);
        if (copy == nullptr || !(copy->PeekText() == MarkChangedElsewhere(note.PeekText()))) {
            return;
        }
        const std::uint64_t text = TextHash(copy->PeekText());
        versions_.At(copyGuid).Know(text);
        local_.AddDeleted(NoteStore::Deleted{copyGuid, text});
        TakeOut(copy);
        ++report_.removed;
    }

    void MergeOne(Note& their) {
        const plat::Guid guid = their.PeekGuid();
        const std::uint64_t theirText = TextHash(their.PeekText());
        Note* mine = local_.Find(guid);
        SharedVersions::Versions* known = versions_.Find(guid);
        const bool theirsKnown = known != nullptr && known->Knows(theirText);
        if (mine == nullptr) {
            // Deleted here and unchanged there stays deleted; anything else
            // is news. What we knew of it may have been forgotten since; the
            // record of its deletion here is kept longer.
            const auto& deletedHere = local_.DeletedNotes();
            const bool deletedAsTheyHaveIt =
                std::any_of(deletedHere.begin(), deletedHere.end(),
                            [&](const auto& d) { return d.guid == guid && d.text == theirText; });
            if (!theirsKnown && !deletedAsTheyHaveIt) {
                Add(their);
                Remember(guid, theirText, their);
                return;
            }
            if (source_ == MergeSource::NotesFile) {
                versions_.At(guid).shared = NoteShape::Of(their);
            }
            // They have a version our user saw before deleting the note:
            // deleted as they have it, too.
            const auto& deleted = local_.DeletedNotes();
            if (std::any_of(deleted.begin(), deleted.end(),
                            [&](const NoteStore::Deleted& d) { return d.guid == guid; })) {
                local_.AddDeleted(NoteStore::Deleted{guid, theirText});
            }
            return;
        }
        const NoteShape mineShape = NoteShape::Of(*mine);
        const NoteShape theirShape = NoteShape::Of(their);
        const bool sharedKnown = known != nullptr && known->shared.has_value();
        bool changed = false;
        const bool theySawMine = TheyHaveCopyOf(guid, mineShape.text);
        const bool iSawTheirs = local_.Find(CopyGuid(guid, theirText)) != nullptr;
        const bool mineUnchanged = sharedKnown && known->shared->text == mineShape.text;
        const bool theirsUnchanged = sharedKnown && known->shared->text == theirText;
        if (mineShape.text == theirText) {
            // the same text on both sides
        } else if (source_ == MergeSource::ConflictCopy && their.ParentHash() == mineShape.text) {
            // An edit of our text as it is, kept aside before it reached the
            // notes file: the note's newer text.
            TakeText(*mine, their);
            mine->MarkDirty(); // in no file yet
            changed = true;
        } else if (source_ == MergeSource::ConflictCopy) {
            // An old version: news only where we never had its text.
            if (!theirsKnown) {
                KeepBoth(guid, their, theirText);
            }
        } else if (their.ParentHash() == mineShape.text) {
            // Theirs grew from our text as it is: theirs is newer.
            TakeText(*mine, their);
            changed = true;
        } else if (mine->ParentHash() == theirText) {
            // Ours grew from theirs: ours is newer.
        } else if (theySawMine && iSawTheirs) {
            // Both sides met the same conflict at once, each keeping its own
            // text: both settle on the same one, and the other version stays
            // in its own note on both.
            if (theirText > mineShape.text) {
                TakeText(*mine, their);
                changed = true;
            }
            DropCopyOfOwnText(*mine);
        } else if (theySawMine || mineUnchanged) {
            // They kept our text as a note of its own, or we never changed
            // ours: theirs is the note's text now.
            TakeText(*mine, their);
            changed = true;
        } else if (theirsUnchanged || theirsKnown) {
            // They have not changed it, or have an older text of ours.
        } else {
            KeepBoth(guid, their, theirText);
        }
        // The look follows the side that changed it. Where ours changed too,
        // or theirs is one we kept ours against before, both sides settle on
        // the same one: a place or colour is no text to lose, and keeping
        // each its own would bounce the two back and forth for ever.
        if (source_ == MergeSource::NotesFile && !mineShape.SameLook(theirShape)) {
            const bool mineChanged = !sharedKnown || !mineShape.SameLook(*known->shared);
            const bool theirsChanged = !sharedKnown || !theirShape.SameLook(*known->shared);
            if ((!mineChanged && theirsChanged) || LookHash(theirShape) > LookHash(mineShape)) {
                TakeLook(*mine, their);
                changed = true;
            }
        }
        if (changed) {
            ++report_.changed;
            report_.followed.push_back(mine);
        }
        Remember(guid, theirText, their);
    }

    void Remember(const plat::Guid& guid, std::uint64_t text, const Note& their) {
        SharedVersions::Versions& versions = versions_.At(guid);
        versions.Know(text);
        if (source_ == MergeSource::NotesFile) {
            versions.shared = NoteShape::Of(their);
        }
    }

    // The notes file holds their version; whatever ours has that differs is
    // due in our next save, or the other side never sees it.
    void MarkWhatTheFileLacks(const std::vector<NoteShape>& theirShapes) {
        Note* note = nullptr;
        bool differs = local_.Count() != inFile_.size();
        for (std::size_t i = 0; local_.GetAt(i, note); ++i) {
            const auto at = std::find(inFile_.begin(), inFile_.end(), note->PeekGuid());
            if (at == inFile_.end() ||
                !(theirShapes[static_cast<std::size_t>(at - inFile_.begin())] ==
                  NoteShape::Of(*note))) {
                note->MarkDirty();
                differs = true;
            }
        }
        for (const NoteStore::Deleted& deleted : local_.DeletedNotes()) {
            const auto& theirs = other_.DeletedNotes();
            differs = differs || std::none_of(theirs.begin(), theirs.end(), [&](const auto& d) {
                          return d.guid == deleted.guid && d.text == deleted.text;
                      });
        }
        if (differs) {
            local_.MarkChanged(); // a note they have that we deleted, too
        }
    }

    // Notes their user deleted go here too, unless ours changed since; their
    // deletions pass on with our next save.
    void TakeTheirDeletions() {
        for (const NoteStore::Deleted& deleted : other_.DeletedNotes()) {
            Note* mine = local_.Find(deleted.guid);
            const SharedVersions::Versions* known = versions_.Find(deleted.guid);
            // Deleted as we have it, or after they saw the version we still
            // have unchanged.
            const bool unchangedHere =
                mine != nullptr && (TextHash(mine->PeekText()) == deleted.text ||
                                    (known != nullptr && known->shared.has_value() &&
                                     known->shared->text == TextHash(mine->PeekText())));
            if (unchangedHere &&
                std::find(inFile_.begin(), inFile_.end(), deleted.guid) == inFile_.end()) {
                TakeOut(mine);
                versions_.At(deleted.guid).Know(deleted.text);
                versions_.At(deleted.guid).shared.reset();
                ++report_.removed;
                mine = nullptr;
            }
            if (mine == nullptr) {
                local_.AddDeleted(deleted);
            }
        }
    }

    // Out of the store, not yet destroyed: its window closes first.
    void TakeOut(Note* note) {
        local_.Remove(note);
        report_.removedNotes.emplace_back(note);
    }

    void RemoveDeletedElsewhere() {
        std::vector<Note*> gone;
        Note* note = nullptr;
        for (std::size_t i = 0; local_.GetAt(i, note); ++i) {
            const plat::Guid& guid = note->PeekGuid();
            if (std::find(inFile_.begin(), inFile_.end(), guid) != inFile_.end()) {
                continue;
            }
            SharedVersions::Versions* known = versions_.Find(guid);
            if (known == nullptr || !known->shared.has_value()) {
                continue; // the other side never had it: ours to give
            }
            if (known->shared->text == TextHash(note->PeekText())) {
                gone.push_back(note);
            } else {
                // Deleted there, changed here: ours goes back to them with our
                // next save. Should they delete it again without taking it
                // back, they saw this version and meant it.
                known->shared = NoteShape::Of(*note);
            }
        }
        for (Note* deleted : gone) {
            // Deleted by them, not by our user: should the note come again
            // (the same conflict met again), it is news.
            versions_.Forget(deleted->PeekGuid());
            TakeOut(deleted);
            ++report_.removed;
        }
    }

    NoteStore& local_;
    NoteStore& other_;
    SharedVersions& versions_;
    MergeSource source_;
    std::vector<plat::Guid> inFile_;
    MergeReport report_;
};

} // namespace

MergeReport MergeNotes(NoteStore& local, NoteStore& other, SharedVersions& versions,
                       MergeSource source) {
    return Merger(local, other, versions, source).Run();
}
