/*
 * Answers the SI_PLATFORM query with the DMI product name, trimmed of trailing blanks, or else the
 * uname machine field. The text is copied into the caller's buffer with truncation, and the full
 * needed size is returned.
 */
#include "system/platform_info.h"

#include <sys/utsname.h>

#include <cstring>
#include <string>

#include "system/platform_files.h"

namespace platform {

namespace {

bool platform_name(std::string* name) {
    std::string product;
    read_platform_file("/sys/devices/virtual/dmi/id/product_name", &product);
    size_t end = product.find_last_not_of(" \t\r\n");
    // An unreadable file leaves product empty; trailing blanks and newlines are stripped, so a
    // blank file also falls through to uname.
    product.erase(end == std::string::npos ? 0 : end + 1);
    if (!product.empty()) {
        *name = product;
        return true;
    }
    struct utsname names;
    if (::uname(&names) != 0) return false;
    *name = names.machine;
    return true;
}

}  // namespace

long sysinfo(int command, char* buffer, long count) {
    std::string text;
    if (command != SI_PLATFORM || !platform_name(&text)) return -1;
    if (buffer != nullptr && count > 0) {
        size_t copied =
            text.size() < static_cast<size_t>(count) ? text.size() : static_cast<size_t>(count) - 1;
        std::memcpy(buffer, text.data(), copied);
        buffer[copied] = '\0';
    }
    return static_cast<long>(text.size()) + 1;
}

}  // namespace platform
