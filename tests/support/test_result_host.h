// The result-browser host of the programs that link the object library
// korvex_test_result_host in place of the shipped host: the test programs of
// the submission and a korvex built for end-to-end tests. Its
// result_host() gives "127.0.0.1:" and KORVEX_TEST_RESULT_PORT until a test
// points it elsewhere, so no test posts to the shipped host.
#pragma once

#include <string>

// "127.0.0.1:" and the port of the build setting KORVEX_TEST_RESULT_PORT.
std::string default_test_result_host();

// What result_host() gives from now on, e.g. a ResultBrowserDouble's host().
void set_test_result_host(const std::string& host);

// Points result_host() at `host` while it lives, then back at the default.
class ScopedTestResultHost {
  public:
    explicit ScopedTestResultHost(const std::string& host) { set_test_result_host(host); }
    ~ScopedTestResultHost() { set_test_result_host(default_test_result_host()); }

    ScopedTestResultHost(const ScopedTestResultHost&) = delete;
    ScopedTestResultHost& operator=(const ScopedTestResultHost&) = delete;
};
