/*
 * Tests convolveImage on the two shipped kernels and on arbitrary tables, then the Convolution
 * workload that applies them. Picture builds RGB images of one colour that tests then edit pixel
 * by pixel, and bytes copies an image's interleaved channels for comparison. A kernel table holds
 * (2r + 1) squared weights followed by a divisor. The output loses r pixels on every side, results
 * are clamped to 0..255, and a source smaller than the kernel yields nothing. The workload tests
 * check the pixel credit, which filter each type dispatches to, and the timed report.
 */
#include "benchmark/convolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "benchmark/photograph.h"
#include "tests/support/fake_machine.h"
#include "tests/support/timed_run.h"

namespace {

// A w x h image of one colour; pixels can then be set one by one.
struct Picture {
    Image image;
    // Pixels are row-major, three bytes each (red, green, blue), so pixel i sits at column i % w,
    // row i / w.
    Picture(uint32_t w, uint32_t h, uint8_t r, uint8_t g, uint8_t b) {
        image.width = w;
        image.height = h;
        image.data = new uint8_t[3 * w * h];
        for (uint32_t i = 0; i < w * h; ++i) set(i % w, i / w, r, g, b);
    }
    void set(uint32_t x, uint32_t y, uint8_t r, uint8_t g, uint8_t b) {
        uint8_t* p = image.data + 3 * (y * image.width + x);
        p[0] = r;
        p[1] = g;
        p[2] = b;
    }
};

std::vector<uint8_t> bytes(const Image& image) {
    return std::vector<uint8_t>(image.data, image.data + 3 * image.width * image.height);
}

// A radius r means a (2r + 1) x (2r + 1) kernel: 1 for sharpen, 2 for blur.
struct Filter {
    const char* name;
    int radius;
    const float* kernel;
};
const Filter kSharpen = {"sharpen", 1, sharpen_kernel};
const Filter kBlur = {"blur", 2, blur_kernel};

TEST(ConvolveImage, UniformImagesComeOutUnchanged) {
    struct Colour {
        uint8_t r, g, b;
    } const colours[] = {{0, 0, 0}, {128, 128, 128}, {255, 255, 255}, {10, 200, 37}};
    for (const Filter& f : {kSharpen, kBlur}) {
        for (const Colour& c : colours) {
            Picture source(9, 7, c.r, c.g, c.b);
            // Each dimension shrinks by 2 x radius: 9 x 7 becomes 7 x 5 under sharpen and 5 x 3
            // under blur.
            Picture expected(9 - 2 * f.radius, 7 - 2 * f.radius, c.r, c.g, c.b);
            Image output;
            ASSERT_TRUE(convolveImage(source.image, f.radius, f.kernel, &output));
            EXPECT_EQ(output.width, expected.image.width);
            EXPECT_EQ(output.height, expected.image.height);
            EXPECT_EQ(bytes(output), bytes(expected.image)) << f.name << " " << int(c.g);
        }
    }
}

TEST(ConvolveImage, SharpenClampsAndTruncates) {
    struct Case {
        uint8_t centre, around, expected;
    } const cases[] = {
        {0, 255, 0},     // 5 x 0 - 4 x 255 < 0
        {255, 0, 255},   // 5 x 255 = 1275 > 255
        {100, 90, 140},  // 500 - 360
        {60, 70, 20},    // 300 - 280
    };
    for (const Case& c : cases) {
        // A 3 x 3 source gives a single output pixel, and only its centre differs. The result is 5
        // x centre minus 4 x around, clamped.
        Picture source(3, 3, c.around, c.around, c.around);
        source.set(1, 1, c.centre, c.centre, c.centre);
        Image output;
        ASSERT_TRUE(convolveImage(source.image, 1, sharpen_kernel, &output));
        ASSERT_EQ(output.width * output.height, 1u);
        EXPECT_EQ(bytes(output), std::vector<uint8_t>(3, c.expected)) << int(c.centre);
    }
}

TEST(ConvolveImage, BlurSpreadsOneWhitePixelByTheKernelsWeights) {
    Picture source(5, 5, 0, 0, 0);
    // Red and blue are set and green is zero, so the expected bytes show each channel is filtered
    // on its own.
    source.set(2, 2, 255, 0, 255);
    Image output;
    ASSERT_TRUE(convolveImage(source.image, 2, blur_kernel, &output));
    EXPECT_EQ(bytes(output), std::vector<uint8_t>({35, 0, 35})) << "255 x 36 / 256 = 35.86";

    // Off centre in a wider picture: source (3, 2) lands on output (1, 0), and
    // its neighbours get 255 x 24 / 256 = 23.9.
    Picture wide(7, 5, 0, 0, 0);
    wide.set(3, 2, 0, 255, 0);
    Image row;
    ASSERT_TRUE(convolveImage(wide.image, 2, blur_kernel, &row));
    ASSERT_EQ(row.width, 3u);
    ASSERT_EQ(row.height, 1u);
    // Three output pixels of which only the green channel is set: 23, then 35 at the centre, then
    // 23.
    EXPECT_EQ(bytes(row), std::vector<uint8_t>({0, 23, 0, 0, 35, 0, 0, 23, 0}));
}

TEST(ConvolveImage, ASourceSmallerThanTheKernelGivesNothing) {
    struct Case {
        uint32_t w, h;
        int radius;
        bool filtered;
    } const cases[] = {
        {0, 0, 1, false}, {2, 3, 1, false}, {3, 2, 1, false}, {3, 3, 1, true}, {0, 0, 2, false},
        {2, 2, 2, false}, {4, 9, 2, false}, {9, 4, 2, false}, {5, 5, 2, true},
    };
    // Each dimension must reach 2r + 1. One short in either dimension, or an empty source, gives
    // false, a zero-sized output and null data; exactly 2r + 1 gives one pixel.
    for (const Case& c : cases) {
        Picture source(c.w, c.h, 9, 9, 9);
        Image output;
        const float* kernel = c.radius == 1 ? sharpen_kernel : blur_kernel;
        EXPECT_EQ(convolveImage(source.image, c.radius, kernel, &output), c.filtered)
            << c.w << " x " << c.h << " r " << c.radius;
        EXPECT_EQ(output.width, c.filtered ? 1u : 0u);
        EXPECT_EQ(output.height, c.filtered ? 1u : 0u);
        EXPECT_EQ(output.data != nullptr, c.filtered);
    }
}

// The shipped kernels are filtered with their weights known to the compiler;
// a copy of one, at another address, is filtered by the weights it holds.
// Both must give the same bytes, here on blocks of black, of white, of random
// black and white bytes and of random bytes, which clamp at both ends.
TEST(ConvolveImage, ACopyOfAShippedKernelGivesTheSameBytes) {
    const uint32_t w = 41, h = 29;
    Picture source(w, h, 0, 0, 0);
    // The fixed seed makes the picture the same on every run.
    std::mt19937 random(205);
    for (uint32_t by = 0; by < h; by += 3) {
        for (uint32_t bx = 0; bx < w; bx += 3) {
            const uint32_t kind = random() % 4;
            for (uint32_t y = by; y < std::min(by + 3, h); ++y) {
                for (uint32_t x = bx; x < std::min(bx + 3, w); ++x) {
                    for (int k = 0; k < 3; ++k) {
                        // pick draws random() twice per channel whatever the kind, so the sequence
                        // of draws does not depend on the kinds chosen.
                        const uint8_t pick[] = {0, 255, uint8_t(random() % 2 * 255),
                                                uint8_t(random())};
                        source.image.data[3 * (y * w + x) + k] = pick[kind];
                    }
                }
            }
        }
    }
    for (const Filter& f : {kSharpen, kBlur}) {
        // The weights plus the trailing divisor: 3 x 3 + 1 = 10 entries for sharpen and 5 x 5 + 1
        // = 26 for blur.
        const int entries = (2 * f.radius + 1) * (2 * f.radius + 1) + 1;
        const std::vector<float> copy(f.kernel, f.kernel + entries);
        Image shipped, copied;
        ASSERT_TRUE(convolveImage(source.image, f.radius, f.kernel, &shipped));
        ASSERT_TRUE(convolveImage(source.image, f.radius, copy.data(), &copied));
        EXPECT_EQ(bytes(copied), bytes(shipped)) << f.name;
    }
    Image sharpened;
    // These counts show the random blocks drive the sharpen sum past both ends of the clamp, so
    // the comparison above covers clamping.
    convolveImage(source.image, 1, sharpen_kernel, &sharpened);
    const std::vector<uint8_t> out = bytes(sharpened);
    EXPECT_GT(std::count(out.begin(), out.end(), 0), 100) << "clamped below";
    EXPECT_GT(std::count(out.begin(), out.end(), 255), 100) << "clamped above";
}

// Any other table is applied as it is, row by row, with its own divisor:
// grey sources whose pixels are numbered 1, 2, ... row by row tell a
// transposed or shipped kernel from the one given.
TEST(ConvolveImage, AnyOtherKernelIsAppliedByItsOwnWeights) {
    const float rising[3 * 3 + 1] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10.0f};
    // Only one weight is set, plus a divisor of 0.5, which doubles the picked pixel.
    float oneAbove[5 * 5 + 1] = {};
    oneAbove[1] = 1;  // row 0, column 1
    oneAbove[25] = 0.5f;
    const float negative[3 * 3 + 1] = {0, 0, 0, 0, -1, 0, 0, 0, 0, 1.0f};
    struct Case {
        const char* name;
        int radius;
        const float* kernel;
        uint8_t expected;
    } const cases[] = {
        {"rising", 1, rising, 28},      // 1 x 1 + ... + 9 x 9 = 285, x 0.1; transposed 261
        {"one above", 2, oneAbove, 4},  // 2 x pixel 2; transposed 2 x pixel 6
        {"negative", 1, negative, 0},   // -5 clamps to 0
    };
    for (const Case& c : cases) {
        const uint32_t side = 2 * c.radius + 1;
        // An image exactly the kernel's size, so the output is one pixel that holds the whole
        // weighted sum.
        Picture source(side, side, 0, 0, 0);
        for (uint32_t i = 0; i < side * side; ++i) {
            const uint8_t v = static_cast<uint8_t>(i + 1);
            source.set(i % side, i / side, v, v, v);
        }
        Image output;
        ASSERT_TRUE(convolveImage(source.image, c.radius, c.kernel, &output));
        EXPECT_EQ(bytes(output), std::vector<uint8_t>(3, c.expected)) << c.name;
    }
}

