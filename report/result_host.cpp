/*
 * Returns the build-time setting as a new string on each call.
 */
#include "report/result_host.h"

#include "korvex/build_settings.h"

std::string result_host() { return KORVEX_RESULT_HOST; }
