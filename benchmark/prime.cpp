/*
 * Squares a large residue modulo 2^p − 1 with a weighted transform: the number is split into n
 * words of two sizes, weighted, squared through a split-radix real FFT and carried back into
 * balanced words. Each slot owns a PrimeContext (trigonometric tables, a bit-reversal table,
 * scratch space, weights and word bases) and a residue of fftLength words. init_fft and init_lucas
 * must fill the context before any squaring, and reset rebuilds both and sets the residue to 4. A
 * worker call repeats s ← s² − 2 through lucas_square.
 */
#include "benchmark/prime.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/aligned_alloc.h"
#include "core/fatal.h"
#include "core/per_second.h"

// The C library's report of a failed assertion; declared here because
// <assert.h> hides it when NDEBUG is defined.
extern "C" [[noreturn]] void __assert_fail(const char* assertion, const char* file,
                                           unsigned int line, const char* function) noexcept;

namespace {

const double kTwoPi = 6.283185307179586;
const double kLn2 = 0.6931471805599453;
const double kSqrtHalf = 0.7071067811865476;
const double kSqrt2 = 1.4142135623730951;
const double kTwo52 = 4503599627370496.0;
const size_t kTableAlignment = 64;

// n elements of T for the engine's tables and residues; a request the
// machine cannot satisfy ends the process.
template <typename T>
T* allocateTable(int32_t n) {
    assert(n >= 0);
    uint64_t bytes = static_cast<uint64_t>(n) * sizeof(T);
    // Requests above half the size_t range end the process before the size could wrap.
    if (bytes > SIZE_MAX / 2) fatalOutOfMemory(bytes);
    return static_cast<T*>(alignedAlloc(static_cast<size_t>(bytes), kTableAlignment));
}

template <typename T>
void releaseTable(T*& table) {
    alignedFree(table);
    table = nullptr;
}

// Exact floor without a library call: adding and subtracting 2^52 (with the
// sign of v) rounds v to an integer, lowered by one where it went above v
// (a subtraction of 1.0 or 0.0, so that no branch guesses the rounding).
// Magnitudes of 2^52 and more are integers already and pass through.
inline double floorWord(double v) {
    if (!(std::fabs(v) < kTwo52)) return v;
    // Example: v = 2.7 gives r = 3.0, which is above v, so 2.0 is returned; v = −2.7 gives r =
    // −3.0, which is not above v, so −3.0 stays.
    const double r = v < 0.0 ? (v - kTwo52) + kTwo52 : (v + kTwo52) - kTwo52;
    return r - static_cast<double>(r > v);
}

// Word 0 is big, word n - 1 small, any other word j small when
// (j * E mod n) < n - E.
inline bool isSmallWord(int32_t j, int32_t n, const PrimeContext* ctx) {
    if (j == 0) return false;
    if (j == n - 1) return true;
    // The mask stands for mod n, so n must be a power of two. With E = 977 and n = 16384, word 1
    // has l = 977 < 15407 and is small.
    uint32_t l = (static_cast<uint32_t>(j) * static_cast<uint32_t>(ctx->bigWordCount)) &
                 static_cast<uint32_t>(n - 1);
    return l < static_cast<uint32_t>(ctx->smallWordCount);
}

inline double wordBase(int32_t j, int32_t n, const PrimeContext* ctx) {
    return isSmallWord(j, n, ctx) ? ctx->base : ctx->bigBase;
}

// The integer nearest to u / (2 * half), halves away from zero.
inline int32_t balancedCarry(double u, double half, double halfInverse) {
    // Example with half = 128: u = 300 gives 2.34 + 1, truncated to 3 and halved to 1; u = −200
    // gives −1; u = 100 gives 0.
    if (u >= half) return static_cast<int32_t>(u * halfInverse + 1) >> 1;
    if (u < -half) return -(static_cast<int32_t>(1 - u * halfInverse) >> 1);
    return 0;
}

// The length-two butterflies that open the forward and close the inverse
// transform. Elements are numbered from 1 as in the butterfly formulas.
void lengthTwoPass(double* z, int32_t n) {
    auto at = [z](int32_t i) -> double& { return z[i - 1]; };
    // For n = 8 the pass pairs elements (1, 2), (5, 6) and then (7, 8); s = 31 ends it.
    int32_t s = 1;
    int32_t d = 4;
    do {
        for (int32_t i0 = s; i0 <= n; i0 += d) {
            double u = at(i0);
            double w = at(i0 + 1);
            at(i0 + 1) = u - w;
            at(i0) = u + w;
        }
        s = 2 * d - 1;
        d = 4 * d;
    } while (s < n);
}

}  // namespace

