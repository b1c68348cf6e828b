#pragma once

// The one way the program gives up: writes "korvex: " and the message on the
// standard error stream and ends the process with status 1. For platform
// calls that must not fail and for faults the user must see; programming
// errors are assertions.
//
// It runs once: the first caller flushes standard output, writes its line
// and ends the process without running exit handlers or static destructors
// (other threads may still be using them); a caller on another thread at the
// same time waits and never returns. A thread that enters a second time, its
// own line or report having failed into fatal again, ends the process at once
// with status 1 and writes nothing more. Nothing on the way allocates, so it
// also serves a failed allocation.
[[noreturn]] void fatal(const char* message);

// The fatal path for a library that reports its own failures: the first
// caller runs `report(context)` in place of the "korvex: " line and ends the
// process with status 1, under the same once-only rule as fatal.
[[noreturn]] void fatalWithReport(void (*report)(void* context), void* context);

// fatal with "out of memory (N bytes)" for a request of `bytes` that could not
// be met; the text is built without allocating.
[[noreturn]] void fatalOutOfMemory(unsigned long long bytes);

// Makes every failed `new`, plain or inside a container or string, end through
// fatal with "out of memory" instead of throwing. Installed once at the start
// of main, and of every test program.
void installNewHandler();
