#pragma once

#include <pthread.h>

// One started platform thread running a worker's thread_main().
// The owner joins it exactly once before deleting it; the destructor
// neither joins nor detaches.
class Thread {
  public:
    class Worker {
      public:
        virtual ~Worker() {}
        virtual void thread_main() = 0;
    };

    explicit Thread(Worker* worker);
    virtual ~Thread();

    void join();

  private:
    Worker* worker;
    pthread_t thread;
    bool started;
};
