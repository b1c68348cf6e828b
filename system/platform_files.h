#pragma once

#include <string>

// Where the platform layer reads the machine's files from. The default root
// is "/"; tests point it at a directory that holds a fixture machine.
namespace platform {

void set_root_directory(const std::string& root);
const std::string& root_directory();

// Reads the file at `path` (absolute, e.g. "/proc/cpuinfo") below the root.
// Returns false, leaving `text` empty, when the file cannot be read.
bool read_platform_file(const std::string& path, std::string* text);

}  // namespace platform
