#pragma once

// A run's value from its count of work and its seconds. The two forms round
// differently in the last bit, and each workload keeps the form its value
// has always been computed by, so results stay comparable across versions.

// (1 / seconds) × count: the reciprocal first, then the product.
inline double perSecondByReciprocal(double count, double seconds) {
    return (1.0 / seconds) * count;
}

// count / seconds: one division.
inline double perSecondByDivision(double count, double seconds) { return count / seconds; }
