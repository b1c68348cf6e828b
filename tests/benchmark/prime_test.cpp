/*
 * Tests the Lucas-Lehmer prime workload against reference arithmetic kept inside the test.
 * MersenneRing is a multi-limb integer type modulo 2^p - 1 that reads the engine's double words
 * back as a number, so squarings can be checked step by step. Engine owns one PrimeContext: it
 * calls init_fft and then init_lucas, and it tears them down in the reverse order. The tests go
 * from the tables through the transforms, the carry passes, the balance abort and the
 * out-of-memory exit, to full squarings and the printers, and end with the Prime workload reached
 * through PrimeProbe.
 */
#include "benchmark/prime.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/support/fake_machine.h"
#include "tests/support/timed_run.h"

namespace {

// 132049 = 8 × 16384 + 977, so 977 words carry 9 bits and the other 15407 carry 8.
const int kExponent = 132049;
const int kWords = 16384;

// Numbers modulo 2^p - 1 as little-endian 32-bit limbs: the test's own
// integer arithmetic, to check the engine's residues against.
class MersenneRing {
  public:
    typedef std::vector<uint32_t> Number;

    // limbs is ceil(p/32); for p = 521 that is 17 limbs, with 9 bits used in the top one.
    explicit MersenneRing(int p) : p(p), limbs((p + 31) / 32) {}

    Number fromSmall(uint32_t v) const {
        Number r(limbs, 0);
        r[0] = v;
        return reduce(r);
    }

