#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>  // jpeglib.h uses size_t and FILE without declaring them

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "benchmark/image.h"

// libjpeg's data managers for streams held in memory. libjpeg-turbo declares
// a jpeg_mem_src and a jpeg_mem_dest of its own (C linkage, other arguments);
// ours keep their names inside this namespace.
namespace jpegmem {

// Hands the whole stream to libjpeg in one piece; once it is used up, every
// further request gets a "Premature end of JPEG file" warning and an
// end-of-image marker.
struct mem_source_mgr {
    jpeg_source_mgr pub;
    uint32_t size;        // length of the stream
    uint32_t offset;      // bytes handed to libjpeg so far
    const uint8_t* data;  // first byte of the stream; not owned
};

// Writes into a fixed buffer that never grows. Output beyond its end goes to
// `spill`, where it is dropped, and marks the destination as overflowed, so
// that coding always runs to its end and the caller learns that it did not fit.
struct mem_destination_mgr {
    static const size_t kSpill = 256;

    jpeg_destination_mgr pub;
    uint32_t size;     // capacity of the buffer
    uint32_t written;  // bytes in the buffer once coding has ended
    uint8_t* data;     // first byte of the buffer; not owned
    bool spilling;     // the buffer is full and output goes to `spill`
    bool overflow;     // some output did not fit and was dropped
    JOCTET spill[kSpill];
};

// Install the managers on a libjpeg object. The record comes from the
// object's permanent pool on first use and is reused (its fields set anew)
// by later calls on the same object.
void jpeg_mem_src(j_decompress_ptr cinfo, uint32_t size, const uint8_t* data);
void jpeg_mem_dest(j_compress_ptr cinfo, uint32_t size, uint8_t* data);

}  // namespace jpegmem

// Decodes the stream of `size` bytes at input->data into a new RGB pixel
// buffer, which `output` then owns (its old `data` is replaced, not freed);
// sets the output's width and height and leaves its size alone. Greyscale
// streams come out as RGB too. Returns false, leaving `output` as it was,
// when the pixels would not fit a 32-bit byte count. libjpeg's fatal errors
// (a stream that is no JPEG, say) print its message and end the process with
// status 1; warnings are printed only for the first of a call.
bool jpegDecompress(const Image* input, Image* output);

// Encodes the RGB pixels of `input` at quality 100, baseline, with all tables,
// into the `size` bytes at output->data; the output's fields are not changed
// and the length of the stream is not reported. Returns false when the stream
// does not fit in the buffer (what did not fit is dropped).
bool jpegCompress(const Image* input, Image* output);
