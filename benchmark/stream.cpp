/*
 * Holds three single-precision arrays for each thread slot and, on each worker call, runs one of
 * four element-wise loops over that slot's arrays; the benchmark type in the parameter set picks
 * the loop. The constructor allocates the arrays, reset refills them before every timed run, and
 * computeResult turns the bytes that one pass moved across all slots into the run's value.
 */
#include "benchmark/stream.h"

#include <cstddef>

#include "core/aligned_alloc.h"
#include "core/per_second.h"

namespace {

const float kScalar = 3.0f;

float* newArray(uint32_t length) {
    // The length is widened to size_t before the multiplication by four bytes, so the byte size is
    // not computed in 32 bits; each array starts on a 16-byte boundary.
    return static_cast<float*>(alignedAlloc(static_cast<size_t>(length) * 4, 16));
}

void fill(float* v, uint32_t length, float value) {
    for (uint32_t j = 0; j < length; ++j) v[j] = value;
}

// Words moved per element: two for copy and scale, three for add and triad.
unsigned long long wordsPerElement(BenchmarkType type) {
    switch (type) {
        case BenchmarkStreamCopy:
        case BenchmarkStreamScale:
            return 2;
        case BenchmarkStreamAdd:
        case BenchmarkStreamTriad:
            return 3;
        // Any other type counts zero words, which makes the byte total zero.
        default:
            return 0;
    }
}

}  // namespace

Stream::Stream(const Parameters* params, uint32_t length)
    : SIMDBenchmark(params),
      a(new float*[threads]),
      b(new float*[threads]),
      c(new float*[threads]),
      length(length) {
    // threads comes from the Benchmark base, which is built before these members, so this loop
    // sees the final slot count.
    for (int s = 0; s < threads; ++s) {
        a[s] = newArray(length);
        b[s] = newArray(length);
        c[s] = newArray(length);
    }
}

Stream::~Stream() {
    for (int s = 0; s < threads; ++s) {
        alignedFree(a[s]);
        alignedFree(b[s]);
        alignedFree(c[s]);
    }
    delete[] a;
    delete[] b;
    delete[] c;
}

// Each array holds 1048576 floats (4 MiB), so a slot owns 12 MiB.
Benchmark* Stream::factory(const Parameters* params) { return new Stream(params, 1048576); }

BenchmarkUnit Stream::units() { return BenchmarkUnitBytesPerSecond; }

void Stream::reset() {
    // Refilling before every run means each run starts from the same values, whatever earlier runs
    // wrote: copy writes 1, scale 3 × 3 = 9, add 1 + 2 = 3 and triad 2 + 3 × 3 = 11.
    for (int s = 0; s < threads; ++s) {
        fill(a[s], length, 1.0f);
        fill(b[s], length, 2.0f);
        fill(c[s], length, 3.0f);
    }
}

double Stream::computeResult(double seconds) {
    // The product is formed in unsigned long long; for example, copy with two slots moves 2 × 2 ×
    // 1048576 × 4 = 16777216 bytes.
    unsigned long long bytes = wordsPerElement(params->type) *
                               static_cast<unsigned long long>(threads) *
                               (static_cast<unsigned long long>(length) * 4);
    return perSecondByDivision(static_cast<double>(bytes), seconds);
}

void Stream::workerScalar(int index) {
    // Each slot touches only its own three arrays, so concurrent slots never write the same
    // memory.
    switch (params->type) {
        case BenchmarkStreamCopy:
            streamCopy(c[index], a[index], length);
            break;
        case BenchmarkStreamScale:
            streamScale(b[index], c[index], length);
            break;
        case BenchmarkStreamAdd:
            streamAdd(c[index], a[index], b[index], length);
            break;
        case BenchmarkStreamTriad:
            streamTriad(a[index], b[index], c[index], length);
            break;
        default:
            break;
    }
}

void Stream::workerVector(int) {}

void streamCopy(float* c, const float* a, uint32_t length) {
    for (uint32_t j = 0; j < length; ++j) c[j] = a[j];
}

void streamScale(float* b, const float* c, uint32_t length) {
    for (uint32_t j = 0; j < length; ++j) b[j] = kScalar * c[j];
}

void streamAdd(float* c, const float* a, const float* b, uint32_t length) {
    for (uint32_t j = 0; j < length; ++j) c[j] = a[j] + b[j];
}

void streamTriad(float* a, const float* b, const float* c, uint32_t length) {
    for (uint32_t j = 0; j < length; ++j) a[j] = b[j] + kScalar * c[j];
}