    // Schoolbook: the cross products once, doubled, plus the squares.
    Number square(const Number& a) const {
        // 2 × limbs limbs hold the full square before reduction.
        Number r(2 * limbs, 0);
        for (size_t i = 0; i < limbs; ++i) {
            uint64_t carry = 0;
            const uint64_t ai = a[i];
            for (size_t j = i + 1; j < limbs; ++j) {
                // Only j > i is taken, so each cross product is added once and then doubled below.
                uint64_t t = ai * a[j] + r[i + j] + carry;
                r[i + j] = static_cast<uint32_t>(t);
                carry = t >> 32;
            }
            // A plain store is enough here, because earlier rows reached limb i - 1 + limbs at
            // most, so this limb is still 0.
            r[i + limbs] = static_cast<uint32_t>(carry);
        }
        // Doubles by shifting the whole product left one bit; the doubled cross sum never exceeds
        // the square, so no bit leaves the top limb.
        uint32_t top = 0;
        for (size_t i = 0; i < r.size(); ++i) {
            uint32_t next = r[i] >> 31;
            r[i] = (r[i] << 1) | top;
            top = next;
        }
        // Adds a[i]^2 at limb 2i and carries into the next square's limbs; the square fits in 2 ×
        // limbs limbs, so the final carry is 0.
        uint64_t carry = 0;
        for (size_t i = 0; i < limbs; ++i) {
            const uint64_t sq = static_cast<uint64_t>(a[i]) * a[i];
            uint64_t t = r[2 * i] + (sq & 0xffffffffu) + carry;
            r[2 * i] = static_cast<uint32_t>(t);
            t = r[2 * i + 1] + (sq >> 32) + (t >> 32);
            r[2 * i + 1] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        return reduce(r);
    }

    // a - 2 mod 2^p - 1.
    Number minusTwo(const Number& a) const {
        // a + (M - 2), once reduced, is a - 2 mod M; for a = 0 the result is M - 2, not a negative
        // value.
        Number two = complement(fromSmall(2));  // M - 2
        return add(a, two);
    }

    // The value of engine words: sum of x[j] * 2^ceil(p*j/n), mod 2^p - 1.
    Number fromWords(const double* x, int n) const {
        // Positive and negative words are summed separately as unsigned numbers; the two extra
        // limbs take a 32-bit word placed just below bit p, plus its carries.
        Number positive(limbs + 2, 0);
        Number negative(limbs + 2, 0);
        for (int j = 0; j < n; ++j) {
            // The unsigned conversion below would drop any fraction, so every word must already be
            // integral.
            EXPECT_EQ(x[j], std::floor(x[j])) << "word " << j << " is not an integer";
            if (x[j] == 0) continue;
            // This is ceil(p × j / n); with p = 521 and n = 64, word 1 sits at 2^9 and word 2 at
            // 2^17.
            const uint64_t offset = (static_cast<uint64_t>(p) * j + n - 1) / n;
            addShifted(x[j] > 0 ? positive : negative, static_cast<uint64_t>(std::fabs(x[j])),
                       offset);
        }
        // The negative total is subtracted by adding its complement, M - neg.
        return add(reduce(positive), complement(reduce(negative)));
    }

    // Meaningful only on reduced numbers, where 2^p - 1 has already become 0.
    bool isZero(const Number& a) const {
        for (uint32_t limb : a) {
            if (limb != 0) return false;
        }
        return true;
    }

    // Bit k of a reduced number.
    int bit(const Number& a, int k) const { return (a[k / 32] >> (k % 32)) & 1; }

  private:
    // Folds bits p and up onto bit 0 until the value fits p bits, then maps
    // 2^p - 1 itself to 0: the canonical residue.
    Number reduce(Number wide) const {
        // Bit p is bit shift of limb limb; low keeps the bits below it and high receives wide >>
        // p.
        const size_t limb = p / 32;
        const int shift = p % 32;
        for (;;) {
            Number low(limbs + 1, 0);
            Number high(wide.size() + 1, 0);
            bool anyHigh = false;
            for (size_t i = 0; i < wide.size(); ++i) {
                if (i < limb) {
                    low[i] = wide[i];
                } else if (i == limb && shift != 0) {
                    low[i] = wide[i] & ((1u << shift) - 1);
                }
            }
            for (size_t i = 0; i + limb < wide.size(); ++i) {
                // When p is not a multiple of 32, limb i of wide >> p is built from two
                // neighbouring limbs.
                uint64_t part = wide[i + limb] >> shift;
                if (shift != 0 && i + limb + 1 < wide.size()) {
                    part |= static_cast<uint64_t>(wide[i + limb + 1]) << (32 - shift);
                }
                high[i] = static_cast<uint32_t>(part);
                anyHigh = anyHigh || high[i] != 0;
            }
            // Since 2^p ≡ 1, the value equals low + high. Once high is 0, low fits in p bits, and
            // only the all-ones value still has to become 0.
            if (!anyHigh) {
                low.resize(limbs);
                if (low == modulus()) return Number(limbs, 0);
                return low;
            }
            // Otherwise high is added into low and the loop repeats, with one extra limb for the
            // carry. For p = 521, the value 2^521 gives low 0 and high 1, so the next pass returns
            // 1.
            wide = low;
            wide.resize(std::max(low.size(), high.size()) + 1, 0);
            uint64_t carry = 0;
            for (size_t i = 0; i < wide.size(); ++i) {
                uint64_t t =
                    static_cast<uint64_t>(wide[i]) + (i < high.size() ? high[i] : 0) + carry;
                wide[i] = static_cast<uint32_t>(t);
                carry = t >> 32;
            }
        }
    }

    Number modulus() const {
        Number m(limbs, 0xffffffffu);
        // The top limb keeps only the p % 32 low bits; when p is a multiple of 32, every limb
        // stays all ones.
        if (p % 32 != 0) m[limbs - 1] = (1u << (p % 32)) - 1;
        return m;
    }

    // M - a for a reduced a.
    Number complement(const Number& a) const {
        Number m = modulus();
        // For a ≤ M, XOR with the all-ones modulus equals M - a with no borrow. The complement of
        // 0 is M itself, which the reduce inside add maps back to 0.
        for (size_t i = 0; i < limbs; ++i) m[i] ^= a[i];
        return m;
    }

    Number add(const Number& a, const Number& b) const {
        // Both inputs are reduced, so their sum is below 2M and fits in limbs + 1 limbs.
        Number r(limbs + 1, 0);
        uint64_t carry = 0;
        for (size_t i = 0; i < limbs; ++i) {
            uint64_t t = static_cast<uint64_t>(a[i]) + b[i] + carry;
            r[i] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        r[limbs] = static_cast<uint32_t>(carry);
        return reduce(r);
    }

    // Adds value * 2^offset, for a value below 2^32.
    static void addShifted(Number& target, uint64_t value, uint64_t offset) {
        // value is below 2^32 and the shift is below 32, so shifted spans at most two limbs; after
        // those, the loop runs only while a carry remains, and target must have room for it.
        const uint64_t shifted = value << (offset % 32);
        uint64_t carry = 0;
        for (size_t i = offset / 32, part = 0; part < 2 || carry != 0; ++i, ++part) {
            const uint64_t add = part == 0   ? (shifted & 0xffffffffu)
                                 : part == 1 ? shifted >> 32
                                             : 0;
            const uint64_t t = target[i] + add + carry;
            target[i] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
    }

    int p;
    size_t limbs;
};

// Names the first limb that differs, so a failed EXPECT_TRUE shows where the residues part.
testing::AssertionResult sameNumber(const MersenneRing::Number& actual,
                                    const MersenneRing::Number& expected) {
    if (actual.size() != expected.size()) {
        return testing::AssertionFailure()
               << "sizes " << actual.size() << " and " << expected.size();
    }
    for (size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i]) {
            return testing::AssertionFailure()
                   << "limb " << i << " is " << actual[i] << ", expected " << expected[i];
        }
    }
    return testing::AssertionSuccess();
}

// A prepared engine context and a residue of its size.
struct Engine {
    // With p = 0 only the transform tables are built, for tests that need no weights.
    Engine(int p, int n) : p(p), n(n), x(n, 0.0) {
        init_fft(n, &ctx);
        if (p > 0) init_lucas(p, n, &ctx);
    }
    ~Engine() {
        fini_lucas(&ctx);
        fini_fft(&ctx);
    }
    // Copying is disabled so that each context is finalized by exactly one Engine.
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One Lucas-Lehmer step as the workload takes it.
    void step(int flag = 0) {
        lucas_square(x.data(), n, flag, &ctx);
        // The -2 of s^2 - 2 goes into word 0, whose weight the tables test checks is exactly 1.
        x[0] = x[0] + -2.0;
    }

