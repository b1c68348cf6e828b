/*
 * Starts one pthread per Thread that calls its worker's thread_main, and joins it on request; a
 * failed start ends the program through fatal.
 */
#include "core/thread.h"

#include <cstdio>
#include <cstring>

#include "core/fatal.h"

namespace {

void* thread_func(void* argument) {
    static_cast<Thread::Worker*>(argument)->thread_main();
    return nullptr;
}

}  // namespace

Thread::Thread(Worker* worker) : worker(worker), thread(), started(false) {
    int error = pthread_create(&thread, nullptr, thread_func, this->worker);
    if (error != 0) {
        // A run with a missing thread would measure the wrong amount of work.
        char message[128];
        std::snprintf(message, sizeof message, "cannot start a worker thread: %s",
                      std::strerror(error));
        fatal(message);
    }
    started = true;
}

Thread::~Thread() {}

void Thread::join() {
    if (!started) return;
    pthread_join(thread, nullptr);
    // Cleared so that a second join returns without joining the same thread again.
    started = false;
}
