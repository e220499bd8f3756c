/*
 * Routes SIGINT and SIGTERM to one caller-given handler and ends the process with shell-style exit
 * codes.
 */
#include "platform/signals.h"

#include <signal.h>
#include <unistd.h>

namespace platform {

static_assert(kSignalInterrupt == SIGINT && kSignalTerminate == SIGTERM, "Linux numbers");

void onStopSignals(void (*handler)(int signal)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// SIGTERM (15) gives status 143.
void endBySignal(int signal) { _exit(128 + signal); }

}  // namespace platform