void init_fft(int32_t n, PrimeContext* ctx) {
    ctx->cosTable = allocateTable<double>(n);
    ctx->sinTable = allocateTable<double>(n);
    // Entry i holds the cosine and sine of 2πi/n; the butterflies read entries h and 3h, and 3h
    // stays below 3n/8.
    const double step = kTwoPi / n;
    double k = 0.0;
    for (int32_t i = 0; i < n; ++i, k += 1.0) {
        double angle = k * step;
        sincos(angle, &ctx->sinTable[i], &ctx->cosTable[i]);
    }
    ctx->scrambleTable = allocateTable<int32_t>(n);
    ctx->scratch = allocateTable<double>(n);
    init_scramble_real(n, ctx);
}

void init_scramble_real(int32_t n, PrimeContext* ctx) {
    int32_t* table = ctx->scrambleTable;
    for (int32_t k = 0; k < n; ++k) table[k] = k;
    // r is i with its bits reversed, advanced by a carry that runs from the top bit down, and each
    // pair is swapped once, when i < r. For n = 8 the table ends as 0, 4, 2, 6, 1, 5, 3, 7.
    int32_t r = 0;
    for (int32_t i = 0; i <= n - 2; ++i) {
        if (i < r) std::swap(table[i], table[r]);
        int32_t m = n / 2;
        while (m <= r) {
            r -= m;
            m /= 2;
        }
        r += m;
    }
}

void fini_fft(PrimeContext* ctx) {
    releaseTable(ctx->scratch);
    releaseTable(ctx->scrambleTable);
    releaseTable(ctx->sinTable);
    releaseTable(ctx->cosTable);
}

void init_lucas(int32_t p, int32_t n, PrimeContext* ctx) {
    ctx->weights = allocateTable<double>(n);
    ctx->inverseWeights = allocateTable<double>(n);

    // b = 2^floor(p/n), rounded to an integer after exp. For p = 132049 and n = 16384, p/n ≈ 8.06,
    // so b = 256 and big words hold 512.
    double b = floorWord(std::exp(floorWord(p * (1.0 / n)) * kLn2) + 0.5);
    ctx->bigBase = b + b;
    ctx->base = b;
    ctx->bigBaseInverse = 1 / (b + b);
    ctx->baseInverse = 1 / b;

    // E = p mod n words are big and n − E are small, so the sizes add up to p bits: 977 × 9 +
    // 15407 × 8 = 132049.
    ctx->bigWordCount = p & (n - 1);
    ctx->smallWordCount = n - ctx->bigWordCount;

    // weights[j] = 2^(ceil(p*j/n) - p*j/n), from the fractional part of j*E/n.
    ctx->weights[0] = 1.0;
    ctx->inverseWeights[0] = 1.0;
    for (int32_t j = 1; j < n; ++j) {
        uint32_t fraction = (static_cast<uint32_t>(j) * static_cast<uint32_t>(ctx->bigWordCount)) &
                            static_cast<uint32_t>(n - 1);
        // For j = 1, fraction = 977 and k = 15407, so weights[1] = 2^(15407/16384) ≈ 1.92.
        int32_t k = n - static_cast<int32_t>(fraction);
        ctx->weights[j] = std::exp(k * ((1.0 / n) * kLn2));
        ctx->inverseWeights[j] = 1.0 / ctx->weights[j];
    }
}

void fini_lucas(PrimeContext* ctx) {
    releaseTable(ctx->inverseWeights);
    releaseTable(ctx->weights);
}

