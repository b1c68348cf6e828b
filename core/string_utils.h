#pragma once

#include <cstdint>
#include <locale>
#include <sstream>
#include <string>

// The text without leading and trailing spaces, tabs and line feeds. A text
// made only of those characters comes back unchanged.
std::string trim(const std::string& text);

// The text with `from` replaced by `to`, searching again from the start after
// every replacement, so occurrences formed by a replacement go too. An empty
// `from` leaves the text unchanged; a `to` that contains `from` replaces each
// occurrence of the original text once.
std::string replace(const std::string& text, const std::string& from, const std::string& to);

// Bytes as two-digit lowercase hexadecimal pairs joined by ":".
std::string hex_string(const unsigned char* bytes, int count);
std::string hex_string(const std::string& bytes);

// A string stream that writes numbers in the classic "C" locale whatever the
// program's global locale is: a decimal point and no digit grouping, as the
// console report, the result document and its checksum need.
class ClassicStringStream : public std::ostringstream {
  public:
    ClassicStringStream() { imbue(std::locale::classic()); }
};

// A decimal integer read as atoi reads it (leading white space, an optional
// sign, the digits up to the first other character, 0 when there are none),
// with a number beyond the 32-bit range saturated to its nearest end, so that
// both builds read the same value.
int32_t read_int32(const char* text);
