#pragma once

#include <string>

// A temporary directory that the platform layer reads as the machine's root
// while the object lives. When the directory cannot be made the test fails,
// and the layer reads a root that does not exist rather than the real machine.
class FixtureRoot {
  public:
    FixtureRoot();
    ~FixtureRoot();

    FixtureRoot(const FixtureRoot&) = delete;
    FixtureRoot& operator=(const FixtureRoot&) = delete;

    // Writes `text` to `file` (absolute, e.g. "/proc/cpuinfo") below the root.
    void write(const std::string& file, const std::string& text) const;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
    bool made_;
};
