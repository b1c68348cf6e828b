/*
 * Tests the bzip2 workload against an embedded bzip2 stream, made at block size one, of a CRLF
 * text corpus. The corpus is unpacked once through bzlib and serves as the expected text. Probe
 * exposes the workload's buffers and runs one round of work with a thread per slot. The tests
 * check the stream itself, each slot's buffer sizes and contents, the bytes credited per run and
 * the timed report.
 */
#include "benchmark/bzip2.h"

#include <bzlib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "benchmark/embedded_inputs.h"
#include "tests/support/fake_machine.h"
#include "tests/support/timed_run.h"

namespace {

const uint32_t kTextBytes = 1180348;
const uint32_t kTextLines = 25663;
const uint32_t kStreamBytes = 378802;

// The embedded corpus unpacked once for all cases.
const std::string& corpus() {
    // Built once, on the first call, so every test shares one decompression. The 4 MiB buffer is
    // larger than kTextBytes; length goes in as the buffer's size and comes back as the number of
    // bytes written.
    static const std::string text = [] {
        std::vector<char> out(4 * 1024 * 1024);
        unsigned int length = static_cast<unsigned int>(out.size());
        int rc = BZ2_bzBuffToBuffDecompress(
            out.data(), &length, const_cast<char*>(reinterpret_cast<const char*>(g_bzip2Data)),
            g_bzip2DataLength, 0, 0);
        EXPECT_EQ(rc, BZ_OK);
        return std::string(out.data(), length);
    }();
    return text;
}

// Opens the workload's buffers to the tests.
class Probe : public BZip2 {
  public:
    using BZip2::BZip2;
    using BZip2::inputBuffers;
    using BZip2::outputBuffers;
    using BZip2::outputLength;

    // One timed run's work without the timer: every slot on a thread of its own.
    double totalOfOneRun() {
        // reset clears the previous run's credit, which is why two runs in a row report the same
        // total.
        reset();
        std::vector<std::thread> running;
        for (int k = 0; k < threads; ++k) running.emplace_back([this, k] { worker(k); });
        for (std::thread& t : running) t.join();
        // An elapsed time of 1.0 makes the result equal to the bytes credited across all slots.
        return computeResult(1.0);
    }
};

bool startsWith(const std::vector<char>& buffer, const std::string& text) {
    return buffer.size() >= text.size() &&
           std::memcmp(buffer.data(), text.data(), text.size()) == 0;
}

TEST(Corpus, IsABlockSizeOneStreamOfTheText) {
    ASSERT_EQ(g_bzip2DataLength, kStreamBytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_bzip2Data), 4), "BZh1");
    EXPECT_EQ(corpus().size(), kTextBytes);
}

TEST(Corpus, HasItsLinesAndCharacters) {
    const std::string& text = corpus();
    uint32_t lines = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        unsigned char c = static_cast<unsigned char>(text[k]);
        ASSERT_NE(c, 0) << "NUL at " << k;
        ASSERT_LT(c, 128) << "byte " << int(c) << " at " << k;
        if (c == '\n') {
            ++lines;
            // Every LF must follow a CR, and every CR must precede an LF, so the text has only
            // CRLF line ends.
            ASSERT_TRUE(k > 0 && text[k - 1] == '\r') << "bare LF at " << k;
        }
        if (c == '\r') {
            ASSERT_TRUE(k + 1 < text.size() && text[k + 1] == '\n') << "bare CR at " << k;
        }
    }
    EXPECT_EQ(lines, kTextLines);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(Corpus, RecompressesToTheSameBytes) {
    std::string text = corpus();
    // The 4096 bytes of slack let a longer result finish, so the next assertion reports a length
    // mismatch instead of an output-full error.
    std::vector<char> packed(g_bzip2DataLength + 4096);
    unsigned int length = static_cast<unsigned int>(packed.size());
    // Block size 1, verbosity 0 and work factor 0, which bzlib takes as its default. Equal bytes
    // show the embedded stream is exactly what this bzlib makes of the text.
    ASSERT_EQ(BZ2_bzBuffToBuffCompress(packed.data(), &length, &text[0],
                                       static_cast<unsigned int>(text.size()), 1, 0, 0),
              BZ_OK);
    ASSERT_EQ(length, g_bzip2DataLength);
    EXPECT_EQ(std::memcmp(packed.data(), g_bzip2Data, length), 0);
}

