// The command channel's request reader over arbitrary bytes, arriving in
// pieces: it never holds more than a request may be, and a request it takes
// is sent again as the same line.

#include "plat/CommandRequest.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    // The first byte chooses the size of the pieces the bytes arrive in.
    const std::size_t piece = size > 0 ? 1 + data[0] % 64 : 1;
    plat::RequestLineReader reader;
    plat::RequestLineReader::State state = plat::RequestLineReader::State::Wants;
    for (std::size_t at = 0; at < size && state == plat::RequestLineReader::State::Wants;
         at += piece) {
        state = reader.Feed(bytes + at, std::min(piece, size - at));
    }
    state = reader.End();
    if (reader.Line().Length() > plat::CommandRequest::LongestLine) {
        std::abort();
    }
    if (state != plat::RequestLineReader::State::Complete) {
        return 0;
    }
    plat::CommandRequest request;
    if (!request.Parse(reader.Line())) {
        return 0;
    }
    if (request.word.IsEmpty() || request.word.Length() > plat::CommandRequest::LongestWord) {
        std::abort();
    }
    plat::CommandRequest again;
    if (!again.Parse(request.Line()) || !(again.word == request.word) ||
        !(again.argument == request.argument)) {
        std::abort();
    }
    return 0;
}
