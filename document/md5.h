// MD5 (RFC 1321) with an incremental interface, plus the seeded digest of
// the document checksum and the hexadecimal text form of a digest.
#pragma once

#include <cstdint>

struct md5_state {
    uint32_t count[2];  // bits appended so far modulo 2^64, low word first
    uint32_t abcd[4];   // chaining values A, B, C, D
    uint8_t buf[64];    // bytes appended since the last complete block
};

void md5_init(md5_state* state);
// A count of 0 or less appends nothing.
void md5_append(md5_state* state, const uint8_t* data, int32_t nbytes);
void md5_finish(md5_state* state, uint8_t digest[16]);

// The results below live in static buffers, one per operation, that the next
// call of the same operation overwrites: callers copy what they keep.

// Digest of the data from the standard initial state.
const uint8_t* md5(const uint8_t* data, int32_t nbytes);
// Digest of the data continued from the stored state of the build settings.
const uint8_t* checksum_md5(const uint8_t* data, int32_t nbytes);
// 32 lowercase hexadecimal characters and a terminating zero.
const char* md5_ascii(const uint8_t* digest);
// Prints, on the standard output, the state that the seed text leaves, in
// the form of the stored state's constants.
void dump_md5_state(const char* seed);