    int p;
    int n;
    PrimeContext ctx{};
    std::vector<double> x;
};

// Bit width of word j by its place value: ceil(p(j+1)/n) - ceil(pj/n).
int placeWidth(int p, int n, int j) {
    auto place = [p, n](int64_t k) { return (static_cast<int64_t>(p) * k + n - 1) / n; };
    return static_cast<int>(place(j + 1) - place(j));
}

// n must be a power of two with log2 n index bits; for n = 8, index 1 (001) becomes 4 (100).
int bitReversed(int k, int n) {
    int r = 0;
    for (int m = 1; m < n; m <<= 1) r = (r << 1) | ((k & m) != 0 ? 1 : 0);
    return r;
}

// Gives z[k] = a[bitReversed(k)], the order in which the forward-transform tests feed their input;
// applying it twice restores a.
std::vector<double> bitReversedOrder(const std::vector<double>& a) {
    const int n = static_cast<int>(a.size());
    std::vector<double> z(n);
    for (int k = 0; k < n; ++k) z[k] = a[bitReversed(k, n)];
    return z;
}

double maxAbs(const std::vector<double>& a) {
    double m = 0;
    for (double v : a) m = std::max(m, std::fabs(v));
    return m;
}

// ---------------------------------------------------------------------------
// Tables

TEST(PrimeTables, ScrambleTableReversesTheIndexBits) {
    // The eight-point table is written out in full, and then the rule is checked from n = 2 up to
    // the workload size.
    Engine eight(0, 8);
    EXPECT_EQ(std::vector<int32_t>(eight.ctx.scrambleTable, eight.ctx.scrambleTable + 8),
              (std::vector<int32_t>{0, 4, 2, 6, 1, 5, 3, 7}));
    for (int n : {2, 4, 1024, kWords}) {
        Engine e(0, n);
        for (int k = 0; k < n; ++k) ASSERT_EQ(e.ctx.scrambleTable[k], bitReversed(k, n)) << n;
    }
}

TEST(PrimeTables, LucasTablesForTheWorkloadSize) {
    Engine e(kExponent, kWords);
    // Small words have base 2^8 and big words 2^9; 977 big plus 15407 small make 16384 words.
    EXPECT_EQ(e.ctx.base, 256.0);
    EXPECT_EQ(e.ctx.bigBase, 512.0);
    EXPECT_EQ(e.ctx.baseInverse, 1.0 / 256);
    EXPECT_EQ(e.ctx.bigBaseInverse, 1.0 / 512);
    EXPECT_EQ(e.ctx.bigWordCount, 977);
    EXPECT_EQ(e.ctx.smallWordCount, 15407);
    EXPECT_EQ(e.ctx.weights[0], 1.0);
    EXPECT_EQ(e.ctx.inverseWeights[0], 1.0);
    // weights[1] is 2^(9 - 132049/16384) = 2^0.9403..., about 1.919.
    EXPECT_NEAR(e.ctx.weights[1], 1.919018543450808, 4 * DBL_EPSILON);
    EXPECT_NEAR(e.ctx.inverseWeights[1], 0.5210997066249213, 2 * DBL_EPSILON);
    // weights[j] = 2^(ceil(pj/n) - pj/n) for every word.
    for (int j = 0; j < kWords; j += 997) {
        const int64_t pj = static_cast<int64_t>(kExponent) * j;
        // ceil(pj/n) × n - pj is formed exactly in integers, so only the final division and exp2
        // round.
        const double fraction =
            static_cast<double>((pj + kWords - 1) / kWords * kWords - pj) / kWords;
        EXPECT_NEAR(e.ctx.weights[j], std::exp2(fraction), 8 * DBL_EPSILON) << j;
        EXPECT_NEAR(e.ctx.weights[j] * e.ctx.inverseWeights[j], 1.0, 2 * DBL_EPSILON) << j;
    }
    // The sine and cosine tables cover one full turn.
    EXPECT_EQ(e.ctx.cosTable[0], 1.0);
    EXPECT_EQ(e.ctx.sinTable[0], 0.0);
    // Index k stands for the angle 2πk/n: a quarter turn has sine 1, half a turn has cosine -1,
    // and an eighth has cosine √2/2.
    EXPECT_NEAR(e.ctx.sinTable[kWords / 4], 1.0, DBL_EPSILON);
    EXPECT_NEAR(e.ctx.cosTable[kWords / 2], -1.0, DBL_EPSILON);
    EXPECT_NEAR(e.ctx.cosTable[kWords / 8], 0.7071067811865476, DBL_EPSILON);
}

// The carry passes tell big words from small ones: a value between the two
// halves stays in a big word and is carried out of a small one. Both passes
// must find the big words where the place values put them.
TEST(PrimeTables, CarryPassesSizeTheWordsByTheirPlaceValues) {
    Engine e(kExponent, kWords);
    std::vector<int> expectedBig;
    for (int j = 0; j < kWords; ++j) {
        // A word is big when its place values span 9 bits.
        if (placeWidth(kExponent, kWords, j) == 9) expectedBig.push_back(j);
    }
    ASSERT_EQ(expectedBig.size(), 977u);
    // Big words recur every 16 or 17 words, since 16384 / 977 is about 16.8.
    EXPECT_EQ(std::vector<int>(expectedBig.begin(), expectedBig.begin() + 8),
              (std::vector<int>{0, 16, 33, 50, 67, 83, 100, 117}));
    EXPECT_EQ(placeWidth(kExponent, kWords, kWords - 1), 8);

    // Fills every word with value, runs one pass, and lists the words still holding at least
    // bigAtLeast.
    auto bigWordsAfter = [&](void (*pass)(Engine&), double value, double bigAtLeast) {
        std::fill(e.x.begin(), e.x.end(), value);
        pass(e);
        std::vector<int> big;
        for (int j = 0; j < kWords; ++j) {
            if (e.x[j] >= bigAtLeast) big.push_back(j);
        }
        return big;
    };
    // addsignal: 300 stays (plus an incoming carry) in a big word and leaves 44 in a small one.
    EXPECT_EQ(
        bigWordsAfter([](Engine& en) { addsignal(en.x.data(), en.n, 0, &en.ctx); }, 300.0, 300.0),
        expectedBig);
    // patch: 200 stays in a big word and becomes -56 in a small one.
    EXPECT_EQ(bigWordsAfter([](Engine& en) { patch(en.x.data(), en.n, &en.ctx); }, 200.0, 200.0),
              expectedBig);
}

// ---------------------------------------------------------------------------
// Transforms

TEST(PrimeTransforms, ForwardExamplesOfEightPoints) {
    // Only the transform tables are needed, so p is 0.
    Engine e(0, 8);
    std::vector<double> z = {0, 0, 0, 0, 1, 0, 0, 0};  // a_1 = 1, bit-reversed
    // The unit impulse a_1 has X_k = e^(-2πik/8). The packing puts the real parts of X_0..X_4 in
    // z[0..4] and the imaginary part of X_k in z[8 - k]. So X_1 = 0.707 - 0.707i fills z[1] and
    // z[7], X_2 = -i gives z[2] = 0 and z[6] = -1, and X_4 = -1.
    fft_real_to_hermitian(z.data(), 8, &e.ctx);
    const std::vector<double> expected = {1,  0.7071067811865476,  0,  -0.7071067811865476,
                                          -1, -0.7071067811865476, -1, -0.7071067811865476};
    EXPECT_EQ(z, expected);

    std::vector<double> ones(8, 1.0);
    fft_real_to_hermitian(ones.data(), 8, &e.ctx);
    // All ones has X_0 = 8 and every other coefficient 0.
    EXPECT_EQ(ones, (std::vector<double>{8, 0, 0, 0, 0, 0, 0, 0}));
}

// Hermitian packing of the spectrum of a, from a direct sum in long double.
std::vector<double> directSpectrum(const std::vector<double>& a) {
    const int n = static_cast<int>(a.size());
    const long double pi = 3.141592653589793238462643383279502884L;
    std::vector<double> z(n);
    for (int k = 0; k <= n / 2; ++k) {
        long double re = 0, im = 0;
        for (int j = 0; j < n; ++j) {
            // Reducing j × k modulo n keeps each angle within one turn before cos and sin are
            // taken.
            const long double angle = -2 * pi * ((static_cast<int64_t>(j) * k) % n) / n;
            re += a[j] * std::cos(angle);
            im += a[j] * std::sin(angle);
        }
        z[k] = static_cast<double>(re);
        // Only 0 < k < n/2 has an imaginary slot; X_0 and X_(n/2) are real for real input.
        if (k > 0 && k < n / 2) z[n - k] = static_cast<double>(im);
    }
    return z;
}

TEST(PrimeTransforms, ForwardMatchesTheDirectSpectrum) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> word(-256, 256);
    for (int n : {2, 4, 16, 32, 64, 256}) {
        std::vector<double> a(n);
        for (double& v : a) v = word(random);
        Engine e(0, n);
        std::vector<double> z = bitReversedOrder(a);
        fft_real_to_hermitian(z.data(), n, &e.ctx);
        const std::vector<double> expected = directSpectrum(a);
        // The tolerance scales with the largest coefficient, so larger n, with larger sums, gets a
        // proportional bound.
        const double tolerance = 1e-13 * maxAbs(expected);
        for (int k = 0; k < n; ++k)
            ASSERT_NEAR(z[k], expected[k], tolerance) << "n " << n << " k " << k;
    }
}

TEST(PrimeTransforms, InverseUndoesForward) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(-300.0, 300.0);
    for (int n : {2, 4, 8, 16, 64, 1024, kWords}) {
        std::vector<double> input(n);
        for (double& v : input) v = value(random);
        Engine e(0, n);
        // Natural order goes in and comes out, and no division by n is applied here, so the round
        // trip itself must restore the input scale.
        std::vector<double> z = input;
        fft_real_to_hermitian(z.data(), n, &e.ctx);
        fftinv_hermitian_to_real(z.data(), n, &e.ctx);
        // A few units in the last place of the largest input.
        const double ulp = std::nextafter(300.0, 1000.0) - 300.0;
        for (int k = 0; k < n; ++k) ASSERT_NEAR(z[k], input[k], 8 * ulp) << "n " << n << " k " << k;
    }
}

