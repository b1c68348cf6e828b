#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "system/platform_files.h"

// A temporary directory that the platform layer reads as the machine's root
// while the object lives.
class FixtureRoot {
  public:
    FixtureRoot() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "korvex-root-XXXXXX").string();
        path_ = mkdtemp(&pattern[0]) != nullptr ? pattern : std::string();
        platform::set_root_directory(path_);
    }

    ~FixtureRoot() {
        platform::set_root_directory("/");
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    FixtureRoot(const FixtureRoot&) = delete;
    FixtureRoot& operator=(const FixtureRoot&) = delete;

    // Writes `text` to `file` (absolute, e.g. "/proc/cpuinfo") below the root.
    void write(const std::string& file, const std::string& text) const {
        std::filesystem::path full = path_ + file;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
    }

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};
