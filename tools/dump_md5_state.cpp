// Prints the MD5 state that a seed text leaves (build target korvex_dump_md5_state).
// Usage: korvex_dump_md5_state "seed text"
#include <cstdio>

#include "document/md5.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED\n", argv[0]);
        return 2;
    }
    dump_md5_state(argv[1]);
    std::printf("\n");
    return 0;
}
