#pragma once

#include "core/benchmark_types.h"
#include "core/result.h"
#include "core/thread.h"

class Timer;

// Base of every workload. A workload gives its unit, how to prepare a run,
// the work of one thread slot and how a run's seconds become a value; the
// base runs it eight times with one fresh thread per slot and keeps the best.
class Benchmark {
  public:
    // One parameter set of a benchmark type; lives as long as the program.
    struct Parameters {
        BenchmarkType type;
        bool multithreaded;  // one slot per logical processor, at least two
        bool simd;           // the vector kernel is requested
    };

    // The body of one thread slot's thread.
    class Worker : public Thread::Worker {
      public:
        Worker(Benchmark* benchmark, int index);
        ~Worker() override;
        void thread_main() override;

      private:
        Benchmark* benchmark;
        int index;
    };

    static const int kTimedRuns = 8;

    explicit Benchmark(const Parameters* params);
    virtual ~Benchmark();

    virtual BenchmarkUnit units() = 0;
    virtual void run();
    virtual Result* result();
    virtual void reset() = 0;
    virtual void worker(int index) = 0;
    virtual double computeResult(double seconds) = 0;

    // The parameter set the object was created with.
    const Parameters* parameters() const { return params; }

  protected:
    const Parameters* params;
    Result* resultRecord;
    Timer* timer;
    int threads;

  private:
    Benchmark(const Benchmark&) = delete;
    Benchmark& operator=(const Benchmark&) = delete;
};

// Thread slots of a multi-threaded parameter set: the low 32 bits of the
// logical processor count read as a signed number, at least 2.
int threadSlots(unsigned long long logicalProcessors);
