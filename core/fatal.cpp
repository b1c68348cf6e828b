#include "core/fatal.h"

#include <cstdio>
#include <cstdlib>

void fatal(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "korvex: %s\n", message.c_str());
    std::exit(1);
}
