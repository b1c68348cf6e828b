// Linked as an object file, it comes before the report library on the link
// line, so the library's own result_host() is never pulled in.
#include "tests/support/test_result_host.h"

#include "report/result_host.h"

namespace {

std::string& current_host() {
    static std::string host = default_test_result_host();
    return host;
}

}  // namespace

std::string default_test_result_host() {
    return "127.0.0.1:" + std::to_string(KORVEX_TEST_RESULT_PORT);
}

void set_test_result_host(const std::string& host) { current_host() = host; }

std::string result_host() { return current_host(); }
