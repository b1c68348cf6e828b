#include "benchmark/jpeg_compress.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/fake_machine.h"

namespace {

TEST(JpegCompressWorkload, CreditsTheSourcePixelsOncePerCall) {
    ScopedFakeMachine machine(4);
    const Benchmark::Parameters params = {BenchmarkImageCompress, true, false};
    std::unique_ptr<Benchmark> benchmark(JpegCompress::factory(&params));
    EXPECT_EQ(benchmark->units(), BenchmarkUnitPixelsPerSecond);

    benchmark->reset();
    for (int i = 0; i < 4; ++i) benchmark->worker(i);
    EXPECT_DOUBLE_EQ(benchmark->computeResult(1.0), 1920000.0);
    EXPECT_DOUBLE_EQ(benchmark->computeResult(0.5), 3840000.0);

    benchmark->reset();  // each run counts its own pixels only
    benchmark->worker(2);
    EXPECT_DOUBLE_EQ(benchmark->computeResult(1.0), 480000.0);
}

TEST(JpegCompressWorkload, OutputBuffersKeepTheirFieldsAcrossCalls) {
    ScopedFakeMachine machine(2);
    const Benchmark::Parameters params = {BenchmarkImageCompress, true, false};
    JpegCompress benchmark(&params);
    const uint8_t* buffers[2] = {benchmark.output(0).data, benchmark.output(1).data};
    for (int call = 0; call < 3; ++call) {
        benchmark.reset();
        benchmark.worker(0);
        benchmark.worker(1);
    }
    for (int i = 0; i < 2; ++i) {
        const Image& output = benchmark.output(i);
        EXPECT_EQ(output.width, 0u);
        EXPECT_EQ(output.height, 0u);
        EXPECT_EQ(output.size, 1048576u);
        EXPECT_EQ(output.data, buffers[i]);
        EXPECT_EQ(output.data[0], 0xFF);
        EXPECT_EQ(output.data[1], 0xD8);
    }
}

TEST(JpegCompressWorkload, TimedRunSingleThreaded) {
    const Benchmark::Parameters params = {BenchmarkImageCompress, false, false};
    JpegCompress benchmark(&params);
    benchmark.run();
    const Result* result = benchmark.result();
    EXPECT_EQ(result->type, BenchmarkImageCompress);
    EXPECT_EQ(result->units, BenchmarkUnitPixelsPerSecond);
    EXPECT_EQ(result->threads, 1);
    EXPECT_GT(result->elapsed, 0.0);
    EXPECT_DOUBLE_EQ(result->result, (1.0 / result->elapsed) * 480000.0);
}

}  // namespace
