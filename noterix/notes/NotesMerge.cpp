// Three-way merge of the notes file, note by note. No version of a note's
// text that either side held is ever dropped: where both sides changed a
// note, the other side's version becomes a note of its own.

#include "notes/NotesMerge.h"

#include "notes/NotesUser.h"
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

void TakeText(Note& into, const Note& from) {
    into.LoadText(from.PeekText());
    into.SetModified(from.Modified());
}

void TakeLook(Note& into, const Note& from) {
    into.LoadPosition(from.X(), from.Y());
    into.LoadSize(from.Width(), from.Height());
    // The colour is already tinted; tinting a tint changes nothing.
    into.LoadColour(from.GetColour());
    into.SetVisible(from.IsVisible());
    into.SetFolded(from.IsFolded());
}

} // namespace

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
        // A note deleted here whose text the other side still has stays
        // known, so that the other side's copy does not bring it back.
        it = kept ? std::next(it) : notes_.erase(it);
    }
}

namespace {

class Merger {
public:
    Merger(NoteStore& local, NoteStore& other, SharedVersions& versions, MergeSource source,
           NotesUser& user)
        : local_(local), other_(other), versions_(versions), source_(source), user_(user) {}

    MergeReport Run() {
        // The other side's notes, in its order; those taken leave its store.
        std::vector<Note*> theirs;
        Note* note = nullptr;
        for (std::size_t i = 0; other_.GetAt(i, note); ++i) {
            theirs.push_back(note);
        }
        for (Note* their : theirs) {
            plat::Guid guid;
            their->GetGuid(guid); // one without an identifier is new to us
            inFile_.push_back(guid);
        }
        for (Note* their : theirs) {
            MergeOne(*their);
        }
        if (source_ == MergeSource::NotesFile) {
            RemoveDeletedElsewhere();
            versions_.Prune(local_, inFile_);
        }
        return report_;
    }

private:
    bool TheyHaveCopyOf(const plat::Guid& guid, std::uint64_t text) const {
        const plat::Guid copy = CopyGuid(guid, text);
        return std::find(inFile_.begin(), inFile_.end(), copy) != inFile_.end();
    }

    void Add(Note& their) {
        other_.Remove(&their);
        local_.Add(&their);
        ++report_.added;
        if (their.IsVisible()) {
            their.SetVisible(false); // the window sets it once it is open
            user_.OpenNoteWindow(their);
        }
    }

    void KeepBoth(const plat::Guid& guid, Note& their, std::uint64_t text) {
        const plat::Guid copyGuid = CopyGuid(guid, text);
        if (local_.Find(copyGuid) != nullptr) {
            return; // met before: that note holds this version already
        }
        if (SharedVersions::Versions* copy = versions_.Find(copyGuid);
            copy != nullptr && copy->Knows(TextHash(MarkChangedElsewhere(their.PeekText())))) {
            return; // met before and deleted here since
        }
        auto* kept = new Note;
        kept->SetGuid(copyGuid);
        kept->SetCreated(their.Created());
        kept->SetAccessed(their.Accessed());
        TakeText(*kept, their);
        kept->LoadText(MarkChangedElsewhere(their.PeekText()));
        TakeLook(*kept, their);
        // Beside its namesake rather than on top of it.
        constexpr std::int32_t offset = 24;
        kept->LoadPosition(their.X() + offset, their.Y() + offset);
        kept->MarkDirty();
        local_.Add(kept);
        ++report_.keptBoth;
        if (kept->IsVisible()) {
            kept->SetVisible(false);
            user_.OpenNoteWindow(*kept);
        }
    }

    void MergeOne(Note& their) {
        const plat::Guid guid = their.PeekGuid();
        const std::uint64_t theirText = TextHash(their.PeekText());
        Note* mine = local_.Find(guid);
        SharedVersions::Versions* known = versions_.Find(guid);
        const bool theirsKnown = known != nullptr && known->Knows(theirText);
        if (mine == nullptr) {
            // Deleted here and unchanged there stays deleted; anything else
            // is news.
            if (!theirsKnown) {
                Add(their);
                Remember(guid, theirText, their);
            } else if (source_ == MergeSource::NotesFile) {
                versions_.At(guid).shared = NoteShape::Of(their);
            }
            return;
        }
        const NoteShape mineShape = NoteShape::Of(*mine);
        const NoteShape theirShape = NoteShape::Of(their);
        const bool sharedKnown = known != nullptr && known->shared.has_value();
        bool changed = false;
        const bool theySawMine = TheyHaveCopyOf(guid, mineShape.text);
        const bool iSawTheirs = local_.Find(CopyGuid(guid, theirText)) != nullptr;
        if (mineShape.text == theirText) {
            // the same text on both sides
        } else if (source_ == MergeSource::NotesFile && theySawMine && iSawTheirs) {
            // Both sides met the same conflict at once, each keeping its own
            // text: both settle on the same one, and the other version stays
            // in its own note on both.
            if (theirText > mineShape.text) {
                TakeText(*mine, their);
                changed = true;
            }
        } else if (!theirsKnown) {
            const bool mineUnchanged = sharedKnown && known->shared->text == mineShape.text;
            if (source_ == MergeSource::ConflictCopy) {
                KeepBoth(guid, their, theirText);
                // Both sides met the same conflict at once, each keeping its
                // own text: both settle on the same one, and each other
                // version stays in its own note.
                if (theirText > mineShape.text) {
                    TakeText(*mine, their);
                    changed = true;
                }
            } else if (mineUnchanged || theySawMine) {
                TakeText(*mine, their);
                changed = true;
            } else {
                KeepBoth(guid, their, theirText);
            }
        }
        // The look follows the side that changed it; where both did, ours.
        if (source_ == MergeSource::NotesFile && sharedKnown && !mineShape.SameLook(theirShape) &&
            mineShape.SameLook(*known->shared) && !theirShape.SameLook(*known->shared)) {
            const bool wasVisible = mine->IsVisible();
            TakeLook(*mine, their);
            mine->SetVisible(wasVisible); // windows open and close through the user
            changed = true;
            if (their.IsVisible() && !wasVisible) {
                user_.OpenNoteWindow(*mine);
            }
        }
        if (changed) {
            ++report_.changed;
            user_.NoteChangedElsewhere(*mine);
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
                known->shared.reset(); // deleted there, changed here: ours again
            }
        }
        for (Note* deleted : gone) {
            user_.NoteRemovedElsewhere(*deleted);
            versions_.At(deleted->PeekGuid()).shared.reset();
            local_.Discard(deleted);
            ++report_.removed;
        }
    }

    NoteStore& local_;
    NoteStore& other_;
    SharedVersions& versions_;
    MergeSource source_;
    NotesUser& user_;
    std::vector<plat::Guid> inFile_;
    MergeReport report_;
};

} // namespace

MergeReport MergeNotes(NoteStore& local, NoteStore& other, SharedVersions& versions,
                       MergeSource source, NotesUser& user) {
    return Merger(local, other, versions, source, user).Run();
}
