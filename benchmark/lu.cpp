/*
 * Each slot owns an n × n matrix (n = 128) of values from lu_random, a right-hand side b, a row
 * permutation and the vectors x and y, all allocated and filled by the constructor. A worker call
 * factors its slot's matrix in place with row exchanges, then solves with those factors. Both
 * steps add fixed operation counts to the shared atomic total, which computeResult turns into a
 * rate. reset clears only total, so each later run factors the factors left by the run before.
 */
#include "benchmark/lu.h"

#include <cmath>

#include "core/per_second.h"

int64_t lu_seed = 1325;

namespace {

// The sum of row[k] × v[k] for k from `begin` below `end`, in four running
// partial sums: the substitutions leave the order of their terms free, and
// one chain of dependent additions would wait on the adder.
double rowProduct(const double* row, const double* v, int begin, int end) {
    double s0 = 0.0;
    double s1 = 0.0;
    double s2 = 0.0;
    double s3 = 0.0;
    int k = begin;
    // Example: begin 0 and end 6 take k = 0..3 here and k = 4 and 5 into s0 below; the sum may
    // differ in its last bits from one left-to-right chain.
    for (; k + 4 <= end; k += 4) {
        s0 += row[k] * v[k];
        s1 += row[k + 1] * v[k + 1];
        s2 += row[k + 2] * v[k + 2];
        s3 += row[k + 3] * v[k + 3];
    }
    for (; k < end; ++k) s0 += row[k] * v[k];
    return (s0 + s1) + (s2 + s3);
}

}  // namespace

double lu_random() {
    const int64_t mask = 123459876;
    int64_t h = lu_seed ^ mask;
    const int64_t k = h / 127773;
    // Schrage's step forms 16807 × h mod (2^31 − 1) with no product past 32 bits. For h = 127773,
    // k = 1 and h becomes −2836, which the next line lifts to 2147480811, the exact 16807 ×
    // 127773.
    h = 16807 * (h - k * 127773) - 2836 * k;
    if (h < 0) h += 2147483647;
    // Close to, but not exactly, 1 / (2^31 - 1).
    const double value = static_cast<double>(h) * 4.65661287525e-10;
    lu_seed = h ^ mask;
    return value;
}

LU::LU(const Parameters* params)
    : Benchmark(params),
      n(128),
      a(new double**[threads]),
      b(new double*[threads]),
      perm(new int32_t*[threads]),
      x(new double*[threads]),
      y(new double*[threads]) {
    total = 0;
    for (int s = 0; s < threads; ++s) {
        a[s] = new double*[n];
        b[s] = new double[n];
        perm[s] = new int32_t[n];
        x[s] = new double[n];
        y[s] = new double[n];
        for (int k = 0; k < n; ++k) {
            a[s][k] = new double[n];
            // The draw order is row by row, n matrix entries then b[k]; changing it changes every
            // matrix.
            for (int j = 0; j < n; ++j) a[s][k][j] = lu_random();
            b[s][k] = lu_random();
            perm[s][k] = k;
            x[s][k] = 0.0;
            y[s][k] = 0.0;
        }
    }
}

LU::~LU() {
    for (int s = 0; s < threads; ++s) {
        for (int k = 0; k < n; ++k) delete[] a[s][k];
        delete[] a[s];
        delete[] b[s];
        delete[] perm[s];
        delete[] x[s];
        delete[] y[s];
    }
    delete[] a;
    delete[] b;
    delete[] perm;
    delete[] x;
    delete[] y;
}

Benchmark* LU::factory(const Parameters* params) { return new LU(params); }

BenchmarkUnit LU::units() { return BenchmarkUnitFlops; }

// The factors stay: later runs decompose the previous run's factors again.
void LU::reset() { total = 0; }

void LU::worker(int index) {
    // lupSolve reads the factors and perm that this call's decomposition left; only total is
    // shared between slots.
    lupDecompose(a[index], perm[index], n);
    lupSolve(a[index], perm[index], b[index], x[index], y[index], n);
}

double LU::computeResult(double seconds) {
    return perSecondByReciprocal(static_cast<double>(static_cast<unsigned long long>(total)),
                                 seconds);
}

void LU::lupDecompose(double** A, int32_t* perm, int n) {
    unsigned long long count = 0;
    for (int i = 0; i < n - 1; ++i) {
        const int32_t d = n - i;
        count += 4 * d;

        // The first row holding the largest magnitude wins.
        double max = 0.0;
        int p = i;
        for (int k = i; k < n; ++k) {
            const double magnitude = std::fabs(A[k][i]);
            if (magnitude > max) {
                max = magnitude;
                p = k;
            }
        }
        // A column that is zero from row i down ends the decomposition with one extra count,
        // leaving the later columns unreduced.
        if (max == 0.0) {
            total += count + 1;
            return;
        }

        const int32_t row = perm[i];
        perm[i] = perm[p];
        perm[p] = row;
        double* pivotRow = A[p];
        double* rowI = A[i];
        // Whole rows are exchanged, including the multipliers in columns below i, so each stored
        // multiplier travels with its row.
        for (int l = 0; l < n; ++l) {
            const double t = rowI[l];
            rowI[l] = pivotRow[l];
            pivotRow[l] = t;
        }
        count += 3 * n + 1;

        for (int r = i + 1; r < n; ++r) {
            double* rowR = A[r];
            const double factor = rowR[i] / rowI[i];
            // The multiplier takes the eliminated entry's place: below the diagonal A ends up
            // holding the unit lower factor, and on and above it the upper factor.
            rowR[i] = factor;
            for (int l = i + 1; l < n; ++l) rowR[l] = rowR[l] - factor * rowI[l];
        }
        // For i = 0 and n = 128, d = 128 and this adds 129 × 386 = 49794; with the 512 and 385
        // above, the first column credits 50691.
        count += (d + 1) * (3 * d + 2);
    }
    total += count;
}

void LU::lupSolve(double** A, const int32_t* perm, const double* b, double* x, double* y, int n) {
    unsigned long long count = 0;
    for (int j = 0; j < n; ++j) {
        // Forward substitution with the unit lower factor needs no division; b[perm[j]] is the
        // right-hand side of the row now in place j.
        y[j] = b[perm[j]] - rowProduct(A[j], y, 0, j);
        count += 3 * j + 2;
    }
    count += 2 * n;
    for (int j = n - 1; j >= 0; --j) {
        // Back substitution with the upper factor multiplies by the diagonal's reciprocal; for j =
        // n − 1 the product covers an empty range and is 0, and the step credits 14.
        x[j] = (1.0 / A[j][j]) * (y[j] - rowProduct(A[j], x, j + 1, n));
        count += 14 + 3 * (n - 1 - j);
    }
    total += count;
}
