#pragma once

#include <cstddef>
#include <vector>

// The output side of the generators that store their input as bzip2: one
// stream packed in memory, and whole files written or a message printed.

// `length` bytes of `data` as one bzip2 stream of the given block size with the
// library's default work factor, as the workloads' calls make it; empty, with
// a message on standard error, when the library fails.
std::vector<char> packBzip2(const char* data, size_t length, int blockSize);

// Writes `length` bytes of `data` as the whole file `path`; false, with a
// message on standard error, when the file cannot be written.
bool writeWholeFile(const char* path, const char* data, size_t length);
