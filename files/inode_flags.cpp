#include "files/inode_flags.h"

#include <errno.h>
#include <linux/fs.h>
#include <sys/ioctl.h>

namespace {

// The flags that are a user's choice for a regular file, and so go with it.
const int kUserFlags = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL |
                       FS_NOATIME_FL | FS_NOCOMP_FL | FS_JOURNAL_DATA_FL | FS_NOTAIL_FL |
                       FS_NOCOW_FL | FS_DAX_FL | FS_PROJINHERIT_FL;

// Flags that would forbid writing the new file; a file that may be written
// has none of them.
const int kLockingFlags = FS_IMMUTABLE_FL | FS_APPEND_FL;

// The errors of a file system (or an emulator) that has no such ioctl.
bool notKept(int error) {
    return error == ENOTTY || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

// Reads the flags (FS_IOC_GETFLAGS, which takes an int) into `flags` and
// `known`; ok where the file system has none.
FileStep readFlags(int fd, int* flags, bool* known) {
    *known = ioctl(fd, FS_IOC_GETFLAGS, flags) == 0;
    if (*known) return FileStep::ok;
    *flags = 0;
    return notKept(errno) ? FileStep::ok : afterRefusal(errno);
}

// Reads the extended flags and project ID into `status` and `known`; ok where
// the file system has none.
FileStep readProject(int fd, struct fsxattr* status, bool* known) {
    *known = ioctl(fd, FS_IOC_FSGETXATTR, status) == 0;
    if (*known) return FileStep::ok;
    return notKept(errno) ? FileStep::ok : afterRefusal(errno);
}

FileStep carryFlags(int fresh, const InodeFlags& old) {
    int flags = 0;
    bool known = false;
    FileStep step = readFlags(fresh, &flags, &known);
    if (step != FileStep::ok) return step;
    const int wanted = old.flags & kUserFlags;
    if (!known) return wanted == 0 ? FileStep::ok : FileStep::inPlace;
    if ((flags & kUserFlags) == wanted) return FileStep::ok;
    flags = (flags & ~kUserFlags) | wanted;
    if (ioctl(fresh, FS_IOC_SETFLAGS, &flags) != 0) return afterRefusal(errno);
    step = readFlags(fresh, &flags, &known);
    if (step != FileStep::ok) return step;
    return known && (flags & kUserFlags) == wanted ? FileStep::ok : FileStep::inPlace;
}

FileStep carryProject(int fresh, const InodeFlags& old) {
    struct fsxattr status = {};
    bool known = false;
    FileStep step = readProject(fresh, &status, &known);
    if (step != FileStep::ok) return step;
    const unsigned wanted = old.project;
    if (!known) return wanted == 0 ? FileStep::ok : FileStep::inPlace;
    if (status.fsx_projid == wanted) return FileStep::ok;
    status.fsx_projid = wanted;
    if (ioctl(fresh, FS_IOC_FSSETXATTR, &status) != 0) return afterRefusal(errno);
    step = readProject(fresh, &status, &known);
    if (step != FileStep::ok) return step;
    return known && status.fsx_projid == wanted ? FileStep::ok : FileStep::inPlace;
}

}  // namespace

FileStep readInodeFlags(int fd, InodeFlags* old) {
    *old = InodeFlags();
    bool known = false;
    FileStep step = readFlags(fd, &old->flags, &known);
    if (step != FileStep::ok) return step;
    if (old->flags & kLockingFlags) return FileStep::inPlace;
    struct fsxattr status = {};
    step = readProject(fd, &status, &known);
    if (known) old->project = status.fsx_projid;
    return step;
}

FileStep carryInodeFlags(int fresh, const InodeFlags& old) {
    const FileStep step = carryFlags(fresh, old);
    return step == FileStep::ok ? carryProject(fresh, old) : step;
}
