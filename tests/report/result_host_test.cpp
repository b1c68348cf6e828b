#include "report/result_host.h"

#include <gtest/gtest.h>

#include "korvex/build_settings.h"

namespace {

// A program that links the report library alone, as korvex does, submits
// to the host of the build setting.
TEST(ResultHost, IsTheBuildSetting) { EXPECT_EQ(result_host(), KORVEX_RESULT_HOST); }

}  // namespace
