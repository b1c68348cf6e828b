#pragma once

#include <vector>

// One timed run: the value it gave and its seconds.
struct Outcome {
    double value;
    double seconds;
};

// The best of the runs, in run order: a larger value wins; when neither value
// is less than the other, the larger seconds win; a full tie keeps the
// earlier run. `outcomes` must not be empty.
Outcome bestOutcome(const std::vector<Outcome>& outcomes);
