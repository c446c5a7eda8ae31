#include "tray/HandOver.h"

#include "notes/NotesFile.h"
#include "plat/CommandChannel.h"
#include "plat/ErrorStack.h"
#include "plat/FileLock.h"

#include <chrono>
#include <thread>

namespace {

// A copy that holds the lock opens its channel a moment later (it loads and
// shows the notes in between): a start in that moment asks again until
// this time is up.
constexpr auto handOverTime = std::chrono::milliseconds(5000);
constexpr auto handOverRetry = std::chrono::milliseconds(50);
// A channel nobody holds answers at once; a running copy within this time.
constexpr int firstAnswerMilliseconds = 2000;

bool Send(const plat::FileSpec& channel, const StartRequest& request, int milliseconds,
          std::FILE* err) {
    plat::String answer;
    if (!plat::CommandChannel::Send(channel, plat::String(request.word), answer, milliseconds)) {
        return false;
    }
    if (!(answer == "ok")) {
        std::fprintf(err, "Noterix: the running copy answered: %s\n", answer.c_str());
    }
    return true;
}

} // namespace

int HandOverBeforeStart(const StartRequest& request, std::FILE* err) {
    NotesFile file;
    const plat::FileSpec channel = file.ChannelPath();
    // The channel first: it answers even when the lock file was taken away
    // under the running copy.
    if (Send(channel, request, firstAnswerMilliseconds, err)) {
        return 0;
    }
    plat::FileLock probe;
    const plat::FileLock::Result lock = probe.Acquire(file.LockPath());
    probe.Release();
    plat::ErrorStateStack::Get().Clear();
    if (lock == plat::FileLock::Result::HeldElsewhere) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + handOverTime;
        while (Clock::now() < deadline) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (Send(channel, request, static_cast<int>(left.count()), err)) {
                return 0;
            }
            std::this_thread::sleep_for(handOverRetry);
        }
        // Its own start says so in a message, where there is a display.
        return -1;
    }
    if (request.withoutRunningCopy != StartRequest::Starts) {
        std::fprintf(err, "Noterix is not running: %s has nothing to do.\n", request.option);
        return request.withoutRunningCopy == StartRequest::EndsWell ? 0 : 1;
    }
    return -1;
}
