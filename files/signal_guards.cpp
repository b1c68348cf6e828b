/*
 * Both guards save the old setting in their constructor and put it back in their destructor only
 * when saving succeeded; SIGXFSZ's action is process-wide, while the held signals are masked on
 * the calling thread alone.
 */
#include "files/signal_guards.h"

#include <pthread.h>

#include <initializer_list>

FileSizeSignalIgnored::FileSizeSignalIgnored() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    restore = sigaction(SIGXFSZ, &ignore, &saved) == 0;
}

FileSizeSignalIgnored::~FileSizeSignalIgnored() {
    if (restore) sigaction(SIGXFSZ, &saved, nullptr);
}

EndingSignalsHeld::EndingSignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, signal);
    restore = pthread_sigmask(SIG_BLOCK, &ending, &saved) == 0;
}

EndingSignalsHeld::~EndingSignalsHeld() {
    if (restore) pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}
