/*
 * Text helpers for trimming, replacement, hexadecimal formatting and saturating integer reads;
 * each returns a new value and leaves its input as it was.
 */
#include "core/string_utils.h"

#include <cstdlib>

namespace {

const char* const kBlank = " \t\n";

}  // namespace

std::string trim(const std::string& text) {
    std::string::size_type first = text.find_first_not_of(kBlank);
    std::string::size_type last = text.find_last_not_of(kBlank);
    // Both positions are npos only for an empty or all-blank text; example: " ab " gives first 1
    // and last 2, so substr(1, 2) returns "ab".
    if (first == std::string::npos) return text;
    return text.substr(first, last - first + 1);
}

std::string replace(const std::string& text, const std::string& from, const std::string& to) {
    std::string result = text;
    if (from.empty()) return result;
    if (to.find(from) != std::string::npos) {
        // Searching from the start again would never end: replace each
        // occurrence of the original text once instead.
        std::string::size_type pos = 0;
        while ((pos = result.find(from, pos)) != std::string::npos) {
            result.replace(pos, from.size(), to);
            // Moving past the inserted `to` keeps the `from` inside it from matching again:
            // replacing "a" by "aa" in "aa" gives "aaaa".
            pos += to.size();
        }
        return result;
    }
    // Here `to` holds no `from`, but a replacement can form a new occurrence that is replaced too:
    // "aab" with "ab" to "b" becomes "ab", then "b".
    std::string::size_type pos;
    while ((pos = result.find(from)) != std::string::npos) result.replace(pos, from.size(), to);
    return result;
}

std::string hex_string(const unsigned char* bytes, int count) {
    static const char kDigits[] = "0123456789abcdef";
    std::string result;
    for (int i = 0; i < count; ++i) {
        if (i > 0) result += ':';
        result += kDigits[bytes[i] >> 4];
        result += kDigits[bytes[i] & 0x0f];
    }
    return result;
}

std::string hex_string(const std::string& bytes) {
    return hex_string(reinterpret_cast<const unsigned char*>(bytes.data()),
                      static_cast<int>(bytes.size()));
}

int32_t read_int32(const char* text) {
    // long long has 64 bits in both builds; strtoll saturates beyond them.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value < INT32_MIN) return INT32_MIN;
    if (value > INT32_MAX) return INT32_MAX;
    return int32_t(value);
}
