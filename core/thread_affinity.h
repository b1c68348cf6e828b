#pragma once

#include <cstdint>

// The processor set of the calling thread. On this platform the set cannot
// be changed: every operation does nothing and every processor is enabled.
class ThreadAffinity {
  public:
    ThreadAffinity();

    void disable_all_processors();
    void enable_processor(uint32_t processor);
    void disable_processor(uint32_t processor);
    void set_affinity();
    void set_default_affinity();
    bool is_processor_enabled(uint32_t processor) const;
    void dump_affinity() const;
};

// Machines with fewer than four logical processors. There the driving thread
// asks for processor 0 alone during a run and the worker threads for the
// default set, requests that ThreadAffinity leaves unmet on this platform.
bool isSmallMachine(unsigned long long logicalProcessors);
