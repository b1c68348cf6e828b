/*
 * Checks the MD5 functions against known digests: the one-shot md5, the md5_init, md5_append and
 * md5_finish sequence, and md5_ascii, which turns a 16-byte digest into text. checksum_md5 is
 * checked to continue a digest from a state stored in the build settings, as if kSeed came before
 * its input. dump_md5_state is checked to print such a state in the form of those stored
 * constants. The helpers below wrap std::string input into the byte pointer and int32_t length
 * that these functions take.
 */
#include "document/md5.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "korvex/build_settings.h"

namespace {

// The seed text that the stored checksum state of the build settings was
// made from.
const std::string kSeed =
    "Seven amber herons wade the slow river at dusk, counting stones for the miller.";

const uint8_t* bytes(const std::string& text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

std::string md5_hex(const std::string& text) {
    // The pointer that md5 answers is read by md5_ascii before any other digest call.
    return md5_ascii(md5(bytes(text), int32_t(text.size())));
}

std::string checksum_hex(const std::string& text) {
    return md5_ascii(checksum_md5(bytes(text), int32_t(text.size())));
}

std::string finish_hex(md5_state* state) {
    uint8_t digest[16];
    md5_finish(state, digest);
    return md5_ascii(digest);
}

// Bytes 0, 1, 2, ... 250, 0, 1, ... so that no block repeats another.
std::string pattern(size_t length) {
    std::string text(length, '\0');
    for (size_t i = 0; i < length; ++i) text[i] = char(i % 251);
    return text;
}

struct Vector {
    const char* text;
    const char* digest;
};

TEST(Md5, ReproducesTheRfc1321TestSuite) {
    const Vector vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
         "0",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Vector& v : vectors) EXPECT_EQ(md5_hex(v.text), v.digest) << '"' << v.text << '"';
}

TEST(Md5, AppendingInPiecesGivesTheDigestOfTheWhole) {
    const std::string text = pattern(1000);
    const std::string whole = md5_hex(text);
    // The cycles are one byte at a time, one short of a 64-byte block, exactly a block, one past
    // it, and a mix; with {63, 1, 64, 65, 2} the second piece completes the first block.
    const std::vector<std::vector<int>> piece_sizes = {{1}, {63}, {64}, {65}, {63, 1, 64, 65, 2}};
    for (const std::vector<int>& sizes : piece_sizes) {
        md5_state state;
        md5_init(&state);
        for (size_t at = 0, i = 0; at < text.size(); ++i) {
            // The last piece is clipped to what remains: 1000 bytes leave 40 after 15 whole
            // blocks.
            const size_t size = std::min(size_t(sizes[i % sizes.size()]), text.size() - at);
            md5_append(&state, bytes(text) + at, int32_t(size));
            at += size;
        }
        EXPECT_EQ(finish_hex(&state), whole) << "first piece size " << sizes[0];
    }
}

TEST(Md5, PadsFiftyFiveBytesIntoOneBlockAndFiftySixIntoTwo) {
    struct Case {
        size_t length;
        uint32_t bits_after_finish;  // text, padding and the 8 count bytes
        const char* digest;
    };
    // Padding adds one 0x80 byte and the 8 count bytes follow it: 55 + 1 + 8 = 64 fills one block,
    // while 56 + 1 + 8 = 65 needs a second. The bit count read after finishing shows the padding
    // going through the same counting as the text.
    const Case cases[] = {
        {55, 64 * 8, "ef1772b6dff9a122358552954ad0df65"},
        {56, 128 * 8, "3b0c8ac703f828b04c6c197006d17218"},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'a');
        md5_state state;
        md5_init(&state);
        md5_append(&state, bytes(text), int32_t(text.size()));
        EXPECT_EQ(finish_hex(&state), c.digest) << c.length;
        EXPECT_EQ(state.count[0], c.bits_after_finish) << c.length;
    }
}

TEST(Md5, DataAtAnOddAddressGivesTheSameDigest) {
    const std::string text = pattern(200);
    std::vector<uint8_t> storage(text.size() + 1);
    std::memcpy(storage.data() + 1, text.data(), text.size());
    const std::string aligned = md5_hex(text);
    // One byte into the vector the data sits at an odd address, so the 32-bit words cannot be read
    // aligned there.
    EXPECT_EQ(md5_ascii(md5(storage.data() + 1, int32_t(text.size()))), aligned);
}

