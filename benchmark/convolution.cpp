#include "benchmark/convolution.h"

#include <cassert>
#include <cstddef>

#include "benchmark/photograph.h"
#include "core/per_second.h"

// constexpr, so that the filters of the two shipped kernels see their weights
// as constants.
extern constexpr float sharpen_kernel[3 * 3 + 1] = {
    0,    -1, 0,   //
    -1,   5,  -1,  //
    0,    -1, 0,   //
    1.0f,          // divisor
};

extern constexpr float blur_kernel[5 * 5 + 1] = {
    1,      4,  6,  4,  1,  //
    4,      16, 24, 16, 4,  //
    6,      24, 36, 24, 6,  //
    4,      16, 24, 16, 4,  //
    1,      4,  6,  4,  1,  //
    256.0f,                 // divisor
};

namespace {

// Clamps to 0..255, compared as a double, and truncates toward zero. The
// common case, a value in range, falls through both tests.
inline uint8_t clampToByte(float value) {
    double v = value;
    if (v < 0.0)
        v = 0.0;
    else if (v > 255.0)
        v = 255.0;
    return static_cast<uint8_t>(v);
}

// The weights of a shipped kernel, known to the compiler, which turns a
// product by -1 into a subtraction and drops sharpen's scale of 1, all exact.
// A byte converted to single precision is finite and not negative, so its
// product by a zero weight is +0: that product is taken as +0 without the
// conversion, as the compiler does for a weight written as a literal 0, and
// still added to the sum.
template <int R, const float* Kernel>
struct ConstantWeights {
    float product(uint8_t byte, int m, int n) const {
        const float weight = Kernel[m * (2 * R + 1) + n];
        return weight == 0.0f ? 0.0f : static_cast<float>(byte) * weight;
    }
    float scale() const { return 1.0f / Kernel[(2 * R + 1) * (2 * R + 1)]; }
};

// The weights of any other kernel table, read once per image.
template <int R>
struct TableWeights {
    static const int side = 2 * R + 1;
    explicit TableWeights(const float* kernel) {
        for (int a = 0; a < side; ++a)
            for (int b = 0; b < side; ++b) weight[a][b] = kernel[a * side + b];
        reciprocal = 1.0f / kernel[side * side];
    }
    float product(uint8_t byte, int m, int n) const {
        return static_cast<float>(byte) * weight[m][n];
    }
    float scale() const { return reciprocal; }
    float weight[side][side];
    float reciprocal;
};

// One instance per window size and kernel, each out of line, so that the
// 5 x 5 window's spilled weights do not shape the 3 x 3 loop. The window loops
// are unrolled: rolled, they take 1.3 (5 x 5) to 2 (3 x 3) times as long. A
// pixel's three channels are filtered in one step, as three independent sums;
// a loop over the channels, with a pointer step for each, cost sharpen about a
// tenth of its speed.
template <int R, typename Weights>
[[gnu::noinline]] void filter(const Image& source, const Weights weight, uint8_t* output) {
    const int side = 2 * R + 1;
    const float scale = weight.scale();

    const size_t stride = 3 * static_cast<size_t>(source.width);
    const uint32_t columns = source.width - 2 * R;
    const uint32_t rows = source.height - 2 * R;
    for (uint32_t y = 0; y < rows; ++y) {
        const uint8_t* window = source.data + stride * y;  // its top left byte
        for (uint32_t x = 0; x < columns; ++x, window += 3, output += 3) {
#pragma GCC unroll 3
            for (int k = 0; k < 3; ++k) {
                float sum = 0.0f;
#pragma GCC unroll 5
                for (int m = 0; m < side; ++m) {
#pragma GCC unroll 5
                    for (int n = 0; n < side; ++n)
                        sum += weight.product(window[stride * m + 3 * n + k], m, n);
                }
                output[k] = clampToByte(sum * scale);
            }
        }
    }
}

}  // namespace

bool convolveImage(const Image& source, int radius, const float* kernel, Image* output) {
    assert(radius == 1 || radius == 2);
    const uint32_t side = 2 * static_cast<uint32_t>(radius) + 1;
    if (source.width < side || source.height < side) return false;

    output->width = source.width - 2 * radius;
    output->height = source.height - 2 * radius;
    output->data = new uint8_t[3 * output->width * output->height];
    if (radius == 1 && kernel == sharpen_kernel)
        filter<1>(source, ConstantWeights<1, sharpen_kernel>(), output->data);
    else if (radius == 2 && kernel == blur_kernel)
        filter<2>(source, ConstantWeights<2, blur_kernel>(), output->data);
    else if (radius == 1)
        filter<1>(source, TableWeights<1>(kernel), output->data);
    else
        filter<2>(source, TableWeights<2>(kernel), output->data);
    return true;
}

Convolution::Convolution(const Parameters* params) : Benchmark(params) {
    decodePhotograph(&source);
}

Convolution::~Convolution() {}

Benchmark* Convolution::factory(const Parameters* params) { return new Convolution(params); }

BenchmarkUnit Convolution::units() { return BenchmarkUnitPixelsPerSecond; }

void Convolution::reset() {}

void Convolution::worker(int index) {
    switch (params->type) {
        case BenchmarkSharpenImage:
            worker3x3(index);
            break;
        case BenchmarkBlurImage:
            worker5x5(index);
            break;
        default:
            break;
    }
}

void Convolution::worker3x3(int) {
    Image output;
    convolveImage(source, 1, sharpen_kernel, &output);
}

void Convolution::worker5x5(int) {
    Image output;
    convolveImage(source, 2, blur_kernel, &output);
}

double Convolution::computeResult(double seconds) {
    const uint32_t w = source.width;
    const uint32_t h = source.height;
    uint32_t pixels = 0;
    if (params->type == BenchmarkSharpenImage) pixels = (w - 1) * (h - 1);
    if (params->type == BenchmarkBlurImage) pixels = (w - 2) * (h - 2);
    const float credited = static_cast<float>(pixels) * static_cast<float>(threads);
    return perSecondByDivision(static_cast<double>(credited), seconds);
}
