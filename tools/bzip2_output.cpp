#include "tools/bzip2_output.h"

#include <bzlib.h>

#include <cstdio>

std::vector<char> packBzip2(const char* data, size_t length, int blockSize) {
    // bzip2 never grows its input by more than 1% and 600 bytes.
    std::vector<char> packed(length + length / 100 + 600);
    unsigned int packedLength = static_cast<unsigned int>(packed.size());
    // The library takes the source through a pointer to non-const, but only reads it.
    int rc = BZ2_bzBuffToBuffCompress(packed.data(), &packedLength, const_cast<char*>(data),
                                      static_cast<unsigned int>(length), blockSize, 0, 0);
    if (rc != BZ_OK) {
        std::fprintf(stderr, "bzip2 compression failed (%d)\n", rc);
        return std::vector<char>();
    }
    packed.resize(packedLength);
    return packed;
}

bool writeWholeFile(const char* path, const char* data, size_t length) {
    FILE* out = std::fopen(path, "wb");
    bool ok = out && std::fwrite(data, 1, length, out) == length;
    if (out && std::fclose(out) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path);
    return ok;
}
