#pragma once

#include <string>

#include "system/base_system.h"

// The answers of the fake machine description. Getters not listed here keep
// BaseSystem's defaults.
struct FakeMachineAnswers {
    unsigned long long logical = 8;
    unsigned long long cores = 4;
    unsigned long long physical = 1;
    unsigned long long frequency = 2000000000ull;
    unsigned long long memorySize = 8589934592ull;
    unsigned long long simd = 0;
    std::string platform = "fake platform";
    std::string cpu = "fake cpu";
};

// While it lives, the metric cache loads from a fake machine with the given
// answers; it forgets what was loaded when made and when destroyed, and then
// restores the real machine description. One at a time.
class ScopedFakeMachine {
  public:
    explicit ScopedFakeMachine(unsigned long long logicalProcessors = 8);
    explicit ScopedFakeMachine(const FakeMachineAnswers& answers);
    ~ScopedFakeMachine();

    ScopedFakeMachine(const ScopedFakeMachine&) = delete;
    ScopedFakeMachine& operator=(const ScopedFakeMachine&) = delete;

    // Changes the answers and forgets the cache, so the next query loads anew.
    void set(const FakeMachineAnswers& answers);
    // How many fake machine descriptions the cache has made so far.
    int loads() const;
};
