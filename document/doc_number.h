// Number forms of the result document: how numbers are written in its XML
// and checksum texts, and how attribute and element texts are read back.
#pragma once

#include <cstdint>
#include <ostream>

// Writes the value in fixed notation with one decimal. The stream stays in
// that notation afterwards; integers are unaffected by it.
void doc_write_double(std::ostream& out, double value);

// The readers skip leading white space, take an optional sign and stop at
// the first character that does not fit; no digits at all give 0. 32-bit
// integers are read by read_int32 (core/string_utils), the same way.
// Negative text reads as its signed 64-bit value (clamped) stored bit for
// bit; other text reads as an unsigned 64-bit value (clamped), so that every
// value the writer produces reads back unchanged.
uint64_t doc_read_uint64(const char* text);
double doc_read_double(const char* text);
