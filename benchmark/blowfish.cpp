/*
 * Times the Blowfish cipher on one fixed 64-bit block. Each iteration of blowfishSelfCheckedRounds
 * enciphers the zero block, checks it against the expected pair, and deciphers it back to zero.
 * Any mismatch ends the program through fatal. Both directions read the subkeys and S-boxes of
 * blowfish_schedule. The worker adds 16 bytes per iteration to total, and computeResult turns that
 * total into bytes per second.
 */
#include "benchmark/blowfish.h"

#include "core/fatal.h"
#include "core/per_second.h"

namespace {

// Splits x into four bytes, high byte first, each indexing its own S-box. The additions wrap
// modulo 2^32 as unsigned arithmetic.
inline uint32_t roundFunction(uint32_t x) {
    const BlowfishSchedule& k = blowfish_schedule;
    return ((k.s[0][x >> 24] + k.s[1][(x >> 16) & 0xFF]) ^ k.s[2][(x >> 8) & 0xFF]) +
           k.s[3][x & 0xFF];
}

// The rounds in pairs, so that the halves never change places; unrolled so
// that every subkey index is a constant.
inline void encipher(uint32_t& left, uint32_t& right) {
    const uint32_t* p = blowfish_schedule.p;
    uint32_t l = left;
    uint32_t r = right;
#pragma GCC unroll 8
    // Eight pairs make the 16 rounds, using subkeys p[0] to p[15] in order. Subkeys 16 and 17 are
    // applied at the end, with the halves exchanged.
    for (int i = 0; i < 16; i += 2) {
        l ^= p[i];
        r ^= roundFunction(l);
        r ^= p[i + 1];
        l ^= roundFunction(r);
    }
    left = r ^ p[17];
    right = l ^ p[16];
}

inline void decipher(uint32_t& left, uint32_t& right) {
    const uint32_t* p = blowfish_schedule.p;
    uint32_t l = left;
    uint32_t r = right;
#pragma GCC unroll 8
    // The same pairs walk the subkeys backwards from p[17] to p[2]. p[1] and p[0] finish it,
    // undoing encipher.
    for (int i = 17; i > 1; i -= 2) {
        l ^= p[i];
        r ^= roundFunction(l);
        r ^= p[i - 1];
        l ^= roundFunction(r);
    }
    left = r ^ p[0];
    right = l ^ p[1];
}

}  // namespace

Blowfish::Blowfish(const Parameters* params, uint32_t iterations)
    : Benchmark(params), iterations(iterations) {}

Blowfish::~Blowfish() {}

// Every object made by the factory runs 262144 iterations per worker call.
Benchmark* Blowfish::factory(const Parameters* params) { return new Blowfish(params, 262144); }

BenchmarkUnit Blowfish::units() { return BenchmarkUnitBytesPerSecond; }

void Blowfish::reset() { total = 0; }

void Blowfish::worker(int) {
    // Each iteration restarts from the zero block, so every iteration does the same work and is
    // checked the same way.
    blowfishSelfCheckedRounds(iterations, blowfish_expected_block);
    // 8 bytes enciphered and 8 deciphered per iteration.
    total += 16ull * iterations;
}

// The accumulated byte count goes to the per-second helper as a double along with the measured
// seconds.
double Blowfish::computeResult(double seconds) {
    return perSecondByReciprocal(static_cast<double>(static_cast<unsigned long long>(total)),
                                 seconds);
}

// Pointer wrappers over the inline routines, for callers outside this file.
void blowfish_encipher(uint32_t* left, uint32_t* right) { encipher(*left, *right); }

void blowfish_decipher(uint32_t* left, uint32_t* right) { decipher(*left, *right); }

void blowfishSelfCheckedRounds(uint32_t iterations, const uint32_t* expected) {
    uint32_t left = 0;
    uint32_t right = 0;
    for (uint32_t i = 0; i < iterations; ++i) {
        encipher(left, right);
        // The same message is used for both the encipher and the decipher check, so it does not
        // say which one failed.
        if (left != expected[0] || right != expected[1]) fatal("Blowfish self-check failed.");
        decipher(left, right);
        if (left != 0 || right != 0) fatal("Blowfish self-check failed.");
    }
}
