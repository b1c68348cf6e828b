/*
 * Tests the JPEG compression workload. Each worker call credits a fixed pixel count, and
 * computeResult divides that credit by the elapsed seconds. reset clears the count between runs,
 * and each slot's output buffer is reused from call to call rather than replaced. Probe makes the
 * protected output buffers visible to the tests.
 */
#include "benchmark/jpeg_compress.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/fake_machine.h"
#include "tests/support/timed_run.h"

namespace {

// Opens the output buffers to the tests.
class Probe : public JpegCompress {
  public:
    using JpegCompress::JpegCompress;
    using JpegCompress::outputs;
};

TEST(JpegCompressWorkload, CreditsTheSourcePixelsOncePerCall) {
    ScopedFakeMachine machine(4);
    const Benchmark::Parameters params = {BenchmarkImageCompress, true, false};
    std::unique_ptr<Benchmark> benchmark(JpegCompress::factory(&params));
    EXPECT_EQ(benchmark->units(), BenchmarkUnitPixelsPerSecond);

    benchmark->reset();
    for (int i = 0; i < 4; ++i) benchmark->worker(i);
    // Four slots at 480,000 pixels each give 1,920,000 over one second.
    EXPECT_DOUBLE_EQ(benchmark->computeResult(1.0), 1920000.0);
    // Halving the seconds doubles the rate: 1,920,000 / 0.5 = 3,840,000.
    EXPECT_DOUBLE_EQ(benchmark->computeResult(0.5), 3840000.0);

    benchmark->reset();  // each run counts its own pixels only
    benchmark->worker(2);
    EXPECT_DOUBLE_EQ(benchmark->computeResult(1.0), 480000.0);
}

TEST(JpegCompressWorkload, OutputBuffersKeepTheirFieldsAcrossCalls) {
    ScopedFakeMachine machine(2);
    const Benchmark::Parameters params = {BenchmarkImageCompress, true, false};
    Probe benchmark(&params);
    // The addresses are taken before any call, so a buffer that was replaced would show up as a
    // changed pointer.
    const uint8_t* buffers[2] = {benchmark.outputs[0].data, benchmark.outputs[1].data};
    for (int call = 0; call < 3; ++call) {
        benchmark.reset();
        benchmark.worker(0);
        benchmark.worker(1);
    }
    for (int i = 0; i < 2; ++i) {
        const Image& output = benchmark.outputs[i];
        // Width and height stay zero and the capacity stays 1 MiB; only the bytes change.
        EXPECT_EQ(output.width, 0u);
        EXPECT_EQ(output.height, 0u);
        EXPECT_EQ(output.size, 1048576u);
        EXPECT_EQ(output.data, buffers[i]);
        // FF D8 is the JPEG start-of-image marker, so each buffer holds a compressed stream.
        EXPECT_EQ(output.data[0], 0xFF);
        EXPECT_EQ(output.data[1], 0xD8);
    }
}

TEST(JpegCompressWorkload, TimedRunSingleThreaded) {
    const Benchmark::Parameters params = {BenchmarkImageCompress, false, false};
    JpegCompress benchmark(&params);
    // With one thread and no fake machine, the report must show one slot and 480,000 pixels.
    benchmark.run();
    EXPECT_TRUE(reports_timed_run(
        *benchmark.result(),
        {BenchmarkImageCompress, BenchmarkUnitPixelsPerSecond, 1, false, 480000.0}));
}

}  // namespace
