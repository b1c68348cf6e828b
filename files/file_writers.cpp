#include "files/file_writers.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include "files/file_attributes.h"
#include "files/file_place.h"
#include "files/inode_flags.h"
#include "files/signal_guards.h"
#include "files/stand_in_decision.h"

namespace {

// Names tried for the new file before giving up.
const int kMaxAttempts = 100;

// A short name with 64 random bits, so that no one can plant files under the
// names a run will try; the error of the system's random source where it
// gives none, else 0.
int randomName(std::string* name) {
    unsigned char bits[8];
    ssize_t got;
    do {
        got = getrandom(bits, sizeof bits, 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return errno;
    if (got != ssize_t(sizeof bits)) return EAGAIN;
    static const char kDigits[] = "0123456789abcdef";
    *name = ".korvex-";
    for (unsigned char bit : bits) {
        name->push_back(kDigits[bit >> 4]);
        name->push_back(kDigits[bit & 15]);
    }
    return 0;
}

// Makes the new file in `folder`, its name in `name` and its descriptor in
// `fd`. A refusal is decided by the one rule (files/file_step.h); failed
// where every name tried is taken.
FileStep createStandIn(int folder, std::string* name, int* fd) {
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        const int error = randomName(name);
        if (error != 0) return afterRefusal(error);
        *fd =
            openat(folder, name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        if (*fd >= 0) return FileStep::ok;
        if (errno != EEXIST && errno != EINTR) return afterRefusal(errno);
    }
    return FileStep::failed;
}

}  // namespace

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

bool writeInPlace(int fd, const std::string& text) {
    return ftruncate(fd, 0) == 0 && writeAll(fd, text);
}

bool writeCreated(int fd, const std::string& path, const std::string& text) {
    bool written = writeAll(fd, text) && fsync(fd) == 0;
    struct stat file;
    FilePlace place;
    const bool known = fstat(fd, &file) == 0;
    const bool placed = known && place.find(fd, file) == FileStep::ok;
    written = close(fd) == 0 && written;
    if (written || !known) return written;
    struct stat named;
    if (placed) {
        unlinkat(place.folder(), place.name().c_str(), 0);
    } else if (lstat(path.c_str(), &named) == 0 && sameFile(named, file)) {
        unlink(path.c_str());
    }
    return false;
}

FileStep writeStandIn(int fd, const struct stat& old, const std::string& text) {
    FilePlace place;
    FileStep step = decideStandIn(fd, old, &place);
    FileAttributes attributes;
    InodeFlags flags;
    if (step == FileStep::ok) step = readAttributes(fd, &attributes);
    if (step == FileStep::ok) step = readInodeFlags(fd, &flags);
    if (step != FileStep::ok) return step;
    EndingSignalsHeld held;
    std::string name;
    int fresh = -1;
    step = createStandIn(place.folder(), &name, &fresh);
    if (step != FileStep::ok) return step;
    step = carryAttributes(fresh, old, attributes);
    if (step == FileStep::ok) step = carryInodeFlags(fresh, flags);
    if (step == FileStep::ok && !(writeAll(fresh, text) && fsync(fresh) == 0)) {
        step = FileStep::failed;
    }
    if (close(fresh) != 0 && step == FileStep::ok) step = FileStep::failed;
    if (step == FileStep::ok &&
        renameat(place.folder(), name.c_str(), place.folder(), place.name().c_str()) != 0) {
        step = afterRefusal(errno);
    }
    if (step != FileStep::ok) unlinkat(place.folder(), name.c_str(), 0);
    return step;
}
