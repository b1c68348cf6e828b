/*
 * Tests the JPEG decompression workload. It keeps one private copy of the embedded stream per slot
 * and credits a fixed count of decoded pixels for each worker call. As with compression,
 * computeResult divides the credit by the seconds and reset clears it. The tests also check that
 * decoding never writes into a slot's copy.
 */
#include "benchmark/jpeg_decompress.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "benchmark/embedded_inputs.h"
#include "tests/support/fake_machine.h"
#include "tests/support/timed_run.h"

namespace {

// Opens the stream copies to the tests.
class Probe : public JpegDecompress {
  public:
    using JpegDecompress::copies;
    using JpegDecompress::JpegDecompress;
};

TEST(JpegDecompressWorkload, CreditsTheDecodedPixelsOncePerCall) {
    ScopedFakeMachine machine(4);
    const Benchmark::Parameters params = {BenchmarkImageDecompress, true, false};
    std::unique_ptr<Benchmark> benchmark(JpegDecompress::factory(&params));
    EXPECT_EQ(benchmark->units(), BenchmarkUnitPixelsPerSecond);

    benchmark->reset();
    for (int i = 0; i < 4; ++i) benchmark->worker(i);
    EXPECT_DOUBLE_EQ(benchmark->computeResult(1.0), 1920000.0);
    // Spread over four seconds, the same 1,920,000 pixels give 480,000 per second.
    EXPECT_DOUBLE_EQ(benchmark->computeResult(4.0), 480000.0);

    benchmark->reset();
    benchmark->worker(1);
    EXPECT_DOUBLE_EQ(benchmark->computeResult(1.0), 480000.0);
}

TEST(JpegDecompressWorkload, EverySlotKeepsAnUnchangedCopyOfTheStream) {
    ScopedFakeMachine machine(2);
    const Benchmark::Parameters params = {BenchmarkImageDecompress, true, false};
    Probe benchmark(&params);
    // The two slots and the embedded data are three separate buffers, so a decoder that wrote into
    // its input could not change another slot's input.
    EXPECT_NE(benchmark.copies[0], benchmark.copies[1]);
    EXPECT_NE(benchmark.copies[0], g_jpegData);
    for (int call = 0; call < 3; ++call) {
        benchmark.worker(0);
        benchmark.worker(1);
    }
    // After three rounds, each copy still matches the embedded stream byte for byte.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(std::memcmp(benchmark.copies[i], g_jpegData, g_jpegDataLength), 0) << i;
}

TEST(JpegDecompressWorkload, TimedRunSingleThreaded) {
    const Benchmark::Parameters params = {BenchmarkImageDecompress, false, false};
    JpegDecompress benchmark(&params);
    // A single-threaded run must report one slot, not multithreaded, at 480,000.
    benchmark.run();
    EXPECT_TRUE(reports_timed_run(
        *benchmark.result(),
        {BenchmarkImageDecompress, BenchmarkUnitPixelsPerSecond, 1, false, 480000.0}));
}

}  // namespace
