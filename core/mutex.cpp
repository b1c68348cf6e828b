/*
 * Wraps a pthread mutex with default attributes; a failed initialization ends the program through
 * fatal, so a constructed Mutex always holds an initialized mutex, and lock and unlock pass
 * straight through.
 */
#include "core/mutex.h"

#include <cstdio>
#include <cstring>

#include "core/fatal.h"

Mutex::Mutex() {
    int error = pthread_mutex_init(&mutex, nullptr);
    if (error != 0) {
        char message[128];
        std::snprintf(message, sizeof message, "cannot create a mutex: %s", std::strerror(error));
        fatal(message);
    }
}

Mutex::~Mutex() { pthread_mutex_destroy(&mutex); }

void Mutex::lock() { pthread_mutex_lock(&mutex); }

void Mutex::unlock() { pthread_mutex_unlock(&mutex); }

Mutex* mutexFactory() { return new Mutex(); }
