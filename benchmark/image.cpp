/*
 * Writes an Image as an ASCII PPM; a null buffer still gets the header but no pixel lines.
 */
#include "benchmark/image.h"

#include <cstddef>
#include <fstream>

void writeImage(const Image* image, const std::string& path) {
    std::ofstream file(path.c_str(), std::ios::out | std::ios::trunc);
    if (!file) return;
    file << "P3\n" << image->width << " " << image->height << "\n255\n";
    if (image->data == nullptr) return;
    const size_t pixels = static_cast<size_t>(image->width) * image->height;
    for (size_t p = 0; p < pixels; ++p) {
        const uint8_t* rgb = image->data + 3 * p;
        // The casts print each byte as a number rather than as a character.
        file << unsigned(rgb[0]) << " " << unsigned(rgb[1]) << " " << unsigned(rgb[2]) << "\n";
    }
}
