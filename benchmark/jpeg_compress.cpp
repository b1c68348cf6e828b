/*
 * Times JPEG encoding of the decoded photograph. The constructor gives each slot its own 1 MiB
 * output Image. Each worker call encodes the shared source into its slot's buffer and adds the
 * photograph's pixel count to the atomic total, which reset clears.
 */
#include "benchmark/jpeg_compress.h"

#include "benchmark/jpeg_coding.h"
#include "benchmark/photograph.h"
#include "core/per_second.h"

JpegCompress::JpegCompress(const Parameters* params) : Benchmark(params), outputs(threads) {
    total = 0;
    decodePhotograph(&source);
    for (Image& output : outputs) {
        output.data = new uint8_t[kOutputSize];
        output.size = kOutputSize;
    }
}

JpegCompress::~JpegCompress() {}

Benchmark* JpegCompress::factory(const Parameters* params) { return new JpegCompress(params); }

BenchmarkUnit JpegCompress::units() { return BenchmarkUnitPixelsPerSecond; }

void JpegCompress::reset() { total = 0; }

void JpegCompress::worker(int index) {
    jpegCompress(&source, &outputs[index]);
    // The pixels are credited whether or not the stream fitted the buffer.
    total += source.width * source.height;
}

double JpegCompress::computeResult(double seconds) {
    return perSecondByReciprocal(static_cast<double>(static_cast<unsigned long long>(total)),
                                 seconds);
}
