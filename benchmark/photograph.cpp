/*
 * Copies the embedded JPEG stream into a fresh buffer held by a local Image and decodes it into
 * `output`.
 */
#include "benchmark/photograph.h"

#include <cstring>

#include "benchmark/embedded_inputs.h"
#include "benchmark/jpeg_coding.h"

void decodePhotograph(Image* output) {
    Image stream;
    stream.data = new uint8_t[g_jpegDataLength];
    std::memcpy(stream.data, g_jpegData, g_jpegDataLength);
    stream.size = g_jpegDataLength;
    jpegDecompress(&stream, output);
}
