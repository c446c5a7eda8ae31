#include "core/end_signals.h"

#include "core/waiting.h"

#include <csignal>
#include <initializer_list>

namespace {
// Only what is safe in a signal handler: an atomic flag and a write to the
// wake-up descriptor.
void end_signal(int) {
    request_close();
    wake_waiting_thread();
}
} // namespace

void watch_end_signals() {
    struct sigaction action = {};
    action.sa_handler = end_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal_number, &action, nullptr);
    }
}