TEST(PrimeTransforms, SquaregIsTheCyclicSelfConvolution) {
    const int n = 64;
    std::mt19937 random(3);
    std::uniform_int_distribution<int> word(-128, 128);
    std::vector<double> a(n);
    for (double& v : a) v = word(random);
    std::vector<double> convolution(n, 0.0);
    for (int k = 0; k < n; ++k) {
        // c_k = Σ a_j a_((k - j) mod n), the product a cyclic squaring must reproduce.
        for (int j = 0; j < n; ++j) convolution[k] += a[j] * a[(k - j + n) % n];
    }
    Engine e(0, n);
    std::vector<double> z = bitReversedOrder(a);
    // squareg takes bit-reversed input and returns bit-reversed output, so the expected values are
    // permuted the same way.
    squareg(z.data(), n, &e.ctx);
    EXPECT_EQ(z.size(), convolution.size());
    const std::vector<double> expected = bitReversedOrder(convolution);
    // The results are integers no larger than 64 × 128² = 1048576, which permits a tight absolute
    // tolerance.
    for (int k = 0; k < n; ++k) EXPECT_NEAR(z[k], expected[k], 1e-9) << k;
}

TEST(PrimeTransforms, SquareHermitianSquaresEveryPoint) {
    // X0 = 3, X1 = 1 + 7i, X2 = 2 + 6i, X3 = -1 + 5i, X4 = 4
    std::vector<double> z = {3, 1, 2, -1, 4, 5, 6, 7};
    // Each packed coefficient is squared in place. X_1² = (1 + 7i)² = -48 + 14i fills z[1] and
    // z[7], X_3² = (-1 + 5i)² = -24 - 10i fills z[3] and z[5], and the real X_0 and X_4 give 9 and
    // 16.
    square_hermitian(z.data(), 8, nullptr);
    EXPECT_EQ(z, (std::vector<double>{9, -48, -32, -24, 16, -10, 24, 14}));
}

// ---------------------------------------------------------------------------
// Rounding and carries (p = 521, n = 64: b = 256, word 0 big, word 1 small)

struct WordCase {
    const char* name;
    std::vector<std::pair<int, double>> before;  // other words 0
    std::vector<std::pair<int, double>> after;
};

std::vector<double> wordsOf(const std::vector<std::pair<int, double>>& set, int n) {
    std::vector<double> x(n, 0.0);
    // A later pair for the same word overwrites an earlier one.
    for (const auto& w : set) x[w.first] = w.second;
    return x;
}

