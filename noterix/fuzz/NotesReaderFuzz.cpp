// The notes reader over arbitrary bytes. Whatever it reads, writing it back
// out and reading that again must give the same notes.

#include "StringFile.h"
#include "notes/GuidText.h"
#include "notes/NoteStore.h"
#include "notes/Resources.h"
#include "plat/ErrorStack.h"
#include "plat/MemoryFile.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Fails when the memory file cannot be made or when the read fails; the read is skipped in the
// first case.
bool ReadBytes(NoteStore& store, const char* data, std::size_t size) {
    plat::MemoryFile file;
    return file.CreateAndOpen(data, size, plat::File::ReadMode) && store.Read(file);
}

bool SameNote(Note& a, Note& b) {
    // Compares text, title, guid, position, size, colours, visibility and folding, but no times.
    return a.PeekText() == b.PeekText() && a.Title() == b.Title() && a.PeekGuid() == b.PeekGuid() &&
           a.X() == b.X() && a.Y() == b.Y() && a.Width() == b.Width() && a.Height() == b.Height() &&
           a.GetColour() == b.GetColour() && a.TintedColour() == b.TintedColour() &&
           a.PickedColour() == b.PickedColour() && a.IsVisible() == b.IsVisible() &&
           a.IsFolded() == b.IsFolded();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Runs once per process. TZ is set to UTC so that reading and writing times do not depend on
    // the machine's zone.
    static const bool ready = [] {
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
        InstallNoterixResources();
        return true;
    }();
    (void)ready;
    // Empty input is still passed as a valid pointer.
    const char* bytes = size ? reinterpret_cast<const char*>(data) : "";

    NoteStore store;
    // The result is ignored: whatever notes were read before a failure are still checked.
    ReadBytes(store, bytes, size);
    plat::ErrorStateStack::Get().Clear();

    StringFile sink;
    if (!store.WriteAll(sink)) {
        std::abort();
    }
    NoteStore again;
    // The written text must read back without error and with the same number of notes.
    if (!ReadBytes(again, sink.bytes.data(), sink.bytes.size()) || again.Count() != store.Count()) {
        std::abort();
    }
    for (std::size_t i = 0; i < store.Count(); ++i) {
        Note* first = nullptr;
        Note* second = nullptr;
        store.GetAt(i, first);
        again.GetAt(i, second);
        if (!SameNote(*first, *second)) {
            std::abort();
        }
    }
    plat::ErrorStateStack::Get().Clear();
    return 0;
}