// Split-radix real FFT, decimation in time, on bit-reversed input.
void fft_real_to_hermitian(double* z, int32_t n, PrimeContext* ctx) {
    auto at = [z](int32_t i) -> double& { return z[i - 1]; };
    const double* cosTable = ctx->cosTable;
    const double* sinTable = ctx->sinTable;

    lengthTwoPass(z, n);

    // Stages double m from 4 to n. Each stage runs the L-shaped butterflies on its quarter blocks,
    // then, from m = 16 on, the twiddled ones; square_hermitian reads the result with frequency
    // k's real part at k and its imaginary part at n − k.
    for (int32_t m = 4; m <= n; m *= 2) {
        const int32_t q4 = m / 4;
        const int32_t q8 = m / 8;

        // L-shaped butterflies.
        int32_t s = 0;
        int32_t d = 2 * m;
        do {
            for (int32_t i = s; i < n; i += d) {
                int32_t i1 = i + 1;
                int32_t i2 = i1 + q4;
                int32_t i3 = i2 + q4;
                int32_t i4 = i3 + q4;
                double t = at(i4) + at(i3);
                at(i4) = at(i4) - at(i3);
                at(i3) = at(i1) - t;
                at(i1) = t + at(i1);
                // The second butterfly of a block exists only when a quarter holds more than one
                // element, from m = 8.
                if (q4 > 1) {
                    i1 += q8;
                    i2 += q8;
                    i3 += q8;
                    i4 += q8;
                    double t1 = (at(i3) + at(i4)) * kSqrtHalf;
                    double t2 = (at(i3) - at(i4)) * kSqrtHalf;
                    at(i4) = at(i2) - t1;
                    at(i3) = -(at(i2) + t1);
                    at(i2) = at(i1) - t2;
                    at(i1) = at(i1) + t2;
                }
            }
            s = 2 * d - m;
            d = 4 * d;
        } while (s < n);

        // Twiddled butterflies.
        if (q8 < 2) continue;
        for (int32_t j = 2; j <= q8; ++j) {
            // h steps through the table by n/m, so cosTable[h] is the cosine of 2π(j − 1)/m.
            const int32_t h = (j - 1) * (n / m);
            const double cos1 = cosTable[h];
            const double sin1 = sinTable[h];
            const double cos3 = cosTable[3 * h];
            const double sin3 = sinTable[3 * h];
            s = 0;
            d = 2 * m;
            do {
                for (int32_t i = s; i < n; i += d) {
                    const int32_t i1 = i + j;
                    const int32_t i2 = i1 + q4;
                    const int32_t i3 = i2 + q4;
                    const int32_t i4 = i3 + q4;
                    const int32_t i5 = i + q4 - j + 2;
                    const int32_t i6 = i5 + q4;
                    const int32_t i7 = i6 + q4;
                    const int32_t i8 = i7 + q4;
                    const double u1 = at(i1), u2 = at(i2), u3 = at(i3), u4 = at(i4);
                    const double u5 = at(i5), u6 = at(i6), u7 = at(i7), u8 = at(i8);
                    const double t1 = u3 * cos1 + u7 * sin1;
                    const double t2 = u7 * cos1 - u3 * sin1;
                    const double t3 = u4 * cos3 + u8 * sin3;
                    const double t4 = u8 * cos3 - u4 * sin3;
                    at(i3) = (t2 + t4) - u6;
                    at(i8) = u6 + (t2 + t4);
                    at(i7) = -(u2 + (t1 - t3));
                    at(i4) = u2 - (t1 - t3);
                    at(i6) = u1 - (t1 + t3);
                    at(i1) = u1 + (t1 + t3);
                    at(i5) = u5 - (t2 - t4);
                    at(i2) = u5 + (t2 - t4);
                }
                s = 2 * d - m;
                d = 4 * d;
            } while (s < n);
        }
    }
}

