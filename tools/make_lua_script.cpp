// Packs the Lua benchmark script as a bzip2 stream of block size 9.
// Usage: korvex_make_lua_script benchmark/data/benchmark.lua benchmark/data/benchmark.lua.bz2
#include <cstdio>
#include <vector>

#include "tools/bzip2_output.h"

namespace {

// Appends the whole file at path to script in 4096-byte chunks. Returns false if the file cannot
// be opened or a read error occurs; after a read error, script keeps whatever was read.
bool readScript(const char* path, std::vector<char>& script) {
    FILE* in = std::fopen(path, "rb");
    if (!in) return false;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0)
        script.insert(script.end(), chunk, chunk + n);
    // A zero from fread means either end of file or an error, so ferror decides which one ended
    // the loop.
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
    size_t lines = 0;
    for (char c : script) {
        // Counting line feeds gives the line count because the script must end with one; for
        // example, "a\nb\n" counts 2.
        lines += c == '\n';
        if (c == '\r' || c == '\0') {
            std::fprintf(stderr, "%s must have LF line ends and no NUL\n", argv[1]);
            return 1;
        }
    }
    // back() is valid here because the empty case was rejected above.
    if (script.back() != '\n') {
        std::fprintf(stderr, "%s must end with a line feed\n", argv[1]);
        return 1;
    }

    std::vector<char> packed = packBzip2(script.data(), script.size(), 9);
    // An empty result from packBzip2 counts as failure, and main itself prints nothing on this
    // exit.
    if (packed.empty() || !writeWholeFile(argv[2], packed.data(), packed.size())) return 1;
    std::printf("%zu bytes of script in %zu lines; bzip2 block size 9: %zu bytes\n", script.size(),
                lines, packed.size());
    return 0;
}
