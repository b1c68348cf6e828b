#pragma once

// System information texts, queried by command. Our own names, kept out of
// the global scope where Linux declares `int sysinfo(struct sysinfo*)`.
namespace platform {

enum SysinfoCommand : int {
    SI_PLATFORM = 1,  // the machine's platform name
};

// Writes the text for `command` into `buffer` (at most `count` bytes, ended
// by a zero byte, truncated if need be) and returns the size the whole text
// needs including its zero byte; -1 for an unknown command or a failure.
//
// SI_PLATFORM is the firmware's product name
// (/sys/devices/virtual/dmi/id/product_name below the root directory) when
// it is present and not empty, else the hardware class from uname.
long sysinfo(int command, char* buffer, long count);

}  // namespace platform