// Split-radix inverse, decimation in frequency, leaving bit-reversed output.
void fftinv_hermitian_to_real(double* z, int32_t n, PrimeContext* ctx) {
    auto at = [z](int32_t i) -> double& { return z[i - 1]; };
    const double* cosTable = ctx->cosTable;
    const double* sinTable = ctx->sinTable;

    // The forward stages in reverse order, from m = n down to 4, followed by the length-two pass
    // and the 1/n scaling that the forward transform leaves out.
    for (int32_t m = n; m >= 4; m /= 2) {
        const int32_t q4 = m / 4;
        const int32_t q8 = m / 8;

        int32_t s = 0;
        int32_t d = 2 * m;
        do {
            for (int32_t i = s; i < n; i += d) {
                int32_t i1 = i + 1;
                int32_t i2 = i1 + q4;
                int32_t i3 = i2 + q4;
                int32_t i4 = i3 + q4;
                const double u1 = at(i1), u3 = at(i3), u4 = at(i4);
                at(i1) = u1 + u3;
                at(i2) = at(i2) * 2;
                at(i3) = ((u1 - u3) - u4) - u4;
                at(i4) = ((u1 - u3) + u4) + u4;
                if (q4 > 1) {
                    i1 += q8;
                    i2 += q8;
                    i3 += q8;
                    i4 += q8;
                    const double w1 = at(i1), w2 = at(i2), w3 = at(i3), w4 = at(i4);
                    at(i1) = w1 + w2;
                    at(i2) = w4 - w3;
                    at(i3) = -(((w4 + w3) + (w2 - w1)) * kSqrt2);
                    at(i4) = ((w2 - w1) - (w4 + w3)) * kSqrt2;
                }
            }
            s = 2 * d - m;
            d = 4 * d;
        } while (s < n - 1);

        if (q8 < 2) continue;
        for (int32_t j = 2; j <= q8; ++j) {
            const int32_t h = (j - 1) * (n / m);
            const double cos1 = cosTable[h];
            const double sin1 = sinTable[h];
            const double cos3 = cosTable[3 * h];
            const double sin3 = sinTable[3 * h];
            s = 0;
            d = 2 * m;
            do {
                for (int32_t i = s; i < n; i += d) {
                    const int32_t i1 = i + j;
                    const int32_t i2 = i1 + q4;
                    const int32_t i3 = i2 + q4;
                    const int32_t i4 = i3 + q4;
                    const int32_t i5 = i + q4 - j + 2;
                    const int32_t i6 = i5 + q4;
                    const int32_t i7 = i6 + q4;
                    const int32_t i8 = i7 + q4;
                    const double u1 = at(i1), u2 = at(i2), u3 = at(i3), u4 = at(i4);
                    const double u5 = at(i5), u6 = at(i6), u7 = at(i7), u8 = at(i8);
                    at(i1) = u1 + u6;
                    at(i5) = u5 + u2;
                    at(i6) = u8 - u3;
                    at(i2) = u4 - u7;
                    const double a = (u1 - u6) - (u4 + u7);
                    const double e = (u5 - u2) - (u8 + u3);
                    at(i3) = a * cos1 + e * sin1;
                    at(i7) = a * sin1 - e * cos1;
                    const double f = (u1 - u6) + (u4 + u7);
                    const double g = (u5 - u2) + (u8 + u3);
                    at(i4) = f * cos3 - g * sin3;
                    at(i8) = g * cos3 + f * sin3;
                }
                s = 2 * d - m;
                d = 4 * d;
            } while (s < n - 1);
        }
    }

    lengthTwoPass(z, n);

    const double scale = 1.0 / n;
    for (int32_t k = 0; k < n; ++k) z[k] *= scale;
}

// Squares every frequency in place: words 0 and n/2 are real and squared directly, and each pair
// (re at k, im at n − k) becomes re² − im² and 2·re·im. The inverse of a squared spectrum is the
// cyclic self-convolution.
void square_hermitian(double* z, int32_t n, PrimeContext*) {
    const int32_t half = n / 2;
    z[0] = z[0] * z[0];
    z[half] = z[half] * z[half];
    for (int32_t k = 1; k < half; ++k) {
        const double re = z[k];
        const double im = z[n - k];
        z[n - k] = 2 * re * im;
        z[k] = (re + im) * (re - im);
    }
}