TEST(PrimeCarries, AddsignalRoundsHalvesAwayFromZero) {
    Engine e(521, 64);
    struct Case {
        double value;
        int flag;
        double word;
        double returned;
    } const cases[] = {
        {2.5, 1, 3, 0.5},   {-2.5, 1, -3, 0.5},   {2.5, 0, 3, 0.0},     {-2.5, 0, -3, 0.0},
        {2.25, 1, 2, 0.25}, {-2.75, 1, -3, 0.25}, {127.0, 1, 127, 0.0},
    };
    for (const Case& c : cases) {
        e.x = wordsOf({{1, c.value}}, 64);
        // With flag 1 the return is the rounding distance, as in |2.25 - 2| = 0.25 and |-2.75 + 3|
        // = 0.25; with flag 0 it is 0 even for 2.5. Halves round away from zero: 2.5 becomes 3 and
        // -2.5 becomes -3.
        EXPECT_EQ(addsignal(e.x.data(), 64, c.flag, &e.ctx), c.returned)
            << c.value << " " << c.flag;
        EXPECT_EQ(e.x, wordsOf({{1, c.word}}, 64)) << c.value;
    }
    // With no words, nothing is rounded and 0 comes back.
    EXPECT_EQ(addsignal(e.x.data(), 0, 1, &e.ctx), 0.0);
}

TEST(PrimeCarries, AddsignalPassesQuotientsOn) {
    Engine e(521, 64);
    // Word 0 is big (base 512) and word 1 small (base 256). 1100 = 2 × 512 + 76 leaves 76 and
    // carries 2. 3 × 65536 + 5 leaves 5 and carries 768 into small word 2, which passes 3 on. A
    // carry out of word 63 wraps to word 0 since 2^p ≡ 1. In the last case, word 2 rounds to 255
    // before the incoming 1 makes it 256.
    const WordCase cases[] = {
        {"small word", {{1, 300.4}}, {{1, 44}, {2, 1}}},
        {"negative small word", {{1, -300.4}}, {{1, -44}, {2, -1}}},
        {"big word", {{0, 1100}}, {{0, 76}, {1, 2}}},
        {"chain", {{1, 65536 * 3.0 + 5}}, {{1, 5}, {2, 0}, {3, 3}}},
        {"out of the last word", {{63, 300}}, {{63, 44}, {0, 1}}},
        {"carry absorbed ahead", {{1, 256}, {2, 255.4}}, {{1, 0}, {2, 0}, {3, 1}}},
    };
    for (const WordCase& c : cases) {
        e.x = wordsOf(c.before, 64);
        addsignal(e.x.data(), 64, 0, &e.ctx);
        EXPECT_EQ(e.x, wordsOf(c.after, 64)) << c.name;
    }
}

TEST(PrimeCarries, PatchBalancesEveryWord) {
    Engine e(521, 64);
    // Unlisted words are 0. +128 in a small word becomes -128 and carries 1, while -128 stays. In
    // the wrap case, 128 in word 63 becomes -128 and carries into word 0, where 255 + 1 = 256
    // becomes -256. That carries into word 1, where 127 + 1 = 128 becomes -128, and 1 is left in
    // word 2.
    const WordCase cases[] = {
        {"+half of a small word", {{1, 128}}, {{1, -128}, {2, 1}}},
        {"-half stays", {{1, -128}}, {{1, -128}}},
        {"-1.5 base", {{1, -384}}, {{1, 128}, {2, -2}}},
        {"+half of a big word", {{0, 256}}, {{0, -256}, {1, 1}}},
        {"carry ripples",
         {{0, 256}, {1, 127}, {2, 128}},
         {{0, -256}, {1, -128}, {2, -127}, {3, 1}}},
        {"out of the last word", {{63, 128}}, {{63, -128}, {0, 1}}},
        {"wraps on past word 0",
         {{0, 255}, {1, 127}, {63, 128}},
         {{0, -256}, {1, -128}, {2, 1}, {63, -128}}},
        {"last word keeps its value", {{63, 127}}, {{63, 127}}},
    };
    for (const WordCase& c : cases) {
        e.x = wordsOf(c.before, 64);
        patch(e.x.data(), 64, &e.ctx);
        EXPECT_EQ(e.x, wordsOf(c.after, 64)) << c.name;
    }
}

// ---------------------------------------------------------------------------
// The balance check

std::string regexQuoted(const std::string& text) {
    // Escapes the regex metacharacters, such as the parentheses and dots in the assertion text, so
    // the text matches literally in EXPECT_EXIT.
    std::string out;
    for (char c : text) {
        if (std::strchr("\\^$.|?*+()[]{}", c) != nullptr) out += '\\';
        out += c;
    }
    return out;
}

