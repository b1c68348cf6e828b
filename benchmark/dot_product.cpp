/*
 * Times a scalar single-precision dot product on every slot. The constructor gives each slot two
 * 16-byte aligned vectors of `length` floats, filled with 2.0 and 4.0, and the destructor frees
 * them. workerScalar adds its slot's dotProductSum to the slot's sink, and workerVector does
 * nothing. computeResult counts one multiply and one add per element, per repetition, per slot, so
 * the factory's 1024 elements and 50000 repetitions credit 102,400,000 flops per slot.
 */
#include "benchmark/dot_product.h"

#include <cstddef>

#include "core/aligned_alloc.h"
#include "core/per_second.h"

namespace {

float* filledVector(uint32_t length, float value) {
    // Four bytes per float; the 16-byte alignment matches the width of one SSE register.
    float* v = static_cast<float*>(alignedAlloc(static_cast<size_t>(length) * 4, 16));
    for (uint32_t j = 0; j < length; ++j) v[j] = value;
    return v;
}

}  // namespace

DotProduct::DotProduct(const Parameters* params, uint32_t length, uint32_t repetitions)
    : SIMDBenchmark(params),
      length(length),
      repetitions(repetitions),
      a(new float*[threads]),
      b(new float*[threads]),
      sink(new float[threads]()) {
    for (int s = 0; s < threads; ++s) {
        a[s] = filledVector(length, 2.0f);
        b[s] = filledVector(length, 4.0f);
    }
}

DotProduct::~DotProduct() {
    for (int s = 0; s < threads; ++s) {
        alignedFree(a[s]);
        alignedFree(b[s]);
    }
    delete[] a;
    delete[] b;
    delete[] sink;
}

Benchmark* DotProduct::factory(const Parameters* params) {
    return new DotProduct(params, 1024, 50000);
}

BenchmarkUnit DotProduct::units() { return BenchmarkUnitFlops; }

void DotProduct::reset() {
    for (int s = 0; s < threads; ++s) sink[s] = 0.0f;
}

double DotProduct::computeResult(double seconds) {
    unsigned long long count =
        2ull * static_cast<unsigned long long>(threads) * repetitions * length;
    return perSecondByDivision(static_cast<double>(count), seconds);
}

void DotProduct::workerScalar(int index) {
    sink[index] += dotProductSum(a[index], b[index], length, repetitions);
}

void DotProduct::workerVector(int) {}

float dotProductSum(const float* a, const float* b, uint32_t length, uint32_t repetitions) {
    const int kLanes = 16;
    float partial[kLanes] = {};
    float tail = 0.0f;
    // For the factory's length of 1024, groups is 64 and rest is 0, so the tail loop never runs.
    const size_t groups = length / kLanes;
    const size_t rest = length % kLanes;
    for (uint32_t r = 0; r < repetitions; ++r) {
        const float* x = a;
        const float* y = b;
        // The lane loop is unrolled, so that the partial sums stay in four
        // SSE registers instead of in memory.
        for (size_t g = 0; g < groups; ++g, x += kLanes, y += kLanes) {
#pragma GCC unroll 16
            for (int l = 0; l < kLanes; ++l) partial[l] += x[l] * y[l];
        }
        // x and y have already stepped past every full group here, so the tail covers only the
        // last `rest` elements.
        for (size_t j = 0; j < rest; ++j) tail += x[j] * y[j];
    }
    float s = tail;
    // The partial sums are folded once, after all repetitions, so the result is repetitions times
    // the dot product, up to rounding.
    for (int m = 0; m < kLanes; ++m) s += partial[m];
    return s;
}
