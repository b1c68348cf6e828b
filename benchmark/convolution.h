#pragma once

#include "benchmark/image.h"
#include "core/benchmark.h"

// Kernels: (2r + 1)^2 weights row by row, then the divisor (their sum).
extern const float sharpen_kernel[3 * 3 + 1];  // radius 1
extern const float blur_kernel[5 * 5 + 1];     // radius 2

// Filters `source` with the kernel of the given radius (1 or 2) in single
// precision, clamping to 0..255 and truncating, into a new image of
// (w - 2r) x (h - 2r) pixels that `output` then owns (its old buffer is
// replaced, not freed). A source smaller than the kernel gives no pixels:
// `output` is left alone and the answer is false. The two kernels above, passed
// as themselves, are filtered with their weights built in; any other table,
// even a copy of one, by the weights it holds, to the same bytes.
bool convolveImage(const Image& source, int radius, const float* kernel, Image* output);

// Sharpen Image (205) and Blur Image (206): every slot filters the decoded
// photograph into a new image and drops it, once per call; pixels per second
// by formula.
class Convolution : public Benchmark {
  public:
    explicit Convolution(const Parameters* params);
    ~Convolution() override;

    static Benchmark* factory(const Parameters* params);

    BenchmarkUnit units() override;
    void reset() override;
    void worker(int index) override;
    double computeResult(double seconds) override;

    virtual void worker3x3(int index);
    virtual void worker5x5(int index);

  private:
    Image source;  // the photograph; read by every slot
};
