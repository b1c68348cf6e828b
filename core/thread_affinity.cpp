/*
 * Affinity with no effect: every setter does nothing, every processor reads as enabled, and the
 * dump prints a fixed mask.
 */
#include "core/thread_affinity.h"

#include <iostream>

ThreadAffinity::ThreadAffinity() {}

void ThreadAffinity::disable_all_processors() {}

void ThreadAffinity::enable_processor(uint32_t) {}

void ThreadAffinity::disable_processor(uint32_t) {}

void ThreadAffinity::set_affinity() {}

void ThreadAffinity::set_default_affinity() {}

bool ThreadAffinity::is_processor_enabled(uint32_t) const { return true; }

void ThreadAffinity::dump_affinity() const {
    // Thirty-two '1' characters and a newline, matching is_processor_enabled returning true for
    // each processor.
    for (int processor = 0; processor < 32; ++processor) std::cout << '1';
    std::cout << std::endl;
}

bool isSmallMachine(unsigned long long logicalProcessors) { return logicalProcessors < 4; }
