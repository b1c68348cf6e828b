/*
 * Writes doubles with one fixed decimal and reads 64-bit and floating values with the C library's
 * text conversions.
 */
#include "document/doc_number.h"

#include <cctype>
#include <cstdlib>
#include <iomanip>

void doc_write_double(std::ostream& out, double value) {
    out << std::fixed << std::setprecision(1) << value;
}

uint64_t doc_read_uint64(const char* text) {
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    // For example, "-1" gives 0xffffffffffffffff. Both calls get the original text, leading space
    // included.
    if (*p == '-') return uint64_t(std::strtoll(text, nullptr, 10));
    return uint64_t(std::strtoull(text, nullptr, 10));
}

double doc_read_double(const char* text) { return std::strtod(text, nullptr); }
