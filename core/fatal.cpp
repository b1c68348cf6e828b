#include "core/fatal.h"

#include <errno.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<bool> entered(false);

// Set on a thread once it is on the fatal path: a second entry there means
// its own line or report failed (ran out of memory, faulted into fatal).
thread_local bool enteredHere = false;

// Writes the pieces as one line, going on after a short write.
void writeLine(const char* message) {
    char prefix[] = "korvex: ";
    char end[] = "\n";
    iovec pieces[3] = {
        {prefix, sizeof prefix - 1}, {const_cast<char*>(message), std::strlen(message)}, {end, 1}};
    iovec* next = pieces;
    int left = 3;
    while (left > 0) {
        ssize_t written = writev(STDERR_FILENO, next, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        size_t count = static_cast<size_t>(written);
        while (left > 0 && count >= next->iov_len) {
            count -= next->iov_len;
            ++next;
            --left;
        }
        if (left > 0) {
            next->iov_base = static_cast<char*>(next->iov_base) + count;
            next->iov_len -= count;
        }
    }
}

[[noreturn]] void outOfMemory() { fatal("out of memory"); }

void reportLine(void* message) { writeLine(static_cast<const char*>(message)); }

}  // namespace

void fatalWithReport(void (*report)(void* context), void* context) {
    // Waiting would wait on this thread itself.
    if (enteredHere) std::_Exit(1);
    enteredHere = true;
    if (entered.exchange(true)) {
        // Another thread is ending the process.
        for (;;) pause();
    }
    std::fflush(stdout);
    report(context);
    std::_Exit(1);
}

void fatal(const char* message) { fatalWithReport(reportLine, const_cast<char*>(message)); }

void fatalOutOfMemory(unsigned long long bytes) {
    char message[64];
    std::snprintf(message, sizeof message, "out of memory (%llu bytes)", bytes);
    fatal(message);
}

void installNewHandler() { std::set_new_handler(outOfMemory); }