// FNV-1a (64 bits) of an image's bytes.
uint64_t digest(const Image& image) {
    uint64_t h = 14695981039346656037ull;
    for (uint8_t byte : bytes(image)) h = (h ^ byte) * 1099511628211ull;
    return h;
}

// The filtered photograph, byte for byte: a change to the products, their
// order or the clamp changes a digest. The photograph's own digest tells a
// changed decoder from a changed filter.
TEST(ConvolveImage, ThePhotographLosesItsBorderAndKeepsItsBytes) {
    Image photograph;
    decodePhotograph(&photograph);
    ASSERT_EQ(digest(photograph), 0x191dae9acb631468u) << "the decoded photograph";

    struct Case {
        Filter filter;
        uint32_t width, height;
        uint64_t digest;
    } const cases[] = {
        {kSharpen, 798, 598, 0x7252e5a9c81b7860u},
        {kBlur, 796, 596, 0xb230d7d979864ea9u},
    };
    for (const Case& c : cases) {
        Image output;
        // The 800 x 600 photograph loses one pixel per side under sharpen and two under blur,
        // giving 798 x 598 and 796 x 596.
        ASSERT_TRUE(convolveImage(photograph, c.filter.radius, c.filter.kernel, &output));
        EXPECT_EQ(output.width, c.width) << c.filter.name;
        EXPECT_EQ(output.height, c.height) << c.filter.name;
        EXPECT_EQ(digest(output), c.digest) << c.filter.name;
    }
}

