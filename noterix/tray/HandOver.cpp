#include "tray/HandOver.h"

#include "notes/NoteSearch.h"
#include "notes/NoteStore.h"
#include "notes/NotesFile.h"
#include "plat/CommandChannel.h"
#include "plat/DiskFile.h"
#include "plat/ErrorStack.h"
#include "plat/FileLock.h"

#include <chrono>
#include <thread>

namespace {

constexpr auto handOverRetry = std::chrono::milliseconds(50);
// A channel nobody holds answers at once; a running copy within this time.
constexpr int firstAnswerMilliseconds = 2000;

// The answer: a status line, "ok" when the request was taken, and what the
// start prints. The status to end with.
int TakeAnswer(const plat::String& answer, std::FILE* out, std::FILE* err) {
    std::size_t end = answer.Length();
    answer.Find('\n', end);
    const plat::String status = answer.Left(end);
    if (end < answer.Length()) {
        std::fputs(answer.Mid(end + 1).c_str(), out);
        std::fputc('\n', out);
    }
    if (!(status == "ok")) {
        std::fprintf(err, "Noterix: the running copy answered: %s\n", status.c_str());
        return 1;
    }
    return 0;
}

bool Send(const plat::FileSpec& channel, const StartRequest& request, const char* argument,
          int milliseconds, plat::String& answer) {
    plat::CommandRequest line{plat::String(request.word),
                              plat::String(argument != nullptr ? argument : "")};
    return plat::CommandChannel::Send(channel, line, answer, milliseconds);
}

// With no copy running, the notes file as it is on disk.
int ListFromFile(std::FILE* out, std::FILE* err) {
    NotesFile file;
    plat::FileSpec path;
    NoteStore store;
    plat::DiskFile notes;
    if (!file.GetNotesPath(path)) {
        std::fprintf(err, "Noterix: %s\n", plat::ErrorStateStack::Get().Top().message.c_str());
        return 1;
    }
    if (path.Exists() == plat::FileSpec::Missing) {
        return 0; // no notes yet
    }
    if (!notes.Open(path, plat::File::ReadMode) || !store.Read(notes)) {
        std::fprintf(err, "Noterix: %s cannot be read\n", path.Path().c_str());
        return 1;
    }
    std::fputs(TitleLines(AllNotes(store)).c_str(), out);
    return 0;
}

} // namespace

int HandToChannel(const plat::FileSpec& channel, const StartRequest& request, const char* argument,
                  int milliseconds, std::FILE* out, std::FILE* err) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    plat::String answer;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return -1;
        }
        if (Send(channel, request, argument, static_cast<int>(left), answer)) {
            return TakeAnswer(answer, out, err);
        }
        std::this_thread::sleep_for(handOverRetry);
    }
}

int HandOverBeforeStart(const StartRequest& request, const char* argument, std::FILE* out,
                        std::FILE* err, int handOverMilliseconds) {
    NotesFile file;
    const plat::FileSpec channel = file.ChannelPath();
    // The channel first: it answers even when the lock file was taken away
    // under the running copy.
    plat::String answer;
    if (Send(channel, request, argument, firstAnswerMilliseconds, answer)) {
        return TakeAnswer(answer, out, err);
    }
    plat::FileLock probe;
    const plat::FileLock::Result lock = probe.Acquire(file.LockPath());
    probe.Release();
    plat::ErrorStateStack::Get().Clear();
    if (lock == plat::FileLock::Result::HeldElsewhere) {
        const int status =
            HandToChannel(channel, request, argument, handOverMilliseconds, out, err);
        if (status >= 0 || request.withoutRunningCopy == StartRequest::Starts) {
            // A start the holder never answered says so in a message, where
            // there is a display.
            return status;
        }
        // The holder never answered: it is ending (it stops listening before
        // it saves and lets go of the lock), or stuck. A request that starts
        // nothing of its own must not start a copy, which would wait on a
        // message nobody sees in a script.
        if (request.withoutRunningCopy == StartRequest::ReadsFile) {
            return ListFromFile(out, err);
        }
        std::fprintf(err, "Noterix: the copy holding the notes did not answer %s.\n",
                     request.option);
        return 1;
    }
    switch (request.withoutRunningCopy) {
    case StartRequest::Starts:
        return -1;
    case StartRequest::ReadsFile:
        return ListFromFile(out, err);
    case StartRequest::EndsWell:
    case StartRequest::EndsBadly:
        break;
    }
    std::fprintf(err, "Noterix is not running: %s has nothing to do.\n", request.option);
    return request.withoutRunningCopy == StartRequest::EndsWell ? 0 : 1;
}