// Rounds each word to the nearest integer and records the largest rounding distance when flag is
// non-zero. It then adds the rounded value back, each word keeping the remainder modulo its own
// base and passing the floored quotient on. e tracks k × E mod n, so each word's size is known
// without isSmallWord. Example: v = −3.4 gives h = 3 and err 0.4, and 3 is subtracted.
double addsignal(double* x, int32_t n, int32_t flag, PrimeContext* ctx) {
    if (n < 1) return 0.0;
    const int32_t bigWords = ctx->bigWordCount;
    const int32_t smallWords = ctx->smallWordCount;
    const double base = ctx->base;
    const double bigBase = ctx->bigBase;
    const double baseInverse = ctx->baseInverse;
    const double bigBaseInverse = ctx->bigBaseInverse;

    double maxErr = 0.0;
    int32_t e = 0;  // k * E mod n for the current word k
    for (int32_t k = 0; k < n; ++k) {
        const double v = x[k];
        const bool negative = v < 0;
        double h;
        double err;
        if (negative) {
            h = floorWord(0.5 - v);
            err = std::fabs(h + v);
        } else {
            h = floorWord(v + 0.5);
            err = std::fabs(h - v);
        }
        if (flag != 0 && err > maxErr) maxErr = err;
        // The word is cleared first; the rounded amount then comes back through the carry chain,
        // which starts at this word.
        x[k] = 0.0;

        // Each position keeps the remainder of what reaches it and passes the
        // quotient on; a carry out of word n - 1 wraps around to word 0.
        int32_t j = k;
        int32_t l = e;
        // Only the incoming amount's quotient is carried, not that of what the word already held,
        // so a word may end outside its range; patch settles that.
        for (;;) {
            double carry;
            // Word 0 is always big. Index n means a carry out of the top word, which wraps to word
            // 0 because 2^p is 1 modulo 2^p − 1.
            if (j == 0 || j == n) {
                carry = floorWord(h * bigBaseInverse);
                x[0] = negative ? (x[0] - h) + carry * bigBase : (h + x[0]) - carry * bigBase;
                j = 0;
                l = 0;
            } else if (j == n - 1 || l < smallWords) {
                carry = floorWord(h * baseInverse);
                x[j] = negative ? (x[j] - h) + carry * base : (h + x[j]) - carry * base;
            } else {
                carry = floorWord(h * bigBaseInverse);
                x[j] = negative ? (x[j] - h) + carry * bigBase : (h + x[j]) - carry * bigBase;
            }
            j = j + 1;
            l = l + bigWords;
            if (l >= n) l -= n;
            if (carry == 0) break;
            h = carry;
        }

        e = e + bigWords;
        if (e >= n) e -= n;
    }
    return maxErr;
}

// Brings every word to about ±half its base by carrying rounded quotients upward: word 0 as a big
// word, words 1 to n − 2 as l selects, and the top word as small.
void patch(double* x, int32_t n, PrimeContext* ctx) {
    const int32_t bigWords = ctx->bigWordCount;
    const int32_t smallWords = ctx->smallWordCount;
    const double base = ctx->base;
    const double bigBase = ctx->bigBase;
    const double smallHalf = base / 2;
    const double bigHalf = bigBase / 2;
    const double smallHalfInverse = 1.0 / smallHalf;
    const double bigHalfInverse = 1.0 / bigHalf;

    int32_t k = balancedCarry(x[0], bigHalf, bigHalfInverse);
    x[0] = x[0] - k * bigBase;

    int32_t l = bigWords;  // j * E mod n for word j
    // l follows j × E mod n from word 1 on and picks each middle word's base.
    for (int32_t j = 1; j <= n - 2; ++j) {
        const double u = x[j] + k;
        if (l < smallWords) {
            k = balancedCarry(u, smallHalf, smallHalfInverse);
            x[j] = u - k * base;
        } else {
            k = balancedCarry(u, bigHalf, bigHalfInverse);
            x[j] = u - k * bigBase;
        }
        l = l + bigWords;
        if (l >= n) l -= n;
    }

    const double last = x[n - 1] + k;
    k = balancedCarry(last, smallHalf, smallHalfInverse);
    if (k == 0) {
        x[n - 1] = last;
        return;
    }
    x[n - 1] = last - k * base;

    // A carry out of the top word wraps to word 0 and goes round until it vanishes.
    for (int32_t j = 0; k != 0; j = j + 1 == n ? 0 : j + 1) {
        const double u = x[j] + k;
        if (isSmallWord(j, n, ctx)) {
            k = balancedCarry(u, smallHalf, smallHalfInverse);
            x[j] = u - k * base;
        } else {
            k = balancedCarry(u, bigHalf, bigHalfInverse);
            x[j] = u - k * bigBase;
        }
    }
}

