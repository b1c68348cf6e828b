/*
 * Locates an open file by the path the kernel records for its descriptor. It splits that path at
 * the last slash, opens the folder as an O_PATH descriptor that the destructor closes, and checks
 * that the name still leads to the same file.
 */
#include "files/file_place.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>

FilePlace::~FilePlace() {
    if (folder_ >= 0) close(folder_);
}

FileStep FilePlace::find(int fd, const struct stat& file) {
    char record[32];
    std::snprintf(record, sizeof record, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    // readlink adds no terminating zero and truncates silently, so a result that fills the buffer
    // may be cut short and is refused.
    const ssize_t length = readlink(record, path, sizeof path);
    if (length < 0) return afterRefusal(errno);
    // A record that does not start with a slash names no place in a folder, as is the case for a
    // pipe or a socket.
    if (length == 0 || size_t(length) == sizeof path || path[0] != '/') return FileStep::inPlace;
    const std::string whole(path, size_t(length));
    const size_t slash = whole.rfind('/');
    name_ = whole.substr(slash + 1);
    if (name_.empty()) return FileStep::inPlace;
    // For "/a.xml" the slash is at position 0, so the folder is "/" and the name is "a.xml".
    const std::string folder = slash == 0 ? std::string("/") : whole.substr(0, slash);
    folder_ = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) return afterRefusal(errno);
    struct stat there;
    // Links are not followed, so a link placed at the name is compared as itself and fails the
    // check.
    if (fstatat(folder_, name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
        return afterRefusal(errno);
    }
    return sameFile(there, file) ? FileStep::ok : FileStep::inPlace;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
