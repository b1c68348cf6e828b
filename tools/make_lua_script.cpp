// Packs the Lua benchmark script as a bzip2 stream of block size 9.
// Usage: korvex_make_lua_script benchmark/data/benchmark.lua benchmark/data/benchmark.lua.bz2
#include <bzlib.h>

#include <cstdio>
#include <vector>

namespace {

bool readScript(const char* path, std::vector<char>& script) {
    FILE* in = std::fopen(path, "rb");
    if (!in) return false;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0)
        script.insert(script.end(), chunk, chunk + n);
    bool ok = !std::ferror(in);
    std::fclose(in);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SCRIPT.lua OUT.bz2\n", argv[0]);
        return 2;
    }
    std::vector<char> script;
    if (!readScript(argv[1], script)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    // The workload unpacks the script with its terminating NUL into 32,768 bytes.
    if (script.empty() || script.size() >= 32768) {
        std::fprintf(stderr, "%s has %zu bytes; it must have 1 to 32,767\n", argv[1],
                     script.size());
        return 1;
    }
    for (char c : script) {
        if (c == '\r' || c == '\0') {
            std::fprintf(stderr, "%s must have LF line ends and no NUL\n", argv[1]);
            return 1;
        }
    }
    if (script.back() != '\n') {
        std::fprintf(stderr, "%s must end with a line feed\n", argv[1]);
        return 1;
    }

    std::vector<char> packed(script.size() + script.size() / 100 + 600);
    unsigned int packedLength = static_cast<unsigned int>(packed.size());
    int rc = BZ2_bzBuffToBuffCompress(packed.data(), &packedLength, script.data(),
                                      static_cast<unsigned int>(script.size()), 9, 0, 0);
    if (rc != BZ_OK) {
        std::fprintf(stderr, "compression failed (%d)\n", rc);
        return 1;
    }
    FILE* out = std::fopen(argv[2], "wb");
    if (!out || std::fwrite(packed.data(), 1, packedLength, out) != packedLength ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%zu bytes of script; bzip2 block size 9: %u bytes\n", script.size(), packedLength);
    return 0;
}
