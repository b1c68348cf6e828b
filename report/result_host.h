// The host (and port) of the result-browser service: the build setting
// KORVEX_RESULT_HOST. The submission, claim and view addresses and the
// submission's messages all take it from here.
//
// The definition sits alone in its own source file, so that a program can
// link another one in its place: the test programs and the korvex built for
// the end-to-end tests link tests/support's korvex_test_result_host, which
// answers with a loopback port of the tests.
#pragma once

#include <string>

std::string result_host();
