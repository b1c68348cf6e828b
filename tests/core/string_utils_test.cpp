#include "core/string_utils.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct TextCase {
    std::string text;
    std::string expected;
};

TEST(Trim, Cases) {
    const TextCase cases[] = {
        {" \tabc\n", "abc"}, {"abc\r\n", "abc\r"}, {"   ", "   "}, {"\n\t ", "\n\t "}, {"", ""},
        {"a b", "a b"},      {"\vx\f", "\vx\f"},   {" x", "x"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(c.expected, trim(c.text)) << '"' << c.text << '"';
}

struct ReplaceCase {
    std::string text, from, to, expected;
};

TEST(Replace, Cases) {
    const ReplaceCase cases[] = {
        {"a+b+c", "+", "-", "a-b-c"},
        {"a+b+c", "*", "-", "a+b+c"},
        {"aab", "ab", "b", "b"},  // an occurrence formed by a replacement goes too
        {"aab", "ab", "a", "aa"},
        {"", "x", "y", ""},
        {"xxx", "x", "", ""},
        // Cases that would never end when searched from the start again.
        {"abc", "", "z", "abc"},
        {"a.b.", ".", "..", "a..b.."},
        {"aa", "a", "ba", "baba"},
    };
    for (const ReplaceCase& c : cases)
        EXPECT_EQ(c.expected, replace(c.text, c.from, c.to))
            << c.text << " / " << c.from << " / " << c.to;
}

TEST(HexString, Cases) {
    const unsigned char bytes[] = {0, 10, 255};
    const unsigned char seven[] = {7};
    EXPECT_EQ("00:0a:ff", hex_string(bytes, 3));
    EXPECT_EQ("07", hex_string(seven, 1));
    EXPECT_EQ("", hex_string(bytes, 0));
    EXPECT_EQ("", hex_string(bytes, -1));
    EXPECT_EQ("00:0a:ff", hex_string(std::string("\x00\x0a\xff", 3)));
    EXPECT_EQ("41:80", hex_string(std::string("A\x80")));
    EXPECT_EQ("", hex_string(std::string()));
}

// atoi within the 32-bit range; beyond it the nearest end, in both builds
// (atoi itself wraps in the 64-bit build and saturates in the 32-bit one).
TEST(ReadInt32, ReadsAsAtoiAndSaturates) {
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"201", 201},
        {"  201x", 201},
        {"\t\n\v\f\r+7", 7},
        {"-7", -7},
        {"007", 7},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"+-1", 0},
        {"0x10", 0},
        {" - 1", 0},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", INT32_MAX},
        {"-2147483649", INT32_MIN},
        {"4294967602", INT32_MAX},  // 2^32 + 306: atoi of the 64-bit build gives 306
        {"-4294967602", INT32_MIN},
        {"99999999999999999999999", INT32_MAX},
        {"-99999999999999999999999", INT32_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, read_int32(c.text)) << '"' << c.text << '"';
}

}  // namespace