double lucas_square(double* x, int32_t n, int32_t flag, PrimeContext* ctx) {
    const int32_t* scramble = ctx->scrambleTable;
    const double* weights = ctx->weights;
    const double* inverseWeights = ctx->inverseWeights;
    double* scratch = ctx->scratch;

    for (int32_t j = 0; j < n; ++j) {
        const int32_t from = scramble[j];
        // Gathering through the bit-reversal table gives the forward transform its bit-reversed
        // input; each word is weighted at its own index.
        scratch[j] = x[from] * weights[from];
    }
    fft_real_to_hermitian(scratch, n, ctx);
    square_hermitian(scratch, n, ctx);
    fftinv_hermitian_to_real(scratch, n, ctx);
    // Reading through the same table undoes the bit-reversed output, since reversal is its own
    // inverse; the weight is then removed.
    for (int32_t j = 0; j < n; ++j) x[j] = scratch[scramble[j]] * inverseWeights[j];

    double err = addsignal(x, n, flag, ctx);
    patch(x, n, ctx);
    // addsignal measures the rounding error before patch runs; the range check runs only with flag
    // set.
    if (flag != 0) check_balanced(x, n, ctx);
    return err;
}

void check_balanced(double* x, int32_t n, PrimeContext* ctx) {
    const double* ptrx = x;
    for (int32_t j = 0; j < n; ++j, ++ptrx) {
        const double limit = wordBase(j, n, ctx) / 2;
        if (!((*ptrx <= limit) && (*ptrx >= -limit))) {
            // A word out of range ends the process through the C library's assertion handler,
            // whether or not NDEBUG is set.
            __assert_fail("(*ptrx<=limit) && (*ptrx>=-limit)", "benchmark/prime", 744, __func__);
        }
    }
}

// The plain transform, square and inverse on z as given, with no scrambling, weights, rounding or
// carries.
void squareg(double* z, int32_t n, PrimeContext* ctx) {
    fft_real_to_hermitian(z, n, ctx);
    square_hermitian(z, n, ctx);
    fftinv_hermitian_to_real(z, n, ctx);
}

// Rounds halves upward: RINT(2.5) = 3, RINT(−2.5) = −2.
double RINT(double v) { return floorWord(v + 0.5); }

int32_t isszero(double* x, int32_t n) {
    for (int32_t j = 0; j < n; ++j) {
        if (RINT(x[j]) != 0) return 0;
    }
    return 1;
}

// Turns balanced words into non-negative ones: a negative word j gains its base and word j + 1
// loses 1, with the top word borrowing from word 0.
void balancedtostdrep(double* x, int32_t n, PrimeContext* ctx) {
    auto fix = [x, n, ctx](int32_t j) {
        x[j == n - 1 ? 0 : j + 1] -= 1;
        x[j] += wordBase(j, n, ctx);
    };
    for (int32_t j = 0; j < n; ++j) {
        if (x[j] < 0) fix(j);
    }
    // Fixing the last word may have lowered word 0 below zero again.
    for (;;) {
        int32_t j = 0;
        while (j < n && x[j] < 0) fix(j++);
        if (j < n) return;
    }
}

