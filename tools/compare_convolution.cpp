// Times the Sharpen Image (205) and Blur Image (206) workers against the same
// filters written as plain C++ functions with their weights as literals, on
// the decoded photograph, and prints each side's pixels per second and their
// ratio. Both sides allocate and free their output image on every call, as
// the workload does.
//
//   korvex_compare_convolution [sharpen|blur] [rounds] [calls] [threads]
//
// Each round times `calls` calls on each side in turn, the side that goes
// first alternating; the best round of each side counts. With several threads
// every thread makes the calls at once and the side's time is the wall time.
// Pin a single-threaded run (taskset -c N) to keep it on one processor.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "benchmark/convolution.h"
#include "benchmark/photograph.h"

namespace {

// The 3 x 3 sharpen filter, weights as written in the kernel table.
[[gnu::noinline]] void sharpen(const uint8_t* src, int w, int h, uint8_t* out) {
    const int stride = 3 * w;
    for (int y = 0; y < h - 2; ++y) {
        for (int x = 0; x < w - 2; ++x) {
            for (int k = 0; k < 3; ++k) {
                const uint8_t* p = src + y * stride + 3 * x + k;
                float sum = 0.0f;
                sum += static_cast<float>(p[0]) * 0.0f;
                sum += static_cast<float>(p[3]) * -1.0f;
                sum += static_cast<float>(p[6]) * 0.0f;
                sum += static_cast<float>(p[stride]) * -1.0f;
                sum += static_cast<float>(p[stride + 3]) * 5.0f;
                sum += static_cast<float>(p[stride + 6]) * -1.0f;
                sum += static_cast<float>(p[2 * stride]) * 0.0f;
                sum += static_cast<float>(p[2 * stride + 3]) * -1.0f;
                sum += static_cast<float>(p[2 * stride + 6]) * 0.0f;
                sum *= 1.0f / 1.0f;
                double v = sum;
                if (v < 0.0)
                    v = 0.0;
                else if (v > 255.0)
                    v = 255.0;
                out[3 * (y * (w - 2) + x) + k] = static_cast<uint8_t>(v);
            }
        }
    }
}

// One row of the 5 x 5 blur window, weights a, b, c, b, a, added to `sum`.
inline float blurRow(const uint8_t* p, float sum, float a, float b, float c) {
    sum += static_cast<float>(p[0]) * a;
    sum += static_cast<float>(p[3]) * b;
    sum += static_cast<float>(p[6]) * c;
    sum += static_cast<float>(p[9]) * b;
    sum += static_cast<float>(p[12]) * a;
    return sum;
}

// The 5 x 5 blur filter: the outer product of 1, 4, 6, 4, 1 over 256.
[[gnu::noinline]] void blur(const uint8_t* src, int w, int h, uint8_t* out) {
    const int stride = 3 * w;
    for (int y = 0; y < h - 4; ++y) {
        for (int x = 0; x < w - 4; ++x) {
            for (int k = 0; k < 3; ++k) {
                const uint8_t* p = src + y * stride + 3 * x + k;
                float sum = 0.0f;
                sum = blurRow(p, sum, 1.0f, 4.0f, 6.0f);
                sum = blurRow(p + stride, sum, 4.0f, 16.0f, 24.0f);
                sum = blurRow(p + 2 * stride, sum, 6.0f, 24.0f, 36.0f);
                sum = blurRow(p + 3 * stride, sum, 4.0f, 16.0f, 24.0f);
                sum = blurRow(p + 4 * stride, sum, 1.0f, 4.0f, 6.0f);
                double v = sum * (1.0f / 256.0f);
                if (v < 0.0)
                    v = 0.0;
                else if (v > 255.0)
                    v = 255.0;
                out[3 * (y * (w - 4) + x) + k] = static_cast<uint8_t>(v);
            }
        }
    }
}

struct Setup {
    Image photograph;
    Convolution* workload;
    void (*plain)(const uint8_t*, int, int, uint8_t*);
    int radius;
    double pixels;  // credited per call
};

void plainCall(const Setup& s) {
    const int w = s.photograph.width, h = s.photograph.height;
    uint8_t* out = new uint8_t[3 * (w - 2 * s.radius) * (h - 2 * s.radius)];
    s.plain(s.photograph.data, w, h, out);
    delete[] out;
}

// Wall seconds for `calls` calls of one side on each of `threads` threads.
double timeSide(const Setup& s, bool korvex, int calls, int threads) {
    std::atomic<bool> go(false);
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t) {
        running.emplace_back([&, t] {
            while (!go.load()) {
            }
            for (int i = 0; i < calls; ++i) {
                if (korvex)
                    s.workload->worker(t);
                else
                    plainCall(s);
            }
        });
    }
    const auto start = std::chrono::steady_clock::now();
    go.store(true);
    for (std::thread& t : running) t.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const bool isBlur = argc > 1 && std::strcmp(argv[1], "blur") == 0;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 15;
    const int calls = argc > 3 ? std::atoi(argv[3]) : 50;
    const int threads = argc > 4 ? std::atoi(argv[4]) : 1;

    static const Benchmark::Parameters params = {
        isBlur ? BenchmarkBlurImage : BenchmarkSharpenImage, false, false};
    Setup s;
    decodePhotograph(&s.photograph);
    s.workload = new Convolution(&params);
    s.plain = isBlur ? blur : sharpen;
    s.radius = isBlur ? 2 : 1;
    s.pixels = isBlur ? 477204.0 : 478601.0;

    // Both sides must give the same bytes, or the comparison is void.
    Image filtered;
    convolveImage(s.photograph, s.radius, isBlur ? blur_kernel : sharpen_kernel, &filtered);
    std::vector<uint8_t> plainOut(3 * filtered.width * filtered.height);
    s.plain(s.photograph.data, s.photograph.width, s.photograph.height, plainOut.data());
    if (std::memcmp(plainOut.data(), filtered.data, plainOut.size()) != 0) {
        std::printf("the two filters differ\n");
        return 1;
    }

    double best[2] = {1e30, 1e30};  // korvex, plain
    for (int r = 0; r < rounds; ++r) {
        for (int i = 0; i < 2; ++i) {
            const int side = (r + i) % 2;
            const double seconds = timeSide(s, side == 0, calls, threads);
            if (seconds < best[side]) best[side] = seconds;
        }
    }
    const double korvex = threads * s.pixels / (best[0] / calls);
    const double plain = threads * s.pixels / (best[1] / calls);
    std::printf("%s threads %d: korvex %.4g plain %.4g pixels/s, ratio %.3f\n",
                isBlur ? "blur" : "sharpen", threads, korvex, plain, korvex / plain);
    delete s.workload;
    return 0;
}
