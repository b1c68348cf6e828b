/*
 * Times JPEG decoding. Each slot gets its own heap copy of the embedded stream. Each worker call
 * decodes that copy into a fresh Image, whose destructor frees the pixels on return, and adds the
 * decoded width times height to the atomic total, which reset clears.
 */
#include "benchmark/jpeg_decompress.h"

#include <cstring>

#include "benchmark/embedded_inputs.h"
#include "benchmark/image.h"
#include "benchmark/jpeg_coding.h"
#include "core/per_second.h"

JpegDecompress::JpegDecompress(const Parameters* params)
    : Benchmark(params), copies(threads), length(g_jpegDataLength) {
    total = 0;
    for (uint8_t*& copy : copies) {
        copy = new uint8_t[g_jpegDataLength];
        std::memcpy(copy, g_jpegData, g_jpegDataLength);
    }
}

JpegDecompress::~JpegDecompress() {
    for (uint8_t* copy : copies) delete[] copy;
}

Benchmark* JpegDecompress::factory(const Parameters* params) { return new JpegDecompress(params); }

BenchmarkUnit JpegDecompress::units() { return BenchmarkUnitPixelsPerSecond; }

void JpegDecompress::reset() { total = 0; }

void JpegDecompress::worker(int index) {
    Image input;
    input.data = copies[index];
    input.size = length;
    Image output;
    jpegDecompress(&input, &output);
    // Without this, input's destructor would delete the slot's copy, and the next call on the slot
    // would read freed memory.
    input.data = nullptr;  // the copy stays with the benchmark
    total += output.width * output.height;
}

double JpegDecompress::computeResult(double seconds) {
    return perSecondByReciprocal(static_cast<double>(static_cast<unsigned long long>(total)),
                                 seconds);
}
