#include "files/stand_in_decision.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The extended status of an open file or folder; false where statx cannot
// give it, and then nothing more is known than its plain status.
bool extendedStatus(int fd, struct statx* status) {
    return statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, status) == 0;
}

// Whether the file `fd` lies on the mount of the open folder `folder`: a
// file mounted over its name is a mount of its own, even from the same file
// system, and a new file beside it would land on the file system below.
bool onTheFoldersMount(int folder, int fd, const struct stat& file) {
    struct stat status;
    if (fstat(folder, &status) != 0 || status.st_dev != file.st_dev) return false;
    struct statx there, self;
    if (!extendedStatus(folder, &there) || !extendedStatus(fd, &self)) return true;
    if (self.stx_attributes_mask & self.stx_attributes & STATX_ATTR_MOUNT_ROOT) return false;
    return !(there.stx_mask & self.stx_mask & STATX_MNT_ID) || there.stx_mnt_id == self.stx_mnt_id;
}

// Whether the open folder `folder` lets a file be renamed over and removed:
// not append-only or immutable. The flags come from statx where it gives
// them, else from the folder itself where it can be read.
FileStep folderAllowsRenaming(int folder) {
    const unsigned long long flags = STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE;
    struct statx status;
    if (extendedStatus(folder, &status) && (status.stx_attributes_mask & flags) == flags) {
        return status.stx_attributes & flags ? FileStep::inPlace : FileStep::ok;
    }
    const int readable = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable < 0) return failsTheWrite(errno) ? FileStep::failed : FileStep::ok;
    int attributes = 0;
    const bool known = ioctl(readable, FS_IOC_GETFLAGS, &attributes) == 0;
    close(readable);
    return known && (attributes & (FS_APPEND_FL | FS_IMMUTABLE_FL)) ? FileStep::inPlace
                                                                    : FileStep::ok;
}

}  // namespace

FileStep decideStandIn(int fd, const struct stat& file, FilePlace* place) {
    if (file.st_nlink != 1) return FileStep::inPlace;
    const FileStep found = place->find(fd, file);
    if (found != FileStep::ok) return found;
    if (!onTheFoldersMount(place->folder(), fd, file)) return FileStep::inPlace;
    return folderAllowsRenaming(place->folder());
}
