/*
 * Measures bzip2 throughput with one buffer pair per slot. The constructor copies the embedded
 * compressed corpus into every input buffer and, for compression, unpacks it into every output
 * buffer. Each worker call then packs the plain text back into the slot's input buffer, or unpacks
 * the input buffer into the output buffer. It adds the plain bytes to a shared atomic total, which
 * reset clears and computeResult turns into a rate.
 */
#include "benchmark/bzip2.h"

#include <bzlib.h>

#include <cstring>

#include "benchmark/embedded_inputs.h"
#include "core/per_second.h"

Benchmark* BZip2::factory(const Parameters* params) { return new BZip2(params); }

BZip2::BZip2(const Parameters* params)
    : Benchmark(params), inputCapacity(kCapacity), outputLength(kCapacity) {
    total = 0;
    inputBuffers.resize(threads);
    outputBuffers.resize(threads);
    for (int s = 0; s < threads; ++s) {
        inputBuffers[s].resize(inputCapacity + kSpare);
        // The first slot's decompression sets outputLength, so later slots'
        // buffers are sized to the text.
        outputBuffers[s].resize(outputLength + kSpare);
        std::memcpy(inputBuffers[s].data(), g_bzip2Data, g_bzip2DataLength);
        if (params->type == BenchmarkTextCompress)
            BZ2_bzBuffToBuffDecompress(outputBuffers[s].data(), &outputLength,
                                       inputBuffers[s].data(), g_bzip2DataLength, 1, 0);
    }
}

BZip2::~BZip2() {}

BenchmarkUnit BZip2::units() { return BenchmarkUnitBytesPerSecond; }

void BZip2::reset() { total = 0; }

void BZip2::worker(int index) {
    unsigned long long credit = 0;
    if (params->type == BenchmarkTextCompress) {
        // Room for the compressed stream in the slot's input buffer; bzip2 writes back the
        // stream's length, which is not read.
        unsigned int length = inputCapacity;
        BZ2_bzBuffToBuffCompress(inputBuffers[index].data(), &length, outputBuffers[index].data(),
                                 outputLength, 1, 0, 0);
        credit = outputLength;
    } else if (params->type == BenchmarkTextDecompress) {
        unsigned int length = outputLength;
        BZ2_bzBuffToBuffDecompress(outputBuffers[index].data(), &length, inputBuffers[index].data(),
                                   g_bzip2DataLength, 1, 0);
        // outputLength stays at kCapacity in this mode, so the credit is the length bzip2 writes
        // back.
        credit = length;
    }
    total += credit;
}

double BZip2::computeResult(double seconds) {
    return perSecondByReciprocal(static_cast<double>(static_cast<unsigned long long>(total)),
                                 seconds);
}
