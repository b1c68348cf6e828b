#include "core/thread.h"

#include <cstring>
#include <string>

#include "core/fatal.h"

namespace {

void* thread_func(void* argument) {
    static_cast<Thread::Worker*>(argument)->thread_main();
    return nullptr;
}

}  // namespace

Thread::Thread(Worker* worker) : worker(worker), thread(), started(false) {
    int error = pthread_create(&thread, nullptr, thread_func, worker);
    if (error != 0) {
        // A run with a missing thread would measure the wrong amount of work.
        fatal(std::string("cannot start a worker thread: ") + std::strerror(error));
    }
    started = true;
}

Thread::~Thread() {}

void Thread::join() {
    if (!started) return;
    pthread_join(thread, nullptr);
    started = false;
}