TEST(BZip2, CompressionWithOneSlotPacksTheTextToTheEmbeddedStream) {
    Benchmark::Parameters params{BenchmarkTextCompress, false, false};
    Probe bench(&params);
    // Without multithreading there is one slot.
    ASSERT_EQ(bench.outputBuffers.size(), 1u);
    EXPECT_EQ(bench.outputBuffers[0].size(), 2097252u);
    EXPECT_EQ(bench.inputBuffers[0].size(), 2097252u);
    EXPECT_EQ(bench.outputLength, kTextBytes);
    EXPECT_TRUE(startsWith(bench.outputBuffers[0], corpus()));

    // Zeroing first shows the run itself writes the compressed stream. Compression reads the text
    // from the output buffer and writes into the input buffer.
    std::memset(bench.inputBuffers[0].data(), 0, bench.inputBuffers[0].size());
    // The credit is the text's length, not the compressed stream's.
    EXPECT_EQ(bench.totalOfOneRun(), double(kTextBytes));
    EXPECT_EQ(std::memcmp(bench.inputBuffers[0].data(), g_bzip2Data, g_bzip2DataLength), 0);
}

TEST(BZip2, FourSlotsSizeTheirBuffersAndTotalEveryText) {
    struct Case {
        BenchmarkType type;
        uint32_t outputLength;
        std::vector<size_t> outputSizes;
    } const cases[] = {
        {BenchmarkTextCompress, kTextBytes, {2097252, 1180448, 1180448, 1180448}},
        {BenchmarkTextDecompress, 2097152, {2097252, 2097252, 2097252, 2097252}},
    };
    // Four fake cores with multithreading on give four slots. Compression gives slot 0 a
    // 2097252-byte output and the other slots kTextBytes + 100. Decompression gives every slot
    // 2097252. Either type credits kTextBytes per slot.
    ScopedFakeMachine machine(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Benchmark::Parameters params{c.type, true, false};
        Probe bench(&params);
        ASSERT_EQ(bench.outputBuffers.size(), 4u);
        ASSERT_EQ(bench.inputBuffers.size(), 4u);
        for (size_t s = 0; s < 4; ++s) {
            EXPECT_EQ(bench.outputBuffers[s].size(), c.outputSizes[s]) << "slot " << s;
            EXPECT_EQ(bench.inputBuffers[s].size(), 2097252u) << "slot " << s;
            EXPECT_EQ(std::memcmp(bench.inputBuffers[s].data(), g_bzip2Data, g_bzip2DataLength), 0);
        }
        EXPECT_EQ(bench.outputLength, c.outputLength);
        EXPECT_EQ(bench.totalOfOneRun(), 4.0 * kTextBytes);
        // Each run starts again from zero.
        EXPECT_EQ(bench.totalOfOneRun(), 4.0 * kTextBytes);
        EXPECT_EQ(bench.units(), BenchmarkUnitBytesPerSecond);
    }
}

TEST(BZip2, DecompressionLeavesTheTextInTheSlotsOutput) {
    ScopedFakeMachine machine(2);
    Benchmark::Parameters params{BenchmarkTextDecompress, true, false};
    Probe bench(&params);
    // worker alone, with no reset and no timer, leaves the text at the start of slot 1's output.
    bench.worker(1);
    EXPECT_TRUE(startsWith(bench.outputBuffers[1], corpus()));
    // One slot's kTextBytes over 0.5 seconds gives twice kTextBytes.
    EXPECT_EQ(bench.computeResult(0.5), 2.0 * kTextBytes);
}

TEST(BZip2, AnotherTypeCreditsNothing) {
    Benchmark::Parameters params{BenchmarkBlowfish, false, false};
    Probe bench(&params);
    // A type that is neither bzip2 type gets the same 2097152 output length as decompression, but
    // a run credits no bytes.
    EXPECT_EQ(bench.outputLength, 2097152u);
    EXPECT_EQ(bench.totalOfOneRun(), 0.0);
}

TEST(BZip2, TimedRunReportsBytesPerSecond) {
    ScopedFakeMachine machine(8);
    Benchmark::Parameters params{BenchmarkTextDecompress, false, false};
    // Without multithreading the run reports one thread, even on eight fake cores. The object from
    // factory belongs to the caller, who deletes it.
    Benchmark* bench = BZip2::factory(&params);
    bench->run();
    EXPECT_TRUE(reports_timed_run(
        *bench->result(),
        {BenchmarkTextDecompress, BenchmarkUnitBytesPerSecond, 1, false, kTextBytes}));
    delete bench;
}

}  // namespace
