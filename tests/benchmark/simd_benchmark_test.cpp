/*
 * Checks that SIMDBenchmark::worker calls workerVector when the parameters' third field, the SIMD
 * flag, is set, and workerScalar otherwise. Kernels stubs the other hooks and records each kernel
 * call with its slot index.
 */
#include "benchmark/simd_benchmark.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Kernels : public SIMDBenchmark {
  public:
    using SIMDBenchmark::SIMDBenchmark;
    BenchmarkUnit units() override { return BenchmarkUnitFlops; }
    void reset() override {}
    double computeResult(double) override { return 0.0; }
    void workerScalar(int index) override { calls.push_back("scalar " + std::to_string(index)); }
    void workerVector(int index) override { calls.push_back("vector " + std::to_string(index)); }
    std::vector<std::string> calls;
};

TEST(SIMDBenchmark, TheSimdFlagPicksTheKernel) {
    Benchmark::Parameters scalar{BenchmarkDotProduct, false, false};
    Benchmark::Parameters vector{BenchmarkDotProduct, false, true};
    Kernels s(&scalar);
    Kernels v(&vector);
    s.worker(2);
    v.worker(2);
    // Each worker call reaches one kernel, once, with its index unchanged.
    EXPECT_EQ(std::vector<std::string>{"scalar 2"}, s.calls);
    EXPECT_EQ(std::vector<std::string>{"vector 2"}, v.calls);
}

}  // namespace
