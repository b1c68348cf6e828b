// Writes the stored Blowfish schedule (benchmark/data/blowfish_schedule.cpp): the standard
// expansion of our key over pi computed here.
#include <openssl/blowfish.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Our key; the program itself holds only its expansion.
const char kKey[] = "korvex integer section: cipher workload key";

const int kFractionWords = 18 + 4 * 256;
const int kGuardWords = 4;
const int kWords = 1 + kFractionWords + kGuardWords;  // word 0: integer part

// A fixed-point number, most significant word first.
using Fixed = std::vector<uint32_t>;

void divide(Fixed& x, uint32_t d) {
    uint64_t remainder = 0;
    for (uint32_t& w : x) {
        uint64_t current = (remainder << 32) | w;
        w = static_cast<uint32_t>(current / d);
        remainder = current % d;
    }
}

void multiply(Fixed& x, uint32_t m) {
    uint64_t carry = 0;
    for (size_t i = x.size(); i-- > 0;) {
        uint64_t current = static_cast<uint64_t>(x[i]) * m + carry;
        x[i] = static_cast<uint32_t>(current);
        carry = current >> 32;
    }
}

void add(Fixed& x, const Fixed& y) {
    uint64_t carry = 0;
    for (size_t i = x.size(); i-- > 0;) {
        uint64_t current = static_cast<uint64_t>(x[i]) + y[i] + carry;
        x[i] = static_cast<uint32_t>(current);
        carry = current >> 32;
    }
}

void subtract(Fixed& x, const Fixed& y) {
    uint64_t borrow = 0;
    for (size_t i = x.size(); i-- > 0;) {
        uint64_t current = static_cast<uint64_t>(x[i]) - y[i] - borrow;
        x[i] = static_cast<uint32_t>(current);
        borrow = (current >> 32) & 1;
    }
}

bool isZero(const Fixed& x) {
    for (uint32_t w : x)
        if (w != 0) return false;
    return true;
}

// atan(1/n) = sum over k of (-1)^k / ((2k + 1) n^(2k + 1)).
Fixed arctanInverse(uint32_t n) {
    Fixed power(kWords, 0);
    power[0] = 1;
    divide(power, n);
    Fixed sum = power;
    for (uint32_t k = 1; !isZero(power); ++k) {
        divide(power, n * n);
        Fixed term = power;
        divide(term, 2 * k + 1);
        if (k % 2 == 1) {
            subtract(sum, term);
        } else {
            add(sum, term);
        }
    }
    return sum;
}

// Pi in fixed point by Machin's formula, 16 atan(1/5) - 4 atan(1/239), in
// plain integer arithmetic; its first 18 + 1024 fractional words are the
// initial P-array and S-boxes. The guard words absorb the truncations.
std::vector<uint32_t> piFractionWords() {
    Fixed pi = arctanInverse(5);
    multiply(pi, 4);
    subtract(pi, arctanInverse(239));
    multiply(pi, 4);
    if (pi[0] != 3 || pi[1] != 0x243F6A88u) {
        std::fprintf(stderr, "pi came out wrong\n");
        std::exit(1);
    }
    return std::vector<uint32_t>(pi.begin() + 1, pi.begin() + 1 + kFractionWords);
}

struct Schedule {
    uint32_t s[4][256];
    uint32_t p[18];
};

uint32_t f(const Schedule& k, uint32_t x) {
    return ((k.s[0][x >> 24] + k.s[1][(x >> 16) & 0xFF]) ^ k.s[2][(x >> 8) & 0xFF]) +
           k.s[3][x & 0xFF];
}

void encipher(const Schedule& k, uint32_t& left, uint32_t& right) {
    uint32_t l = left;
    uint32_t r = right;
    for (int i = 0; i < 16; ++i) {
        l ^= k.p[i];
        r ^= f(k, l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= k.p[16];
    l ^= k.p[17];
    left = l;
    right = r;
}

Schedule expand(const unsigned char* key, size_t length) {
    std::vector<uint32_t> digits = piFractionWords();
    Schedule k;
    for (int i = 0; i < 18; ++i) k.p[i] = digits[i];
    for (int box = 0; box < 4; ++box)
        for (int j = 0; j < 256; ++j) k.s[box][j] = digits[18 + 256 * box + j];

    size_t at = 0;
    for (int i = 0; i < 18; ++i) {
        uint32_t word = 0;
        for (int b = 0; b < 4; ++b) {
            word = (word << 8) | key[at];
            at = (at + 1) % length;
        }
        k.p[i] ^= word;
    }
    uint32_t l = 0;
    uint32_t r = 0;
    for (int i = 0; i < 18; i += 2) {
        encipher(k, l, r);
        k.p[i] = l;
        k.p[i + 1] = r;
    }
    for (int box = 0; box < 4; ++box) {
        for (int j = 0; j < 256; j += 2) {
            encipher(k, l, r);
            k.s[box][j] = l;
            k.s[box][j + 1] = r;
        }
    }
    return k;
}

// The same expansion by OpenSSL, checked before anything is written.
bool matchesOpenSsl(const Schedule& k, const unsigned char* key, size_t length) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    BF_KEY theirs;
    BF_set_key(&theirs, static_cast<int>(length), key);
#pragma GCC diagnostic pop
    for (int i = 0; i < 18; ++i)
        if (theirs.P[i] != k.p[i]) return false;
    for (int i = 0; i < 4 * 256; ++i)
        if (theirs.S[i] != k.s[i / 256][i % 256]) return false;
    return true;
}

void writeWords(FILE* out, const uint32_t* words, int count, const char* indent) {
    for (int i = 0; i < count; ++i) {
        if (i % 6 == 0) std::fprintf(out, "%s", indent);
        std::fprintf(out, "0x%08X,", words[i]);
        std::fprintf(out, (i % 6 == 5 || i == count - 1) ? "\n" : " ");
    }
}

}  // namespace

// Usage: korvex_make_blowfish_schedule benchmark/data/blowfish_schedule.cpp
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    const unsigned char* key = reinterpret_cast<const unsigned char*>(kKey);
    const size_t length = std::strlen(kKey);
    Schedule k = expand(key, length);
    if (!matchesOpenSsl(k, key, length)) {
        std::fprintf(stderr, "the expansion differs from OpenSSL's\n");
        return 1;
    }
    uint32_t left = 0;
    uint32_t right = 0;
    encipher(k, left, right);

    FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out,
                 "// Generated by tools/make_blowfish_schedule.cpp; do not edit. The Blowfish\n"
                 "// key schedule of the cipher workload, already expanded, and the block that\n"
                 "// the all-zero block enciphers to under it.\n"
                 "#include \"benchmark/blowfish.h\"\n"
                 "\n"
                 "// clang-format off\n"
                 "const BlowfishSchedule blowfish_schedule = {\n"
                 "    {\n");
    for (int box = 0; box < 4; ++box) {
        std::fprintf(out, "        {\n");
        writeWords(out, k.s[box], 256, "            ");
        std::fprintf(out, "        },\n");
    }
    std::fprintf(out, "    },\n    {\n");
    writeWords(out, k.p, 18, "        ");
    std::fprintf(out,
                 "    },\n"
                 "};\n"
                 "// clang-format on\n"
                 "\n"
                 "const uint32_t blowfish_expected_block[2] = {0x%08X, 0x%08X};\n",
                 left, right);
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
