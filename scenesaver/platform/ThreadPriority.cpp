#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace {
// The nicest value there is: such a thread runs on what the others leave.
constexpr int LOWEST_PRIORITY_NICE = 19;
} // namespace

void LowerCurrentThreadPriority() {
    // On Linux a thread id names that one thread to setpriority. Failing
    // leaves the thread as it was, which is only less polite.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), LOWEST_PRIORITY_NICE);
}
