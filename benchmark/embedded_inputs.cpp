// The inputs themselves are generated at build time from benchmark/data
// (cmake/KorvexEmbed.cmake); this unit only checks that their declarations
// compile on their own.
#include "benchmark/embedded_inputs.h"
