// UTF-16 notes files over arbitrary bytes: the text comes out as valid
// UTF-8 of bounded size, and the notes reader takes it whole.

#include "notes/NoteStore.h"
#include "notes/Utf16.h"
#include "notes/Utf8.h"
#include "plat/ErrorStack.h"
#include "plat/MemoryFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const Utf16Order order = Utf16MarkOf(bytes, size);
    const plat::String text = Utf16ToUtf8(bytes, size, order);
    if (order == Utf16Order::None) {
        if (!text.IsEmpty()) {
            std::abort();
        }
        return 0;
    }
    if (!IsValidUtf8(text) || text.Length() > (size / 2) * 3) {
        std::abort();
    }
    // Characters are whole: as many as the UTF-16 text has, at most.
    if (CharacterCount(text) > size / 2) {
        std::abort();
    }
    plat::MemoryFile file;
    if (!file.CreateAndOpen(data, size, plat::File::ReadMode)) {
        std::abort();
    }
    NoteStore store;
    store.Read(file);
    plat::ErrorStateStack::Get().Clear();
    return 0;
}
