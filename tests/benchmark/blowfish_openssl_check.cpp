// Checks the stored Blowfish schedule and our cipher against OpenSSL's
// Blowfish under the same key.
#include <gtest/gtest.h>
#include <openssl/blowfish.h>

#include <cstdint>
#include <cstring>

#include "benchmark/blowfish.h"

// OpenSSL 3 marks its Blowfish calls deprecated; they are the reference here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

// The key that tools/make_blowfish_schedule.cpp expands.
const char kKey[] = "korvex integer section: cipher workload key";

// SetUp expands kKey into key before each test. strlen leaves out the closing NUL, so only the
// visible characters form the key.
class OpenSslBlowfish : public ::testing::Test {
  protected:
    void SetUp() override {
        BF_set_key(&key, static_cast<int>(std::strlen(kKey)),
                   reinterpret_cast<const unsigned char*>(kKey));
    }
    BF_KEY key;
};

TEST_F(OpenSslBlowfish, ExpandsTheKeyToTheStoredSchedule) {
    // The 18 P entries must equal the stored ones in order.
    for (int i = 0; i < 18; ++i) EXPECT_EQ(key.P[i], blowfish_schedule.p[i]) << "P" << i;
    // OpenSSL keeps the four S-boxes as one flat array of 1024; entry i is box i / 256 at index i
    // % 256, so i = 300 is s[1][44]. ASSERT stops at the first difference rather than reporting up
    // to 1024.
    for (int i = 0; i < 4 * 256; ++i) {
        ASSERT_EQ(key.S[i], blowfish_schedule.s[i / 256][i % 256])
            << "S" << i / 256 << "[" << i % 256 << "]";
    }
}

TEST_F(OpenSslBlowfish, CiphersEveryBlockAsWeDo) {
    BF_LONG zero[2] = {0, 0};
    // Enciphering the all-zero block in place must give blowfish_expected_block.
    BF_encrypt(zero, &key);
    EXPECT_EQ(zero[0], blowfish_expected_block[0]);
    EXPECT_EQ(zero[1], blowfish_expected_block[1]);

    uint64_t state = 1;
    for (int i = 0; i < 2000; ++i) {
        // A 64-bit linear congruential step seeded with 1, so every run checks the same 2000
        // blocks; the high half becomes the left word and the low half the right word.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        BF_LONG theirs[2] = {static_cast<BF_LONG>(state >> 32), static_cast<BF_LONG>(state)};
        uint32_t left = theirs[0];
        uint32_t right = theirs[1];
        BF_encrypt(theirs, &key);
        blowfish_encipher(&left, &right);
        ASSERT_EQ(theirs[0], left) << i;
        ASSERT_EQ(theirs[1], right) << i;
        // Each side then deciphers its own ciphertext, and the two results must agree again.
        BF_decrypt(theirs, &key);
        blowfish_decipher(&left, &right);
        ASSERT_EQ(theirs[0], left) << i;
        ASSERT_EQ(theirs[1], right) << i;
    }
}

}  // namespace

#pragma GCC diagnostic pop
