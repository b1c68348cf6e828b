/*
 * Builds the expected banner and usage texts from the build's version and web-page macros by
 * string-literal concatenation, inserting the given host at both places where the usage names
 * where results go.
 */
#include "tests/support/program_texts.h"

#include "korvex/build_settings.h"

std::string korvex_banner() { return "Korvex " KORVEX_VERSION " : " KORVEX_WEB_PAGE "\n\n"; }

std::string korvex_usage(const std::string& host) {
    return "Usage:\n"
           "\n"
           "    korvex [ options ]\n"
           "\n"
           "Options:\n"
           "\n"
           "    -h                    print this message\n"
           "    -n                    don't submit results to " +
           host +
           "\n"
           "    -o < filename >       write results to filename\n"
           "    -q                    quiet mode\n"
           "    -s                    submit results to " +
           host + "\n\n";
}
