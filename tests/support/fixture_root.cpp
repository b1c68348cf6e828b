/*
 * Makes a temporary directory and points the platform layer's root at it while the object lives,
 * so reads through that layer find the files written with write(). The destructor resets the root
 * to "/" first, then removes the directory only when it was actually made.
 */
#include "tests/support/fixture_root.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "system/platform_files.h"

namespace {

const char kMissingRoot[] = "/nonexistent/korvex-fixture-root";

}  // namespace

FixtureRoot::FixtureRoot() : made_(false) {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvex-root-XXXXXX").string();
    if (mkdtemp(&pattern[0]) != nullptr) {
        path_ = pattern;
        made_ = true;
    } else {
        ADD_FAILURE() << "cannot make the fixture root " << pattern;
        path_ = kMissingRoot;
    }
    platform::set_root_directory(path_);
}

FixtureRoot::~FixtureRoot() {
    platform::set_root_directory("/");
    if (!made_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void FixtureRoot::write(const std::string& file, const std::string& text) const {
    // This is plain concatenation, not path joining, so an absolute name such as "/proc/cpuinfo"
    // stays inside the root.
    std::filesystem::path full = path_ + file;
    std::error_code error;
    std::filesystem::create_directories(full.parent_path(), error);
    std::ofstream out(full, std::ios::binary);
    out << text;
    if (!out) ADD_FAILURE() << "cannot write the fixture file " << full;
}