// A failing check aborts the process, so the passing ones run in a child.
TEST(PrimeBalanceDeathTest, AcceptsEveryWordAtItsLimits) {
    // The limits are inclusive: ±256 in every big word and ±128 in every small one must pass, and
    // the child must exit 0 with an empty stderr.
    EXPECT_EXIT(
        {
            Engine e(kExponent, kWords);
            for (double sign : {1.0, -1.0}) {
                for (int j = 0; j < kWords; ++j)
                    e.x[j] = sign * (placeWidth(kExponent, kWords, j) == 9 ? 256 : 128);
                check_balanced(e.x.data(), kWords, &e.ctx);
            }
            Engine small(521, 64);
            for (double w0 : {256.0, -256.0}) {
                for (double w1 : {128.0, -128.0}) {
                    small.x = wordsOf({{0, w0}, {1, w1}}, 64);
                    check_balanced(small.x.data(), 64, &small.ctx);
                }
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^$");
}

TEST(PrimeBalanceDeathTest, AnUnbalancedWordFailsTheAssertion) {
    // glibc's report; under user-mode emulation the emulator adds a line of its own.
    const std::string report = std::string(program_invocation_short_name) +
                               ": benchmark/prime:744: check_balanced: Assertion "
                               "`(*ptrx<=limit) && (*ptrx>=-limit)' failed.\n";
    // The whole of stderr must be the report, optionally followed by one emulator line.
    const std::string pattern = "^" + regexQuoted(report) + "(qemu: [^\n]*\n)?$";
    struct Case {
        int word;
        double value;
    } const cases[] = {
        {0, 256.5},
        {0, -256.5},
        {1, 128.5},
        {1, -128.5},
        {5, std::numeric_limits<double>::quiet_NaN()},
    };
    // Values just past the big limit in word 0, just past the small limit in word 1, and a NaN,
    // which fails both comparisons. Each case gets a fresh Engine.
    for (const Case& c : cases) {
        Engine e(521, 64);
        e.x[c.word] = c.value;
        EXPECT_EXIT(check_balanced(e.x.data(), 64, &e.ctx), testing::KilledBySignal(SIGABRT),
                    pattern)
            << "word " << c.word << " = " << c.value;
    }
}

TEST(PrimeAllocationDeathTest, ATableThatCannotBeAllocatedEndsTheProgram) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator reports a failed allocation itself";
#endif
    // 2^29 words: 4 GiB per table, beyond a 32-bit address space and beyond the
    // address-space limit the 64-bit child sets itself.
    auto limitAddressSpace = [] {
        // Only a 64-bit process could map 4 GiB, so only there is the address space capped at 2
        // GiB; the cap holds in the death-test child alone.
        if (sizeof(void*) == 8) {
            struct rlimit limit = {1ul << 31, 1ul << 31};
            setrlimit(RLIMIT_AS, &limit);
        }
    };
    // 4294967296 = 2^29 words × 8 bytes; the child must exit with status 1 after printing only
    // this line.
    const char* pattern = "^korvex: out of memory \\(4294967296 bytes\\)\n$";
    EXPECT_EXIT(
        {
            limitAddressSpace();
            PrimeContext ctx{};
            init_fft(1 << 29, &ctx);
        },
        testing::ExitedWithCode(1), pattern);
    // init_lucas, called without init_fft, must fail the same way.
    EXPECT_EXIT(
        {
            limitAddressSpace();
            PrimeContext ctx{};
            init_lucas(kExponent, 1 << 29, &ctx);
        },
        testing::ExitedWithCode(1), pattern);
}

// ---------------------------------------------------------------------------
// Squaring modulo 2^p - 1

TEST(PrimeSquaring, ThreeStepsFromFour) {
    Engine e(kExponent, kWords);
    e.x[0] = 4;
    // The steps run 4 → 14 → 194 → 37634. 37634 = 73 × 512 + 258, and 258 is past word 0's limit
    // of 256, so word 0 holds -254 and word 1 holds 74.
    for (int i = 0; i < 3; ++i) e.step();
    EXPECT_EQ(e.x, wordsOf({{0, -254}, {1, 74}}, kWords));  // 37634 = 74 * 512 - 254
}

TEST(PrimeSquaring, SmallExponentFollowsTheLucasLehmerSequence) {
    const int p = 521;  // 2^521 - 1 is prime: s_519 is 0
    MersenneRing ring(p);
    Engine e(p, 64);
    e.x[0] = 4;
    MersenneRing::Number s = ring.fromSmall(4);
    for (int k = 1; k <= p - 2; ++k) {
        e.step();
        s = ring.minusTwo(ring.square(s));
        // Each step is compared in full, so the first step that diverges is the one reported.
        ASSERT_TRUE(sameNumber(ring.fromWords(e.x.data(), 64), s)) << "step " << k;
    }
    EXPECT_TRUE(ring.isZero(s));
}

TEST(PrimeSquaring, FlaggedSquaringsStayBalancedWithSmallErrors) {
    Engine e(kExponent, kWords);
    e.x[0] = 4;
    double largest = 0;
    for (int i = 0; i < 99; ++i) {
        // With flag 1, lucas_square returns its largest rounding distance; over 99 squarings it
        // must be nonzero yet far below 0.5, so no word rounds to the wrong integer.
        largest = std::max(largest, lucas_square(e.x.data(), kWords, 1, &e.ctx));
        e.x[0] = e.x[0] + -2.0;
    }
    EXPECT_GT(largest, 0.0);
    EXPECT_LT(largest, 1e-8);
    // These first words match the residue after one worker call in WorkerCallsReachS99ThenS198.
    EXPECT_EQ(std::vector<double>(e.x.begin(), e.x.begin() + 4),
              (std::vector<double>{217, -95, 4, 76}));
}

// ---------------------------------------------------------------------------
// Diagnostics

TEST(PrimeDiagnostics, RintRoundsHalvesUp) {
    // From 2^52 upward, every double is an integer.
    const double two52 = 4503599627370496.0;
    struct Case {
        double v;
        double rounded;
    } const cases[] = {
        {2.5, 3},
        {-2.5, -2},
        {0.49, 0},
        {-0.5, 0},
        {-0.51, -1},
        {1e15 + 0.25, 1e15},
        {-1e15 - 0.25, -1e15},
        {two52 - 0.5, two52},
        {-two52 + 0.5, -two52 + 1},
        {two52 + 2, two52 + 2},
        {-2 * two52, -2 * two52},
    };
    // Halves round toward +∞: 2.5 gives 3, but -2.5 gives -2 and -0.5 gives 0. Near 2^52, two52 -
    // 0.5 gives two52 and -two52 + 0.5 gives -two52 + 1, while values of magnitude 2^52 or more
    // pass through unchanged.
    for (const Case& c : cases) EXPECT_EQ(RINT(c.v), c.rounded) << c.v;
    EXPECT_TRUE(std::isnan(RINT(std::numeric_limits<double>::quiet_NaN())));
}

TEST(PrimeDiagnostics, IsszeroRoundsEveryWord) {
    std::vector<double> zero = {0, 0.4, -0.5, 0.49};
    std::vector<double> notZero = {0, 0.5, 0};
    // Each word is rounded first: 0.4, -0.5 and 0.49 all go to 0, while 0.5 goes to 1. An empty
    // list counts as zero.
    EXPECT_EQ(isszero(zero.data(), 4), 1);
    EXPECT_EQ(isszero(notZero.data(), 3), 0);
    EXPECT_EQ(isszero(notZero.data(), 0), 1);
}

TEST(PrimeDiagnostics, BalancedtostdrepKeepsTheValue) {
    MersenneRing ring(521);
    Engine e(521, 64);
    // The value mod 2^p - 1 must not change, and every word must end as a standard digit from 0 to
    // its base - 1.
    auto expectStandard = [&](const char* name) {
        const MersenneRing::Number before = ring.fromWords(e.x.data(), 64);
        balancedtostdrep(e.x.data(), 64, &e.ctx);
        EXPECT_TRUE(sameNumber(ring.fromWords(e.x.data(), 64), before)) << name;
        for (int j = 0; j < 64; ++j) {
            EXPECT_GE(e.x[j], 0) << name << " word " << j;
            EXPECT_LT(e.x[j], placeWidth(521, 64, j) == 9 ? 512 : 256) << name << " word " << j;
        }
    };
    // All -1 makes every word negative at once.
    std::fill(e.x.begin(), e.x.end(), -1.0);
    expectStandard("all -1");
    // -256 and -128 are the lowest balanced values of big word 0 and of the small last word.
    e.x = wordsOf({{0, -256}, {63, -128}}, 64);
    expectStandard("lowest words");
    std::fill(e.x.begin(), e.x.end(), 0.0);
    e.x[0] = 4;
    for (int i = 0; i < 12; ++i) e.step();
    // patch brings the residue to balanced form before the conversion.
    patch(e.x.data(), 64, &e.ctx);
    expectStandard("s_12");
}

TEST(PrimeDiagnostics, PrintShowsWordsFromTheHighestNonZero) {
    struct Case {
        std::vector<double> words;
        std::string printed;
    } const cases[] = {
        {{3, -2, 0, 7.9, 0, 0}, "7  0  -2  3  \n"},
        {{0, 0, 0}, "\n"},
        {{-1}, "-1  \n"},
    };
    // Words print from the highest nonzero one down to word 0, each followed by two spaces. {3,
    // -2, 0, 7.9, 0, 0} gives 7 0 -2 3, with 7.9 shown as 7, and all-zero words print only the
    // newline.
    for (const Case& c : cases) {
        std::vector<double> words = c.words;
        testing::internal::CaptureStdout();
        print(words.data(), static_cast<int32_t>(words.size()));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    }
}

TEST(PrimeDiagnostics, PrintbitsShowsTheLowestBits) {
    Engine e(521, 64);
    e.x[0] = 4;
    for (int i = 0; i < 3; ++i) e.step();  // 37634 = 0b1001001100000010
    balancedtostdrep(e.x.data(), 64, &e.ctx);
    testing::internal::CaptureStdout();
    // Twenty bits are printed, highest first; 37634 needs only 16 of them, so four leading zeros
    // come before it.
    printbits(e.x.data(), 521, 64, 20);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "00001001001100000010\n");

    // Beyond the first words: compare with the bits of the value itself.
    MersenneRing ring(521);
    std::fill(e.x.begin(), e.x.end(), 0.0);
    e.x[0] = 4;
    for (int i = 0; i < 9; ++i) e.step();
    patch(e.x.data(), 64, &e.ctx);
    balancedtostdrep(e.x.data(), 64, &e.ctx);
    const MersenneRing::Number value = ring.fromWords(e.x.data(), 64);
    std::string bits;
    // The 100 lowest bits span about a dozen words, so this checks printbits across word
    // boundaries.
    for (int k = 99; k >= 0; --k) bits += static_cast<char>('0' + ring.bit(value, k));
    testing::internal::CaptureStdout();
    printbits(e.x.data(), 521, 64, 100);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), bits + "\n");
}

