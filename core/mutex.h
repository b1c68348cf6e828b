#pragma once

#include <pthread.h>

// One platform mutex with default attributes.
class Mutex {
  public:
    Mutex();
    virtual ~Mutex();

    void lock();
    void unlock();

  private:
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    pthread_mutex_t mutex;
};

// A new Mutex; the caller owns it.
Mutex* mutexFactory();