TEST(Md5, CountOfZeroOrLessAppendsNothing) {
    md5_state state;
    md5_init(&state);
    const uint8_t data[1] = {'x'};
    md5_append(&state, data, 0);
    md5_append(&state, data, -5);
    EXPECT_EQ(state.count[0], 0u);
    // The digest of the empty text, as in the first vector, so neither call changed the state.
    EXPECT_EQ(finish_hex(&state), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Md5, ResultsLiveInOneStaticBufferPerOperation) {
    const uint8_t* first = checksum_md5(bytes("a"), 1);
    const std::string first_hex = md5_ascii(first);
    const uint8_t* second = checksum_md5(bytes("b"), 1);
    // Both calls answer the same pointer, so the first digest has to be converted or copied before
    // the second call overwrites it.
    EXPECT_EQ(first, second);
    EXPECT_NE(md5_ascii(second), first_hex);
}

TEST(ChecksumMd5, StoredStateIsTheStateTheSeedLeaves) {
    md5_state state;
    md5_init(&state);
    md5_append(&state, bytes(kSeed), int32_t(kSeed.size()));

    // The build settings hold the state as brace-free lists: two count words, four abcd words and
    // the buffered bytes.
    const uint32_t count[] = {KORVEX_CHECKSUM_COUNT};
    const uint32_t abcd[] = {KORVEX_CHECKSUM_ABCD};
    const uint8_t buf[] = {KORVEX_CHECKSUM_BUF};
    EXPECT_EQ(count[0], state.count[0]);
    EXPECT_EQ(count[1], state.count[1]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(abcd[i], state.abcd[i]) << i;
    // Only the seed's tail past its last whole block is still buffered, so the stored bytes must
    // number kSeed.size() % 64; the ASSERT stops the test before memcmp could read past them.
    ASSERT_EQ(sizeof buf, kSeed.size() % 64);
    EXPECT_EQ(0, std::memcmp(buf, state.buf, sizeof buf));
}

TEST(ChecksumMd5, ContinuesTheDigestAfterTheSeed) {
    // The lengths run from empty to 300 bytes, several blocks past the seed.
    for (const std::string& text : {std::string(), std::string("1234"), pattern(49), pattern(300)})
        EXPECT_EQ(checksum_hex(text), md5_hex(kSeed + text)) << text.size();
    // Checked once against an independent MD5 of the seed followed by 100 'x'.
    EXPECT_EQ(checksum_hex(std::string(100, 'x')), "e880c9e0208f76c5a0d5a632da3dbae4");
}

TEST(DumpMd5State, PrintsTheStateInTheFormOfTheStoredConstants) {
    testing::internal::CaptureStdout();
    dump_md5_state("abc");
    const std::string output = testing::internal::GetCapturedStdout();
    // For "abc" the count is 3 bytes times 8 = 0x18 bits, and abcd still holds its starting words
    // because no full block has been processed. The buffer lists 0x61, 0x62, 0x63 and then zeros,
    // three entries to a line, with no newline after the 64th.
    const std::string expected =
        "***\n"
        "/* Set state up with seed abc */\n"
        "state.count[0] = 0x00000018\n"
        "state.count[1] = 0x00000000\n"
        "\n"
        "state.abcd[0] = 0x67452301\n"
        "state.abcd[1] = 0xefcdab89\n"
        "state.abcd[2] = 0x98badcfe\n"
        "state.abcd[3] = 0x10325476\n"
        "state.buf[0] = 0x61; state.buf[1] = 0x62; state.buf[2] = 0x63; \n"
        "state.buf[3] = 0x00; state.buf[4] = 0x00; state.buf[5] = 0x00; \n"
        "state.buf[6] = 0x00; state.buf[7] = 0x00; state.buf[8] = 0x00; \n"
        "state.buf[9] = 0x00; state.buf[10] = 0x00; state.buf[11] = 0x00; \n"
        "state.buf[12] = 0x00; state.buf[13] = 0x00; state.buf[14] = 0x00; \n"
        "state.buf[15] = 0x00; state.buf[16] = 0x00; state.buf[17] = 0x00; \n"
        "state.buf[18] = 0x00; state.buf[19] = 0x00; state.buf[20] = 0x00; \n"
        "state.buf[21] = 0x00; state.buf[22] = 0x00; state.buf[23] = 0x00; \n"
        "state.buf[24] = 0x00; state.buf[25] = 0x00; state.buf[26] = 0x00; \n"
        "state.buf[27] = 0x00; state.buf[28] = 0x00; state.buf[29] = 0x00; \n"
        "state.buf[30] = 0x00; state.buf[31] = 0x00; state.buf[32] = 0x00; \n"
        "state.buf[33] = 0x00; state.buf[34] = 0x00; state.buf[35] = 0x00; \n"
        "state.buf[36] = 0x00; state.buf[37] = 0x00; state.buf[38] = 0x00; \n"
        "state.buf[39] = 0x00; state.buf[40] = 0x00; state.buf[41] = 0x00; \n"
        "state.buf[42] = 0x00; state.buf[43] = 0x00; state.buf[44] = 0x00; \n"
        "state.buf[45] = 0x00; state.buf[46] = 0x00; state.buf[47] = 0x00; \n"
        "state.buf[48] = 0x00; state.buf[49] = 0x00; state.buf[50] = 0x00; \n"
        "state.buf[51] = 0x00; state.buf[52] = 0x00; state.buf[53] = 0x00; \n"
        "state.buf[54] = 0x00; state.buf[55] = 0x00; state.buf[56] = 0x00; \n"
        "state.buf[57] = 0x00; state.buf[58] = 0x00; state.buf[59] = 0x00; \n"
        "state.buf[60] = 0x00; state.buf[61] = 0x00; state.buf[62] = 0x00; \n"
        "state.buf[63] = 0x00; ";
    EXPECT_EQ(output, expected);
}

}  // namespace
