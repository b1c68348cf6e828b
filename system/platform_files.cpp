/*
 * Keeps the root directory below which platform files are read, and reads a whole file from under
 * it in binary mode.
 */
#include "system/platform_files.h"

#include <fstream>
#include <sstream>

namespace platform {

namespace {

std::string& root() {
    static std::string directory = "/";
    return directory;
}

}  // namespace

void set_root_directory(const std::string& root_dir) {
    // An empty root falls back to "/" so the joining below always has a last character to inspect.
    root() = root_dir.empty() ? std::string("/") : root_dir;
}

const std::string& root_directory() { return root(); }

bool read_platform_file(const std::string& path, std::string* text) {
    text->clear();
    std::string full = root();
    // Avoids a doubled slash: root "/fixture/" with "/proc/cpuinfo" gives "/fixture/proc/cpuinfo",
    // and root "/fixture" gives the same.
    if (full.back() == '/' && !path.empty() && path.front() == '/') full.pop_back();
    full += path;
    std::ifstream in(full, std::ios::binary);
    if (!in) return false;
    std::ostringstream contents;
    contents << in.rdbuf();
    // text was cleared at the start, so it stays empty on every false return.
    if (in.bad()) return false;
    *text = contents.str();
    return true;
}

}  // namespace platform
