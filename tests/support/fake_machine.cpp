/*
 * Lets tests replace the machine that the system metrics describe. A ScopedFakeMachine installs a
 * factory making FakeMachine objects, which answer every query from the shared gAnswers. It then
 * resets the metrics after each change of factory or answers. gLoads counts factory calls since
 * the scope began, and gInstalled flags a second scope opened while one is active.
 */
#include "tests/support/fake_machine.h"

#include <gtest/gtest.h>

#include "system/system_metrics.h"

namespace {

FakeMachineAnswers gAnswers;
int gLoads = 0;
bool gInstalled = false;

class FakeMachine : public BaseSystem {
  public:
    std::string platform() const override { return gAnswers.platform; }
    std::string cpu() const override { return gAnswers.cpu; }
    unsigned long long cpu_logical_count() const override { return gAnswers.logical; }
    unsigned long long cpu_core_count() const override { return gAnswers.cores; }
    unsigned long long cpu_physical_count() const override { return gAnswers.physical; }
    unsigned long long cpu_frequency() const override { return gAnswers.frequency; }
    unsigned long long memory_size() const override { return gAnswers.memorySize; }
    unsigned long long simd() const override { return gAnswers.simd; }
};

BaseSystem* makeFakeMachine() {
    ++gLoads;
    return new FakeMachine();
}

// Only the logical count is set; every other answer keeps the FakeMachineAnswers defaults.
FakeMachineAnswers withLogical(unsigned long long logical) {
    FakeMachineAnswers answers;
    answers.logical = logical;
    return answers;
}

}  // namespace

ScopedFakeMachine::ScopedFakeMachine(unsigned long long logicalProcessors)
    : ScopedFakeMachine(withLogical(logicalProcessors)) {}

ScopedFakeMachine::ScopedFakeMachine(const FakeMachineAnswers& answers) {
    // A second object is reported as a test failure but still installs itself, replacing the
    // current answers and the load count.
    if (gInstalled) ADD_FAILURE() << "two ScopedFakeMachine objects at once";
    gInstalled = true;
    gLoads = 0;
    gAnswers = answers;
    set_metric_system_factory(makeFakeMachine);
    reset_system_metrics();
}

ScopedFakeMachine::~ScopedFakeMachine() {
    // The factory is cleared and the metrics reset, mirroring the constructor's steps.
    set_metric_system_factory(nullptr);
    reset_system_metrics();
    gInstalled = false;
}

void ScopedFakeMachine::set(const FakeMachineAnswers& answers) {
    // Swaps the answers without clearing gLoads, so loads() keeps counting across calls to set.
    gAnswers = answers;
    reset_system_metrics();
}

int ScopedFakeMachine::loads() const { return gLoads; }