void print(double* x, int32_t n) {
    int32_t top = n - 1;
    while (top >= 0 && x[top] == 0.0) --top;
    for (int32_t j = top; j >= 0; --j) std::printf("%d  ", static_cast<int32_t>(x[j]));
    std::printf("\n");
}

void printbits(double* x, int32_t p, int32_t n, int32_t count) {
    // At least one byte, so a count of 0 or less still allocates.
    char* bits = static_cast<char*>(std::malloc(count > 0 ? static_cast<size_t>(count) : 1));
    if (bits == nullptr) fatalOutOfMemory(static_cast<unsigned long long>(count));
    const double d = p * (1.0 / n);
    int32_t filled = 0;
    for (int32_t j = 0; j < n && filled < count; ++j) {
        // Word j holds ceil((j + 1)p/n) − ceil(jp/n) bits, 9 for word 0 with this p and n. Bits go
        // in least significant first and are printed in reverse, at most `count` in all and 32 per
        // word.
        const int32_t width = static_cast<int32_t>(std::ceil((j + 1) * d) - std::ceil(j * d));
        const uint32_t word = static_cast<uint32_t>(static_cast<int32_t>(x[j]));
        for (int32_t bit = 0; bit < width && bit < 32 && filled < count; ++bit) {
            bits[filled++] = ((word >> bit) & 1u) != 0 ? '1' : '0';
        }
    }
    for (int32_t i = filled - 1; i >= 0; --i) std::putchar(bits[i]);
    std::putchar('\n');
    std::free(bits);
}

Prime::Prime(const Parameters* params)
    : Benchmark(params),
      contexts(threads, nullptr),
      residues(threads, nullptr),
      exponent(132049),
      fftLength(16384),
      iterations(100) {
    for (int s = 0; s < threads; ++s) {
        contexts[s] = new PrimeContext();
        // The residue is allocated here but set only by reset.
        residues[s] = allocateTable<double>(fftLength);
        init_fft(fftLength, contexts[s]);
        init_lucas(exponent, fftLength, contexts[s]);
    }
}

Prime::~Prime() {
    for (size_t s = 0; s < contexts.size(); ++s) {
        fini_lucas(contexts[s]);
        fini_fft(contexts[s]);
        releaseTable(residues[s]);
        delete contexts[s];
    }
}

Benchmark* Prime::factory(const Parameters* params) { return new Prime(params); }

BenchmarkUnit Prime::units() { return BenchmarkUnitFlops; }

// Frees and rebuilds every slot's tables before each run, then sets the residue to 4: word 0 is 4
// and every other word is 0.
void Prime::reset() {
    for (int s = 0; s < threads; ++s) {
        fini_lucas(contexts[s]);
        fini_fft(contexts[s]);
        init_fft(fftLength, contexts[s]);
        init_lucas(exponent, fftLength, contexts[s]);
        double* x = residues[s];
        for (int32_t j = 0; j < fftLength; ++j) x[j] = 0.0;
        x[0] = 4.0;
    }
}

void Prime::worker(int index) {
    double* x = residues[index];
    PrimeContext* ctx = contexts[index];
    // With iterations ≤ 1 a call does nothing; with 100 it runs 99 squarings.
    if (iterations <= 1) return;
    for (int32_t i = 1; i < iterations; ++i) {
        lucas_square(x, fftLength, 0, ctx);
        // The value stays s² − 2 even though word 0 may now lie outside its balanced range.
        x[0] = x[0] + -2.0;
    }
}

double Prime::computeResult(double seconds) {
    // int64_t keeps the product exact: one slot gives 13204900.
    const int64_t count = static_cast<int64_t>(threads) * exponent * iterations;
    // A float holds integers exactly only up to 2^24, so from two slots on the count is rounded.
    const float credited = static_cast<float>(count);
    const float logExponent = logf(static_cast<float>(exponent));
    // With ln(132049) ≈ 11.79, one slot credits about 1.557e8 operations per run.
    const float operations = credited * logExponent;
    return perSecondByReciprocal(static_cast<double>(operations), seconds);
}