TEST(ConvolutionWorkload, CreditsPixelsByFormulaTimesSlots) {
    struct Case {
        BenchmarkType type;
        bool multithreaded;
        double perSecond;
    } const cases[] = {
        {BenchmarkSharpenImage, false, 478601.0}, {BenchmarkBlurImage, false, 477204.0},
        {BenchmarkSharpenImage, true, 3828808.0}, {BenchmarkBlurImage, true, 3817632.0},
        {BenchmarkPrimalityTest, false, 0.0},
    };
    // With eight fake cores, the multithreaded credit is eight times the single-threaded one: 8 x
    // 478601 = 3828808. A type that is neither filter credits 0.
    ScopedFakeMachine machine(8);
    for (const Case& c : cases) {
        const Benchmark::Parameters params = {c.type, c.multithreaded, false};
        std::unique_ptr<Benchmark> benchmark(Convolution::factory(&params));
        EXPECT_EQ(benchmark->units(), BenchmarkUnitPixelsPerSecond);
        // The credit is a fixed pixel count divided by the elapsed time, so doubling the time
        // halves it. No run is needed first.
        EXPECT_DOUBLE_EQ(benchmark->computeResult(1.0), c.perSecond) << c.type;
        EXPECT_DOUBLE_EQ(benchmark->computeResult(2.0), c.perSecond / 2) << c.type;
    }
}

// Records which filter the dispatch picks, through the virtual slots.
class Dispatch : public Convolution {
  public:
    using Convolution::Convolution;
    // Each call records 10 x the kernel side + the slot index, so 31 means the 3 x 3 filter on
    // slot 1 and 52 the 5 x 5 filter on slot 2.
    void worker3x3(int index) override { calls.push_back(3 * 10 + index); }
    void worker5x5(int index) override { calls.push_back(5 * 10 + index); }
    std::vector<int> calls;
};

TEST(ConvolutionWorkload, TheTypeChoosesTheFilter) {
    const Benchmark::Parameters sharpen = {BenchmarkSharpenImage, false, false},
                                blur = {BenchmarkBlurImage, false, false},
                                other = {BenchmarkMandelbrot, false, false};
    Dispatch a(&sharpen), b(&blur), c(&other);
    a.worker(1);
    b.worker(2);
    c.worker(3);
    EXPECT_EQ(a.calls, std::vector<int>({31}));
    EXPECT_EQ(b.calls, std::vector<int>({52}));
    // A type that is neither filter calls neither worker.
    EXPECT_TRUE(c.calls.empty());
}

TEST(ConvolutionWorkload, TimedRunsSingleThreaded) {
    struct Case {
        BenchmarkType type;
        double pixels;
    } const cases[] = {{BenchmarkSharpenImage, 478601.0}, {BenchmarkBlurImage, 477204.0}};
    for (const Case& c : cases) {
        const Benchmark::Parameters params = {c.type, false, false};
        Convolution benchmark(&params);
        // Single-threaded, the report shows one thread and each type's pixel count as the work
        // done.
        benchmark.run();
        EXPECT_TRUE(reports_timed_run(*benchmark.result(),
                                      {c.type, BenchmarkUnitPixelsPerSecond, 1, false, c.pixels}));
    }
}

}  // namespace