// ---------------------------------------------------------------------------
// The workload

const Benchmark::Parameters kSingle = {BenchmarkPrimalityTest, false, false};
// kSingle gives one slot whatever the machine; kMulti gives one slot per fake logical processor,
// as the slot counts below show.
const Benchmark::Parameters kMulti = {BenchmarkPrimalityTest, true, false};

// Exposes the per-slot residues and contexts, and lets tests set the iteration count and the slot
// count.
class PrimeProbe : public Prime {
  public:
    using Prime::Prime;
    double* residue(int slot) { return residues[slot]; }
    PrimeContext* context(int slot) { return contexts[slot]; }
    int slots() const { return threads; }
    void setIterations(int value) { iterations = value; }
    // For computeResult only: the per-slot lists keep their size.
    void setSlots(int value) { threads = value; }
};

// Copies the slot's kWords residue words for comparison.
std::vector<double> residueOf(PrimeProbe& prime, int slot) {
    return std::vector<double>(prime.residue(slot), prime.residue(slot) + kWords);
}

TEST(PrimeWorkload, FactoryMakesThePrimalityTest) {
    Benchmark* benchmark = Prime::factory(&kSingle);
    ASSERT_NE(dynamic_cast<Prime*>(benchmark), nullptr);
    EXPECT_EQ(benchmark->units(), BenchmarkUnitFlops);
    delete benchmark;
}

