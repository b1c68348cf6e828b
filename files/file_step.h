// What a step towards replacing a result file by a new one came to, and how
// a failed system call decides it.
#pragma once

#include <errno.h>

enum class FileStep {
    ok,       // go on
    inPlace,  // a new file cannot stand in for the old one: cut it and write
    failed,   // give up; the old file stays as it was
};

// A shortage of room, inodes, quota, descriptors or memory.
inline bool isShortage(int error) {
    return error == ENOSPC || error == EDQUOT || error == EMFILE || error == ENFILE ||
           error == ENOMEM;
}

// The one rule for a call on the way to a new file that failed with `error`:
// finding the old file's place, reading what it carries, making the new file,
// giving it what the old one carries and renaming it over the old one.
//
// A shortage or an I/O error fails the write: it is never a reason to cut the
// old file, since the text may not fit there either, or the disk may be
// failing, and the old text would be lost.
inline bool failsTheWrite(int error) { return isShortage(error) || error == EIO; }

// Any other refusal (no permission, a read-only folder, a file system that
// makes or renames no files, a mount in the way) means that a new file cannot
// stand in for the old one: the file is written in place, as the shell's `>`
// writes it.
inline FileStep afterRefusal(int error) {
    return failsTheWrite(error) ? FileStep::failed : FileStep::inPlace;
}
