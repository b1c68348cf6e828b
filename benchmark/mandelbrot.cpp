/*
 * Every worker call runs mandelbrotCount over the same rows × columns grid, 200 × 200 from the
 * factory, and adds its credit to the shared atomic total. reset clears the total, and
 * computeResult turns it into a rate.
 */
#include "benchmark/mandelbrot.h"

#include <cassert>

#include "core/per_second.h"

Mandelbrot::Mandelbrot(const Parameters* params, int32_t rows, int32_t columns)
    : Benchmark(params), rows(rows), columns(columns) {
    assert(rows >= 0 && columns >= 0);
    total = 0;
}

Mandelbrot::~Mandelbrot() {}

Benchmark* Mandelbrot::factory(const Parameters* params) {
    return new Mandelbrot(params, 200, 200);
}

BenchmarkUnit Mandelbrot::units() { return BenchmarkUnitFlops; }

void Mandelbrot::reset() { total = 0; }

void Mandelbrot::worker(int) { total += mandelbrotCount(rows, columns); }

double Mandelbrot::computeResult(double seconds) {
    return perSecondByReciprocal(static_cast<double>(static_cast<unsigned long long>(total)),
                                 seconds);
}

unsigned long long mandelbrotCount(int32_t rows, int32_t columns) {
    unsigned long long count = 0;
    if (rows > 0 && columns > 0) {
        // The grid spans real parts from −1.5 towards 0.5 and imaginary parts from 1.0 towards
        // −1.0, with neither far end reached: with 200 rows dx = 0.01 and the last cr is 0.49.
        const double dx = 2.0 / static_cast<double>(rows);
        const double dy = -2.0 / static_cast<double>(columns);
        for (int32_t i = 0; i < rows; ++i) {
            const double cr = static_cast<double>(i) * dx + -1.5;
            for (int32_t j = 0; j < columns; ++j) {
                const double ci = static_cast<double>(j) * dy + 1.0;
                // The first iterate is the point itself; each step updates the
                // real part first and feeds it into the imaginary part.
                double zr = cr;
                double zi = ci;
                double zr2 = cr * cr;
                int k = 0;
                for (;;) {
                    const double zi2 = zi * zi;
                    zr = (cr + zr2) - zi2;
                    const double t = zr * zi;
                    zi = (ci + t) + t;
                    // The escape test uses the squared distance of the new iterate from c, not the
                    // iterate's own magnitude.
                    const double d = (zr - cr) * (zr - cr) + (zi - ci) * (zi - ci);
                    ++k;
                    if (d >= 4.0) break;
                    // A point that never escapes stops after 255 steps and credits 14 × 255 =
                    // 3570.
                    if (k == 255) break;
                    zr2 = zr * zr;
                }
                count += 14 * k;
            }
        }
    }
    // Formed in 32 bits: callers keep the grid at most 268,435,455 points.
    count += 8 * rows * columns;
    return count;
}
