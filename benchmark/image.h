#pragma once

#include <cstdint>
#include <string>

// A picture of RGB pixels (three bytes per pixel, red, green, blue; rows from
// top to bottom, each straight after the previous one) or a compressed JPEG
// stream, together with the buffer, which the record owns.
//
// Copies share the buffer: where two records point to one buffer, all but the
// owner set `data` to null before they are destroyed.
struct Image {
    Image() : width(0), height(0), size(0), data(nullptr) {}
    ~Image() { delete[] data; }
    Image(const Image&) = default;
    Image& operator=(const Image&) = default;

    uint32_t width;
    uint32_t height;
    // Length of a compressed stream, or the capacity of the buffer an encoder
    // writes into; not kept up for decoded pixels.
    uint32_t size;
    uint8_t* data;
};

// Writes the pixels as an ASCII PPM file (P3, maximum 255, one pixel a line).
// A file that cannot be opened is not written, without a report.
void writeImage(const Image* image, const std::string& path);
