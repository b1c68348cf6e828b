#include "benchmark/jpeg_decompress.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "benchmark/embedded_inputs.h"
#include "tests/support/fake_machine.h"

namespace {

TEST(JpegDecompressWorkload, CreditsTheDecodedPixelsOncePerCall) {
    ScopedFakeMachine machine(4);
    const Benchmark::Parameters params = {BenchmarkImageDecompress, true, false};
    std::unique_ptr<Benchmark> benchmark(JpegDecompress::factory(&params));
    EXPECT_EQ(benchmark->units(), BenchmarkUnitPixelsPerSecond);

    benchmark->reset();
    for (int i = 0; i < 4; ++i) benchmark->worker(i);
    EXPECT_DOUBLE_EQ(benchmark->computeResult(1.0), 1920000.0);
    EXPECT_DOUBLE_EQ(benchmark->computeResult(4.0), 480000.0);

    benchmark->reset();
    benchmark->worker(1);
    EXPECT_DOUBLE_EQ(benchmark->computeResult(1.0), 480000.0);
}

TEST(JpegDecompressWorkload, EverySlotKeepsAnUnchangedCopyOfTheStream) {
    ScopedFakeMachine machine(2);
    const Benchmark::Parameters params = {BenchmarkImageDecompress, true, false};
    JpegDecompress benchmark(&params);
    EXPECT_NE(benchmark.copy(0), benchmark.copy(1));
    EXPECT_NE(benchmark.copy(0), g_jpegData);
    for (int call = 0; call < 3; ++call) {
        benchmark.worker(0);
        benchmark.worker(1);
    }
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(std::memcmp(benchmark.copy(i), g_jpegData, g_jpegDataLength), 0) << i;
}

TEST(JpegDecompressWorkload, TimedRunSingleThreaded) {
    const Benchmark::Parameters params = {BenchmarkImageDecompress, false, false};
    JpegDecompress benchmark(&params);
    benchmark.run();
    const Result* result = benchmark.result();
    EXPECT_EQ(result->type, BenchmarkImageDecompress);
    EXPECT_EQ(result->units, BenchmarkUnitPixelsPerSecond);
    EXPECT_EQ(result->threads, 1);
    EXPECT_GT(result->elapsed, 0.0);
    EXPECT_DOUBLE_EQ(result->result, (1.0 / result->elapsed) * 480000.0);
}

}  // namespace
