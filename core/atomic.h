#pragma once

#include "core/mutex.h"

// A value guarded by a lock of its own: every read and every change takes
// the mutex. Workloads total their work across threads with it.
template <typename T>
class atomic {
  public:
    atomic() : mutex(mutexFactory()), value() {}
    ~atomic() { delete mutex; }

    atomic& operator=(T v) {
        mutex->lock();
        value = v;
        mutex->unlock();
        return *this;
    }

    atomic& operator+=(T v) {
        mutex->lock();
        value = value + v;
        mutex->unlock();
        return *this;
    }

    operator T() const {
        mutex->lock();
        T copy = value;
        mutex->unlock();
        return copy;
    }

  private:
    atomic(const atomic&) = delete;
    atomic& operator=(const atomic&) = delete;

    Mutex* mutex;
    T value;
};
