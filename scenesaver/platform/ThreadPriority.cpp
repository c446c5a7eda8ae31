#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {
// The nicest value there is: such a thread runs on what the others leave.
constexpr int LOWEST_PRIORITY_NICE = 19;
// Nine steps below the thread that started it: about an eighth of its
// processor time when both want it, and still ahead of what runs at the
// nicest values (a walk through a folder, builds under nice).
constexpr int LOWER_PRIORITY_STEPS = 9;
} // namespace

void LowerCurrentThreadPriority(BackgroundPriority priority) {
    // On Linux a thread id names that one thread to getpriority and
    // setpriority, and a new thread starts at its maker's value. Failing
    // leaves the thread as it was, which is only less polite.
    const auto self = static_cast<id_t>(gettid());
    int nice = LOWEST_PRIORITY_NICE;
    if (priority == BackgroundPriority::lower) {
        errno = 0;
        const int now = getpriority(PRIO_PROCESS, self);
        if (errno != 0) {
            return;
        }
        nice = std::min(LOWEST_PRIORITY_NICE, now + LOWER_PRIORITY_STEPS);
    }
    (void)setpriority(PRIO_PROCESS, self, nice);
}
