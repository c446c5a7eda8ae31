#include "platform/SignalRemovedFiles.h"

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

// The outputs a tool writes at once.
constexpr int FILE_SLOTS = 8;
constexpr int NO_SLOT = -1;

// The handler reads a slot only when it is Ready, so that it never sees a
// path half copied; a slot given back keeps its bytes until it is taken
// again, and removing a file already renamed or removed is harmless.
enum SlotState : int { Free, Filling, Ready };

struct Slot {
    std::atomic<int> state{Free};
    std::array<char, PATH_MAX> path{};
};

std::array<Slot, FILE_SLOTS> slots;
constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

static_assert(std::atomic<int>::is_always_lock_free, "read by a signal handler");

extern "C" void RemoveFilesAndEnd(int signal) {
    for (Slot& slot : slots) {
        if (slot.state.load() == Ready) {
            unlink(slot.path.data());
        }
    }
    // The handler was reset as it ran: the signal, raised again, ends the
    // process as it would have, once this handler returns.
    raise(signal);
}

} // namespace

void RemoveFilesOnTerminationSignals() {
    struct sigaction action = {};
    action.sa_handler = RemoveFilesAndEnd;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) {
        sigaddset(&action.sa_mask, signal);
    }
    action.sa_flags = SA_RESETHAND;
    for (int signal : kSignals) {
        sigaction(signal, &action, nullptr);
    }
}

CSignalRemovedFile::CSignalRemovedFile(const std::string& path) : slot(NO_SLOT) {
    if (path.size() >= PATH_MAX) {
        return;
    }
    for (int i = 0; i < FILE_SLOTS; ++i) {
        int expected = Free;
        if (slots[i].state.compare_exchange_strong(expected, Filling)) {
            std::memcpy(slots[i].path.data(), path.c_str(), path.size() + 1);
            slots[i].state.store(Ready);
            slot = i;
            return;
        }
    }
}

CSignalRemovedFile::~CSignalRemovedFile() {
    if (slot != NO_SLOT) {
        slots[slot].state.store(Free);
    }
}
