/*
 * Turns SIGTERM and SIGINT into a number that the frame loop polls, since a signal handler may do
 * little more than store one.
 */
#include "app/quit_signals.h"

#include <csignal>

namespace offroad {

namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void onQuitSignal(int signal) {
    received = signal;
}

} // namespace

void installQuitSignals() {
    struct sigaction quit = {};
    quit.sa_handler = onQuitSignal;
    sigemptyset(&quit.sa_mask);
    sigaction(SIGTERM, &quit, nullptr);
    sigaction(SIGINT, &quit, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
}

int quitSignal() {
    return received;
}

} // namespace offroad
