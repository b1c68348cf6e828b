#include "files/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/file_place.h"
#include "files/file_writers.h"
#include "files/signal_guards.h"

namespace {

// Standard output or standard error where it is open for writing on the
// regular file `file` (and is not `fd` itself, which may have taken a closed
// stream's number); else -1.
int standardStreamOf(int fd, const struct stat& file) {
    if (!S_ISREG(file.st_mode)) return -1;
    for (int stream : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat info;
        const int access = fcntl(stream, F_GETFL) & O_ACCMODE;
        if (stream != fd && (access == O_WRONLY || access == O_RDWR) && fstat(stream, &info) == 0 &&
            sameFile(info, file)) {
            return stream;
        }
    }
    return -1;
}

// The file already open as `fd`, its status `file`.
bool writeOpened(int fd, const struct stat& file, const std::string& text) {
    const int stream = standardStreamOf(fd, file);
    if (stream >= 0) return writeAll(stream, text);
    if (!S_ISREG(file.st_mode)) return writeAll(fd, text);
    const FileStep step = writeStandIn(fd, file, text);
    return step == FileStep::ok || (step == FileStep::inPlace && writeInPlace(fd, text));
}

// A name that is a link to nothing, opened as the shell's redirection opens
// it: the file is created, or cut should another program have made it since
// the link was looked at. The open never waits, should a pipe appear.
bool writeThroughLinkToNothing(const std::string& path, const std::string& text) {
    EndingSignalsHeld held;
    const int fd =
        open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) return false;
    struct stat file;
    if (fstat(fd, &file) == 0 && S_ISREG(file.st_mode)) return writeCreated(fd, path, text);
    const bool written = fcntl(fd, F_SETFL, 0) == 0 && writeAll(fd, text);
    return close(fd) == 0 && written;
}

}  // namespace

bool replaceFile(const std::string& path, const std::string& text) {
    FileSizeSignalIgnored ignored;
    // Opened as the shell's redirection opens it, through its links and with
    // the kernel's checks, but not cut.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY;
    {
        EndingSignalsHeld held;
        const int fd = open(path.c_str(), flags | O_EXCL, 0666);
        if (fd >= 0) return writeCreated(fd, path, text);
        if (errno != EEXIST) return false;
    }
    // Something has the name: a file, or a link that may lead to no file.
    struct stat target;
    if (stat(path.c_str(), &target) != 0 && errno == ENOENT) {
        return writeThroughLinkToNothing(path, text);
    }
    const int fd = open(path.c_str(), flags, 0666);
    if (fd < 0) return false;
    struct stat file;
    const bool written = fstat(fd, &file) == 0 && writeOpened(fd, file, text);
    return close(fd) == 0 && written;
}
