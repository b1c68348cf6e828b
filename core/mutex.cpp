#include "core/mutex.h"

#include <cstring>
#include <string>

#include "core/fatal.h"

Mutex::Mutex() {
    int error = pthread_mutex_init(&mutex, nullptr);
    if (error != 0) {
        fatal(std::string("cannot create a mutex: ") + std::strerror(error));
    }
}

Mutex::~Mutex() { pthread_mutex_destroy(&mutex); }

void Mutex::lock() { pthread_mutex_lock(&mutex); }

void Mutex::unlock() { pthread_mutex_unlock(&mutex); }

Mutex* mutexFactory() { return new Mutex(); }