TEST(PrimeWorkload, StepsSubtractTwoFromWordZero) {
    PrimeProbe prime(&kSingle);
    const struct {
        int iterations;
        std::vector<std::pair<int, double>> words;
    } cases[] = {
        {0, {{0, 4}}}, {1, {{0, 4}}}, {2, {{0, 14}}}, {3, {{0, 194}}}, {4, {{0, -254}, {1, 74}}},
    };
    // The worker squares iterations - 1 times, which is none for 0 or 1: 2 gives 14, 3 gives 194,
    // and 4 gives 37634 split into -254 and 74. reset starts slot 0 from 4 again before each case.
    for (const auto& c : cases) {
        prime.reset();
        prime.setIterations(c.iterations);
        prime.worker(0);
        EXPECT_EQ(residueOf(prime, 0), wordsOf(c.words, kWords)) << c.iterations << " iterations";
    }
}

TEST(PrimeWorkload, ResetRestartsEverySlot) {
    ScopedFakeMachine machine(2);
    PrimeProbe prime(&kMulti);
    ASSERT_EQ(prime.slots(), 2);
    Engine fresh(kExponent, kWords);
    // Two rounds show that reset still works after earlier worker calls, not just once.
    for (int round = 0; round < 2; ++round) {
        prime.setIterations(3);
        prime.worker(0);
        prime.worker(1);
        prime.reset();
        for (int s = 0; s < 2; ++s) {
            EXPECT_EQ(residueOf(prime, s), wordsOf({{0, 4}}, kWords)) << s;
            const PrimeContext* ctx = prime.context(s);
            const size_t bytes = kWords * sizeof(double);
            // The tables are compared byte for byte with a freshly built Engine, so neither the
            // squarings nor reset may change them.
            EXPECT_EQ(std::memcmp(ctx->cosTable, fresh.ctx.cosTable, bytes), 0);
            EXPECT_EQ(std::memcmp(ctx->sinTable, fresh.ctx.sinTable, bytes), 0);
            EXPECT_EQ(std::memcmp(ctx->weights, fresh.ctx.weights, bytes), 0);
            EXPECT_EQ(std::memcmp(ctx->inverseWeights, fresh.ctx.inverseWeights, bytes), 0);
            EXPECT_EQ(
                std::memcmp(ctx->scrambleTable, fresh.ctx.scrambleTable, kWords * sizeof(int32_t)),
                0);
            EXPECT_EQ(ctx->base, 256.0);
            EXPECT_EQ(ctx->bigWordCount, 977);
        }
    }
}

// One worker call ends at known words; read as an integer, the residue
// equals s_99 of the test's own arithmetic, and s_198 after a second call
// without a reset.
TEST(PrimeWorkload, WorkerCallsReachS99ThenS198) {
    MersenneRing ring(kExponent);
    MersenneRing::Number s = ring.fromSmall(4);
    PrimeProbe prime(&kSingle);
    prime.reset();
    // The second call runs without a reset, so it must continue from s_99 to s_198.
    for (int call = 1; call <= 2; ++call) {
        prime.worker(0);
        if (call == 1) {
            EXPECT_EQ(std::vector<double>(prime.residue(0), prime.residue(0) + 4),
                      (std::vector<double>{217, -95, 4, 76}));
        }
        // The reference advances 99 steps per call, matching one worker call.
        for (int k = 0; k < 99; ++k) s = ring.minusTwo(ring.square(s));
        EXPECT_TRUE(sameNumber(ring.fromWords(prime.residue(0), kWords), s)) << "s_" << 99 * call;
    }
}

TEST(PrimeWorkload, ComputeResultCreditsPLnPPerIteration) {
    // Pins the float natural log that the expected values are built on.
    ASSERT_EQ(logf(132049.0f), 11.79092788696289f);
    struct Case {
        int logical;  // 0: single-threaded
        int slots;
        double value;
    } const cases[] = {
        {0, 1, 155698016.0},
        {2, 2, 311396032.0},
        {4, 4, 622792064.0},
    };
    for (const Case& c : cases) {
        // Single-threaded parameters run on an 8-processor fake machine, which shows that the
        // processor count alone adds no slots.
        ScopedFakeMachine machine(c.logical == 0 ? 8 : c.logical);
        PrimeProbe prime(c.logical == 0 ? &kSingle : &kMulti);
        ASSERT_EQ(prime.slots(), c.slots);
        // Every slot adds the same credit, so 2 and 4 slots give exactly 2× and 4× the single
        // value, and half the time doubles the rate.
        EXPECT_EQ(prime.computeResult(1.0), c.value) << c.slots;
        EXPECT_EQ(prime.computeResult(0.5), 2 * c.value) << c.slots;
    }
    // 163 slots without building 163 contexts: 2,152,398,700 credited, 2,152,398,592 as a float.
    PrimeProbe prime(&kSingle);
    prime.setSlots(163);
    EXPECT_EQ(prime.computeResult(1.0), 25378777088.0);
}

TEST(PrimeWorkload, TimedRunsOfTwoSlots) {
    ScopedFakeMachine machine(2);
    PrimeProbe prime(&kMulti);
    prime.setIterations(4);  // three steps per run keeps the eight runs short
    prime.run();
    // 2 slots * 132049 * 4 iterations = 1056392, times ln 132049, as floats.
    EXPECT_TRUE(reports_timed_run(
        *prime.result(), {BenchmarkPrimalityTest, BenchmarkUnitFlops, 2, false, 12455842.0}));
    // Both residues end at the words of s_3, the state that one worker call from 4 leaves when
    // iterations is 4.
    for (int s = 0; s < 2; ++s)
        EXPECT_EQ(residueOf(prime, s), wordsOf({{0, -254}, {1, 74}}, kWords));
}

}  // namespace
