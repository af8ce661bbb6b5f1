#include "engine/app/stop_signal.h"

#include <signal.h>

#include <csignal>

namespace eng::StopSignal {

namespace {
volatile std::sig_atomic_t g_received = 0;

extern "C" void OnStopSignal(int sig) {
    if (g_received != 0) {
        // The first request did not get through (a stuck frame): give up at once.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    g_received = sig;
}
} // namespace

void Catch() {
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0; // no SA_RESTART: a blocking read returns so the loop can see the request
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

int Received() { return int(g_received); }

int ExitCode() { return g_received ? 128 + int(g_received) : 0; }

} // namespace eng::StopSignal
