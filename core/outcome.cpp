/*
 * Picks the best of several timed runs in one pass over them.
 */
#include "core/outcome.h"

#include <cassert>

Outcome bestOutcome(const std::vector<Outcome>& outcomes) {
    assert(!outcomes.empty());
    Outcome best = outcomes.front();
    for (std::vector<Outcome>::size_type i = 1; i < outcomes.size(); ++i) {
        const Outcome& o = outcomes[i];
        // Example: values 5 and 5 with seconds 2 and 3 pick the second run; with seconds 3 and 3
        // the first is kept.
        bool tie = !(o.value < best.value) && !(best.value < o.value);
        if (o.value > best.value || (tie && o.seconds > best.seconds)) best = o;
    }
    return best;
}
