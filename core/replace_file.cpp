#include "core/replace_file.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Links followed before the path counts as a loop, as the kernel counts them.
const int kMaxLinks = 40;
// Names tried for the new file before giving up.
const int kMaxAttempts = 100;

// Ignores SIGXFSZ for its lifetime and then restores what was there.
class FileSizeSignalIgnored {
  public:
    FileSizeSignalIgnored() {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        restore = sigaction(SIGXFSZ, &ignore, &saved) == 0;
    }
    ~FileSizeSignalIgnored() {
        if (restore) sigaction(SIGXFSZ, &saved, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

  private:
    struct sigaction saved = {};
    bool restore = false;
};

// The folder part of a path with its last "/", or "" for a bare name.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path with every symbolic link at its end followed; "" for a loop or a
// link that cannot be read. A path that does not exist comes back as it is.
std::string followLinks(std::string path) {
    for (int links = 0; links <= kMaxLinks; ++links) {
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length < 0) return errno == EINVAL || errno == ENOENT ? path : std::string();
        if (size_t(length) == sizeof target) return std::string();
        const std::string link(target, size_t(length));
        path = link[0] == '/' ? link : folderOf(path) + link;
    }
    return std::string();
}

bool writeAll(int fd, const std::string& text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t written = write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        left -= size_t(written);
    }
    return true;
}

// Opens a new file next to `path` whose name no other file has, and stores
// its name in `temporary`; -1 when none can be made.
int createNextTo(const std::string& path, std::string* temporary) {
    const std::string stem = folderOf(path) + "." + nameOf(path) + "." + std::to_string(getpid());
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        *temporary = stem + "." + std::to_string(attempt);
        const int fd = open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Devices and pipes are written as they are; they cannot be renamed over.
bool writeInPlace(const std::string& path, const std::string& text) {
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = writeAll(fd, text);
    return close(fd) == 0 && written;
}

}  // namespace

bool replaceFile(const std::string& path, const std::string& text) {
    FileSizeSignalIgnored ignored;
    struct stat oldFile;
    const bool exists = stat(path.c_str(), &oldFile) == 0;
    if (exists && !S_ISREG(oldFile.st_mode)) return writeInPlace(path, text);

    const std::string target = followLinks(path);
    if (target.empty()) return false;
    std::string temporary;
    const int fd = createNextTo(target, &temporary);
    if (fd < 0) return false;
    bool written = (!exists || fchmod(fd, oldFile.st_mode & 07777) == 0) && writeAll(fd, text) &&
                   fsync(fd) == 0;
    written = close(fd) == 0 && written;
    written = written && rename(temporary.c_str(), target.c_str()) == 0;
    if (!written) unlink(temporary.c_str());
    return written;
}
