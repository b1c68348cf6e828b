// The texts the korvex program prints of its own accord, for the tests that
// run it: the banner that starts every run that is not quiet, and the usage
// text of -h and of a refused command line.
#pragma once

#include <string>

// "Korvex", the version and the web page of this build, then an empty line.
std::string korvex_banner();

// The usage text, which names the result-browser host twice, and the empty
// line after it.
std::string korvex_usage(const std::string& host);
