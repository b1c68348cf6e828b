// What a step towards replacing a result file by a new one came to, and how
// a failed system call decides it.
#pragma once

#include <errno.h>

enum class FileStep {
    ok,       // go on
    inPlace,  // a new file cannot stand in for the old one: cut it and write
    failed,   // give up; the old file stays as it was
};

// A shortage of room, inodes, quota, descriptors or memory. It is never a
// reason to cut the old file: the text may not fit there either, and the old
// text would be lost.
inline bool isShortage(int error) {
    return error == ENOSPC || error == EDQUOT || error == EMFILE || error == ENFILE ||
           error == ENOMEM;
}

// The step after a call on the way to a new file failed with `error`: a
// shortage fails the write; anything else means that a new file cannot stand
// in for the old one.
inline FileStep inPlaceUnlessShort(int error) {
    return isShortage(error) ? FileStep::failed : FileStep::inPlace;
}
