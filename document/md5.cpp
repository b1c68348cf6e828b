/*
 * Computes MD5 digests. compress folds one 64-byte block into the four chaining values. md5_append
 * counts bits and feeds whole blocks to compress, keeping any partial block in the state's buffer.
 * md5_finish pads the message, appends the bit count and reads out the digest. md5 starts from the
 * standard state, while checksum_md5 starts from a state built into the program. Its digest
 * therefore equals that of a prefix text followed by the data, when the stored constants are what
 * dump_md5_state printed for that prefix.
 */
#include "document/md5.h"

#include <cstring>
#include <iomanip>
#include <iostream>

#include "core/string_utils.h"
#include "korvex/build_settings.h"

namespace {

constexpr uint32_t stored_count[2] = {KORVEX_CHECKSUM_COUNT};
constexpr uint32_t stored_abcd[4] = {KORVEX_CHECKSUM_ABCD};
constexpr uint8_t stored_buf[] = {KORVEX_CHECKSUM_BUF};
// Example: a 70-byte seed leaves count[0] = 560 bits, so 70 % 64 = 6 buffered bytes must be
// stored.
static_assert(sizeof(stored_buf) == (stored_count[0] / 8) % 64,
              "the stored partial block must match the stored bit count");

// Sine-derived constants, in step order.
constexpr uint32_t K[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Rotation amounts, four per round.
constexpr int S[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// n comes from S and ranges from 4 to 23, so neither shift reaches 32.
inline uint32_t rotate_left(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void compress(uint32_t abcd[4], const uint8_t* block) {
    // Words are assembled byte by byte: independent of byte order and alignment.
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        const uint8_t* p = block + 4 * i;
        x[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    uint32_t a = abcd[0], b = abcd[1], c = abcd[2], d = abcd[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        switch (i / 16) {
            case 0:
                f = (b & c) | (~b & d);
                g = i;
                break;
            case 1:
                f = (b & d) | (c & ~d);
                // Each round reads the 16 words in its own order; step 17, for example, takes word
                // (85 + 1) % 16 = 6.
                g = (5 * i + 1) % 16;
                break;
            case 2:
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
                break;
            default:
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
                break;
        }
        // The rotated sum becomes the new B, and the other registers move round one place, with A
        // taking D's old value.
        const uint32_t rotated = b + rotate_left(a + f + K[i] + x[g], S[i / 16][i % 4]);
        a = d;
        d = c;
        c = b;
        b = rotated;
    }
    // The block's result is added to the values it started from rather than stored over them.
    abcd[0] += a;
    abcd[1] += b;
    abcd[2] += c;
    abcd[3] += d;
}

}  // namespace

void md5_init(md5_state* state) {
    state->count[0] = 0;
    state->count[1] = 0;
    state->abcd[0] = 0x67452301;
    state->abcd[1] = 0xefcdab89;
    state->abcd[2] = 0x98badcfe;
    state->abcd[3] = 0x10325476;
}

void md5_append(md5_state* state, const uint8_t* data, int32_t nbytes) {
    if (nbytes <= 0) return;
    const uint32_t length = uint32_t(nbytes);
    // The number of bytes already buffered: the bit count divided by 8, modulo 64.
    const uint32_t offset = (state->count[0] >> 3) & 63;
    const uint32_t nbits = length << 3;

    // length << 3 loses length's top 3 bits, so they go to the high word here. The next line adds
    // the carry when the low word wraps: 0xfffffff8 plus 8 bits gives 0 and a carry.
    state->count[1] += length >> 29;
    state->count[0] += nbits;
    if (state->count[0] < nbits) state->count[1] += 1;

    const uint8_t* p = data;
    uint32_t left = length;
    if (offset != 0) {
        // Only enough bytes to fill the buffered block are copied. If the block is still not full,
        // everything stays buffered and nothing is compressed.
        const uint32_t copy = offset + left > 64 ? 64 - offset : left;
        std::memcpy(state->buf + offset, p, copy);
        if (offset + copy < 64) return;
        p += copy;
        left -= copy;
        compress(state->abcd, state->buf);
    }
    // Whole blocks are compressed straight from the caller's data without copying.
    for (; left >= 64; p += 64, left -= 64) compress(state->abcd, p);
    if (left != 0) std::memcpy(state->buf, p, left);
}

void md5_finish(md5_state* state, uint8_t digest[16]) {
    static const uint8_t pad[64] = {0x80};
    uint8_t length[8];
    // The length is captured before padding, because padding changes the count. It is stored low
    // word first, and each word low byte first.
    for (int i = 0; i < 8; ++i) length[i] = uint8_t(state->count[i >> 2] >> ((i & 3) << 3));
    // Pad so that the length ends 56 bytes into a block.
    md5_append(state, pad, int32_t(((55 - (state->count[0] >> 3)) & 63) + 1));
    // For example, after 3 bytes the padding count is ((55 - 3) & 63) + 1 = 53, making 56 bytes.
    // After 56 bytes it is 64, making 120. These 8 length bytes then complete the block.
    md5_append(state, length, 8);
    for (int i = 0; i < 16; ++i) digest[i] = uint8_t(state->abcd[i >> 2] >> ((i & 3) << 3));
}

const uint8_t* md5(const uint8_t* data, int32_t nbytes) {
    static uint8_t digest[16];
    md5_state state = {};
    md5_init(&state);
    md5_append(&state, data, nbytes);
    md5_finish(&state, digest);
    return digest;
}

const uint8_t* checksum_md5(const uint8_t* data, int32_t nbytes) {
    static uint8_t digest[16];
    md5_state state = {};
    // Resumes exactly where the stored prefix left off, partial block included. The buffer bytes
    // past it are zero until later appends fill them.
    std::memcpy(state.count, stored_count, sizeof stored_count);
    std::memcpy(state.abcd, stored_abcd, sizeof stored_abcd);
    std::memcpy(state.buf, stored_buf, sizeof stored_buf);
    md5_append(&state, data, nbytes);
    md5_finish(&state, digest);
    return digest;
}

const char* md5_ascii(const uint8_t* digest) {
    static char text[33];
    static const char hex[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) {
        // The high nibble comes first, so byte 0x3a gives "3a".
        text[2 * i] = hex[digest[i] >> 4];
        text[2 * i + 1] = hex[digest[i] & 15];
    }
    text[32] = '\0';
    return text;
}

void dump_md5_state(const char* seed) {
    static uint8_t digest[16];
    md5_state state = {};
    md5_init(&state);
    md5_append(&state, reinterpret_cast<const uint8_t*>(seed), int32_t(std::strlen(seed)));

    ClassicStringStream out;
    out << std::hex << std::setfill('0');
    out << "***\n/* Set state up with seed " << seed << " */\n";
    for (int i = 0; i < 2; ++i)
        out << "state.count[" << std::dec << i << "] = 0x" << std::hex << std::setw(8)
            << state.count[i] << '\n';
    out << '\n';
    for (int i = 0; i < 4; ++i)
        out << "state.abcd[" << std::dec << i << "] = 0x" << std::hex << std::setw(8)
            << state.abcd[i] << '\n';
    // All 64 buffer bytes are printed, three per line, with those past the partial block shown as
    // zeros.
    for (int i = 0; i < 64; ++i) {
        out << "state.buf[" << std::dec << i << "] = 0x" << std::hex << std::setw(2)
            << unsigned(state.buf[i]) << "; ";
        if (i % 3 == 2) out << '\n';
    }
    std::cout << out.str() << std::flush;

    md5_finish(&state, digest);
}
