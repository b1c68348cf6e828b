#include "core/mutex.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

Mutex::Mutex() {
    int error = pthread_mutex_init(&mutex, nullptr);
    if (error != 0) {
        std::fprintf(stderr, "korvex: cannot create a mutex: %s\n", std::strerror(error));
        std::exit(1);
    }
}

Mutex::~Mutex() { pthread_mutex_destroy(&mutex); }

void Mutex::lock() { pthread_mutex_lock(&mutex); }

void Mutex::unlock() { pthread_mutex_unlock(&mutex); }

Mutex* mutexFactory() { return new Mutex(); }
