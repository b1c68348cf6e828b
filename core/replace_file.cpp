#include "core/replace_file.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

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

// Holds the signals that end the program for its lifetime; one that comes
// meanwhile is delivered when it ends, so that an interrupt never falls
// between making a new file and renaming or removing it.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld() {
        sigset_t ending;
        sigemptyset(&ending);
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, signal);
        restore = pthread_sigmask(SIG_BLOCK, &ending, &saved) == 0;
    }
    ~EndingSignalsHeld() {
        if (restore) pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t saved;
    bool restore = false;
};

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

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Standard output or standard error where it is the open file `file` (and
// not `fd` itself, which may have taken a closed stream's number); else -1.
int standardStreamOf(int fd, const struct stat& file) {
    for (int stream : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat info;
        if (stream != fd && fstat(stream, &info) == 0 && sameFile(info, file)) return stream;
    }
    return -1;
}

// Where the kernel opened a file: its folder, open, and its name there.
struct Place {
    Place() = default;
    ~Place() {
        if (folder >= 0) close(folder);
    }
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;

    int folder = -1;
    std::string name;
};

// Finds the folder and name of the open file `fd` from the kernel's own
// record of it, not by reading links; false where that record cannot be
// read or its name no longer leads to the same file.
bool placeOf(int fd, const struct stat& file, Place* place) {
    char record[32];
    std::snprintf(record, sizeof record, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t length = readlink(record, path, sizeof path);
    if (length <= 0 || size_t(length) == sizeof path || path[0] != '/') return false;
    const std::string whole(path, size_t(length));
    const size_t slash = whole.rfind('/');
    const std::string folder = slash == 0 ? std::string("/") : whole.substr(0, slash);
    place->name = whole.substr(slash + 1);
    place->folder = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat there;
    return place->folder >= 0 && !place->name.empty() &&
           fstatat(place->folder, place->name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameFile(there, file);
}

// Opens a new file with a short name of its own in `folder` and stores that
// name; -1 when none can be made.
int createIn(int folder, std::string* name) {
    const std::string stem = ".korvex-" + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        *name = stem + std::to_string(attempt);
        const int fd =
            openat(folder, name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Gives the new file `fd` the owner, group and mode of `old`; false when it
// cannot carry them all.
bool carries(int fd, const struct stat& old) {
    struct stat info;
    if (fstat(fd, &info) != 0) return false;
    if ((info.st_uid != old.st_uid || info.st_gid != old.st_gid) &&
        fchown(fd, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    // After the owner: a change of owner may clear the set-id bits.
    return fchmod(fd, old.st_mode & 07777) == 0 && fstat(fd, &info) == 0 &&
           info.st_uid == old.st_uid && info.st_gid == old.st_gid &&
           (info.st_mode & 07777) == (old.st_mode & 07777);
}

enum class Renamed { done, failed, notPossible };

// Writes `text` to a new file beside the regular file `fd` (one link, `old`
// its status) and renames it over it. notPossible where that would change
// more than the text: other links, an owner or mode the new file cannot
// carry, a folder that allows no new file, a rename the system refuses for
// the place (a mount point, another file system). failed when the new file
// cannot be written whole; the old file then stays as it was.
Renamed renameOver(int fd, const struct stat& old, const std::string& text) {
    Place place;
    if (old.st_nlink != 1 || !placeOf(fd, old, &place)) return Renamed::notPossible;
    EndingSignalsHeld held;
    std::string name;
    const int fresh = createIn(place.folder, &name);
    if (fresh < 0) return Renamed::notPossible;
    Renamed outcome = Renamed::notPossible;
    if (carries(fresh, old)) {
        outcome = writeAll(fresh, text) && fsync(fresh) == 0 ? Renamed::done : Renamed::failed;
    }
    if (close(fresh) != 0 && outcome == Renamed::done) outcome = Renamed::failed;
    if (outcome == Renamed::done &&
        renameat(place.folder, name.c_str(), place.folder, place.name.c_str()) != 0) {
        outcome = errno == EBUSY || errno == EXDEV ? Renamed::notPossible : Renamed::failed;
    }
    if (outcome != Renamed::done) unlinkat(place.folder, name.c_str(), 0);
    return outcome;
}

// Writes a file this call created and ends its descriptor. On failure the
// file is removed, by the name the kernel knows it by, or by `path` where
// that names the file itself.
bool writeCreated(int fd, const std::string& path, const std::string& text) {
    bool written = writeAll(fd, text) && fsync(fd) == 0;
    struct stat file;
    Place place;
    const bool known = fstat(fd, &file) == 0;
    const bool placed = known && placeOf(fd, file, &place);
    written = close(fd) == 0 && written;
    if (written || !known) return written;
    struct stat named;
    if (placed) {
        unlinkat(place.folder, place.name.c_str(), 0);
    } else if (lstat(path.c_str(), &named) == 0 && sameFile(named, file)) {
        unlink(path.c_str());
    }
    return false;
}

// In place, cut and then written, as the shell's redirection writes; `fd`
// was just opened, at its start.
bool writeFromStart(int fd, const std::string& text) {
    return ftruncate(fd, 0) == 0 && writeAll(fd, text);
}

// The file already open as `fd`, its status `file`.
bool writeOpened(int fd, const struct stat& file, const std::string& text) {
    const int stream = standardStreamOf(fd, file);
    if (stream >= 0) return writeAll(stream, text);
    if (!S_ISREG(file.st_mode)) return writeAll(fd, text);
    const Renamed renamed = renameOver(fd, file, text);
    return renamed == Renamed::done ||
           (renamed == Renamed::notPossible && writeFromStart(fd, text));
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
    // Something has the name: a file, or a link that may lead to no file yet
    // and then creates one. That open never waits, should a pipe appear.
    struct stat target;
    if (stat(path.c_str(), &target) != 0 && errno == ENOENT) {
        EndingSignalsHeld held;
        const int fd = open(path.c_str(), flags | O_NONBLOCK, 0666);
        return fd >= 0 && writeCreated(fd, path, text);
    }
    const int fd = open(path.c_str(), flags, 0666);
    if (fd < 0) return false;
    struct stat file;
    const bool written = fstat(fd, &file) == 0 && writeOpened(fd, file, text);
    return close(fd) == 0 && written;
}
