/*
 * Checks sysinfo's SI_PLATFORM answer against a product_name file below a FixtureRoot, falling
 * back to the uname machine class.
 */
#include "system/platform_info.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <string>

#include "tests/support/fixture_root.h"

namespace {

std::string machine_class() {
    struct utsname names;
    // Empty when uname fails.
    return ::uname(&names) == 0 ? names.machine : "";
}

}  // namespace

TEST(Sysinfo, PlatformIsTheProductNameElseTheHardwareClass) {
    const char kProductName[] = "/sys/devices/virtual/dmi/id/product_name";
    const struct {
        bool present;
        const char* contents;
        std::string expected;
    } cases[] = {
        {true, "Fixture Server X9\n", "Fixture Server X9"},
        {true, "Fixture Server X9", "Fixture Server X9"},
        {true, "", machine_class()},
        {true, "\n", machine_class()},
        {false, "", machine_class()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents);
        // A fresh root for each case, so no file carries over; the buffer starts as "stale" to
        // show it is overwritten.
        FixtureRoot root;
        if (c.present) root.write(kProductName, c.contents);
        char buffer[256] = "stale";
        long size = platform::sysinfo(platform::SI_PLATFORM, buffer, sizeof(buffer));
        EXPECT_EQ(std::string(buffer), c.expected);
        // The return counts the terminating NUL: "Fixture Server X9" gives 18.
        EXPECT_EQ(size, static_cast<long>(c.expected.size()) + 1);
    }
}

TEST(Sysinfo, LongNameIsCutToTheBuffer) {
    FixtureRoot root;
    root.write("/sys/devices/virtual/dmi/id/product_name", std::string(300, 'x') + "\n");
    char buffer[256];
    // The return is the full length plus one, 301, while the buffer holds 255 characters and its
    // terminator.
    EXPECT_EQ(platform::sysinfo(platform::SI_PLATFORM, buffer, sizeof(buffer)), 301);
    EXPECT_EQ(std::string(buffer), std::string(255, 'x'));
}

TEST(Sysinfo, UnknownCommandFails) {
    char buffer[16] = "kept";
    // The buffer is left as it was.
    EXPECT_EQ(platform::sysinfo(0, buffer, sizeof(buffer)), -1);
    EXPECT_EQ(std::string(buffer), "kept");
}
