// The inode flags a user may set (`chattr`: no dump, no access times,
// synchronous updates, secure deletion, compression, no copy-on-write and the
// like) and the project ID of a file, read from an old file and given to the
// new one that stands in for it.
#pragma once

#include "files/file_step.h"

// 0 for each where the file system keeps none.
struct InodeFlags {
    int flags = 0;  // FS_*_FL, as FS_IOC_GETFLAGS gives them
    unsigned project = 0;
};

// Reads the inode flags and project ID of the open file `fd`; a file system
// without them has none. inPlace where they cannot be read, or where the file
// is append-only or immutable; failed for a shortage or an I/O error.
FileStep readInodeFlags(int fd, InodeFlags* old);

// Gives the new file `fresh` exactly the flags of `old` that a user may set
// (those the file system gives every new file, such as ext4's extents, stay
// as they are, and those it took from its folder and the old file lacks go),
// and the old file's project ID. Then checks that it holds them. inPlace
// where it cannot carry them; failed for a shortage or an I/O error.
FileStep carryInodeFlags(int fresh, const InodeFlags& old);
