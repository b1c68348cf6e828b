#pragma once

#include <cstdint>
#include <vector>

#include "core/benchmark.h"

// Squaring modulo a Mersenne number 2^p - 1 with an irrational-base weighted
// real FFT. A residue is n doubles, each an integer word; word j has the place
// value 2^ceil(p*j/n) and is either q = floor(p/n) bits wide (a small word,
// base b = 2^q) or q + 1 bits (a big word, base 2b). n is a power of two;
// nothing here checks it.

// The tables of one engine instance for one (p, n) pair. The arrays are owned
// by the context: init_fft and init_lucas allocate them, fini_fft and
// fini_lucas release them. One context serves one thread at a time, since a
// squaring writes its scratch buffer.
struct PrimeContext {
    double* cosTable;        // cos(k * 2pi/n)
    double* sinTable;        // sin(k * 2pi/n)
    double* weights;         // weight of word j, applied before the forward transform
    double* inverseWeights;  // 1 / weights[j], applied after the inverse transform
    double* scratch;         // transform buffer of a squaring
    double bigBase;          // 2b
    double base;             // b
    double bigBaseInverse;   // 1 / (2b)
    double baseInverse;      // 1 / b
    int32_t bigWordCount;    // E = p mod n; also the step of the word-size rule
    int32_t smallWordCount;  // n - E
    int32_t* scrambleTable;  // k with its log2(n) bits reversed
};

void init_fft(int32_t n, PrimeContext* ctx);
void init_scramble_real(int32_t n, PrimeContext* ctx);
void fini_fft(PrimeContext* ctx);
void init_lucas(int32_t p, int32_t n, PrimeContext* ctx);
void fini_lucas(PrimeContext* ctx);

// Forward transform in place: real input in bit-reversed order, spectrum out
// packed as Re X(0..n/2) in z[0..n/2] and Im X(k) in z[n-k].
void fft_real_to_hermitian(double* z, int32_t n, PrimeContext* ctx);
// Inverse of the above in place, scaled by 1/n: packed spectrum in, real
// sequence out in bit-reversed order.
void fftinv_hermitian_to_real(double* z, int32_t n, PrimeContext* ctx);
// Squares every point of a packed spectrum.
void square_hermitian(double* z, int32_t n, PrimeContext* ctx);

// Rounds every word to the nearest integer (halves away from zero) and passes
// the quotients on as carries. Returns the largest rounding error when flag
// is non-zero, else 0.0.
double addsignal(double* x, int32_t n, int32_t flag, PrimeContext* ctx);
// Brings every word into -base(j)/2 .. base(j)/2, carrying into the next word
// and from the last word around to word 0.
void patch(double* x, int32_t n, PrimeContext* ctx);
// x = x^2 mod 2^p - 1. Allocates nothing. With a non-zero flag it returns the
// largest rounding error and checks that every word ends balanced.
double lucas_square(double* x, int32_t n, int32_t flag, PrimeContext* ctx);
// Ends the process with an assertion report when a word is outside its
// balanced range (or not a number).
void check_balanced(double* x, int32_t n, PrimeContext* ctx);

// Diagnostics; nothing in the program calls them.
// Forward transform, point-by-point square, inverse: the unweighted cyclic
// self-convolution of a bit-reversed input, left bit-reversed.
void squareg(double* z, int32_t n, PrimeContext* ctx);
double RINT(double v);
// 1 when every word rounds to 0, else 0.
int32_t isszero(double* x, int32_t n);
// Makes every word non-negative (0 <= x[j] < base(j)) without changing the value.
void balancedtostdrep(double* x, int32_t n, PrimeContext* ctx);
// Prints the words from the highest non-zero one down to word 0.
void print(double* x, int32_t n);
// Prints the lowest `count` bits of a value held in non-negative words,
// most significant first.
void printbits(double* x, int32_t p, int32_t n, int32_t count);

// The primality-test workload: every thread slot runs Lucas-Lehmer steps
// s = s^2 - 2 modulo 2^132049 - 1 with 16384 words on its own context and
// residue, and a run is credited p * ln p operations per iteration.
class Prime : public Benchmark {
  public:
    explicit Prime(const Parameters* params);
    ~Prime() override;

    static Benchmark* factory(const Parameters* params);

    BenchmarkUnit units() override;
    void reset() override;
    void worker(int index) override;
    double computeResult(double seconds) override;

  protected:
    std::vector<PrimeContext*> contexts;  // one per slot, owned
    std::vector<double*> residues;        // fftLength words per slot, owned
    int32_t exponent;
    int32_t fftLength;
    int32_t iterations;  // the worker performs iterations - 1 steps
};
