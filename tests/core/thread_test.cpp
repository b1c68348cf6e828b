/*
 * Tests the atomic counter, the factory-made Mutex and the Thread wrapper that runs a Worker's
 * thread_main on its own thread. The test owns each worker, and a worker must outlive its Thread,
 * so every Thread is joined and deleted before its worker is. The death test checks that a thread
 * the platform refuses to start ends the process with exit code 1 and a message.
 */
#include "core/thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <vector>

#include "core/atomic.h"
#include "core/mutex.h"

namespace {

// Adds its fixed count once to a total that several Adders share, each from its own thread.
class Adder : public Thread::Worker {
  public:
    Adder(atomic<unsigned long long>* total, unsigned long long count)
        : total(total), count(count) {}
    void thread_main() override { *total += count; }

  private:
    atomic<unsigned long long>* total;
    unsigned long long count;
};

TEST(Atomic, NewCounterReadsZero) {
    atomic<unsigned long long> counter;
    EXPECT_EQ(0ull, static_cast<unsigned long long>(counter));
}

TEST(Atomic, AssignmentAndAdditionWrapModulo64Bits) {
    atomic<unsigned long long> counter;
    counter = ~0ull;
    // ~0 plus 2 is 2^64 + 1, which wraps to 1.
    counter += 2;
    EXPECT_EQ(1ull, static_cast<unsigned long long>(counter));
}

TEST(Atomic, ThreadsAddingOnceLeaveExactlyTheSum) {
    const int kThreads = 32;
    for (int round = 0; round < 20; ++round) {
        atomic<unsigned long long> total;
        std::vector<Adder*> adders;
        std::vector<Thread*> threads;
        unsigned long long expected = 0;
        for (int i = 0; i < kThreads; ++i) {
            // The counts 1000003, 2000006 and so on differ per thread, so a lost or doubled
            // addition changes the sum; for 32 threads the sum is 1000003 * 528.
            unsigned long long count = 1000003ull * (i + 1);
            expected += count;
            adders.push_back(new Adder(&total, count));
        }
        for (Adder* adder : adders) threads.push_back(new Thread(adder));
        for (Thread* thread : threads) {
            thread->join();
            delete thread;
        }
        // Adders are deleted only after every thread has been joined, because a running thread
        // still uses its worker.
        for (Adder* adder : adders) delete adder;
        ASSERT_EQ(expected, static_cast<unsigned long long>(total));
    }
}

// Adds one to a plain counter `count` times, each time under the mutex.
class LockedCounter : public Thread::Worker {
  public:
    LockedCounter(Mutex* mutex, unsigned long long* counter, int count)
        : mutex(mutex), counter(counter), count(count) {}
    void thread_main() override {
        for (int i = 0; i < count; ++i) {
            mutex->lock();
            ++*counter;
            mutex->unlock();
        }
    }

  private:
    Mutex* mutex;
    unsigned long long* counter;
    int count;
};

// A lock that did not exclude would lose some of the increments.
TEST(Mutex, FactoryLockKeepsEveryIncrementOfThreadsAtOnce) {
    const int kThreads = 4;
    const int kIncrements = 50000;
    Mutex* mutex = mutexFactory();
    unsigned long long counter = 0;
    // The vector holds kThreads copies sharing one mutex and one counter; it is never resized, so
    // the addresses handed to the threads stay valid until the joins.
    std::vector<LockedCounter> counters(kThreads, LockedCounter(mutex, &counter, kIncrements));
    std::vector<Thread*> threads;
    for (LockedCounter& worker : counters) threads.push_back(new Thread(&worker));
    for (Thread* thread : threads) {
        thread->join();
        delete thread;
    }
    delete mutex;
    EXPECT_EQ(static_cast<unsigned long long>(kThreads) * kIncrements, counter);
}

// EXPECT_EXIT runs the block in a child process, so the exit ends only that child and the rest of
// the tests go on.
TEST(ThreadDeathTest, RefusedThreadEndsTheProgramWithAMessage) {
    // A default stack far larger than any machine can map makes the platform
    // refuse every new thread.
    EXPECT_EXIT(
        {
            pthread_attr_t attr;
            pthread_attr_init(&attr);
            pthread_attr_setstacksize(&attr, ~static_cast<size_t>(0xffff));
            pthread_setattr_default_np(&attr);
            atomic<unsigned long long> total;
            Adder adder(&total, 1);
            Thread thread(&adder);
            thread.join();
        },
        testing::ExitedWithCode(1), "korvex: cannot start a worker thread");
}

}  // namespace
