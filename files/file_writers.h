// The ways a result file is written: through a descriptor, in place, as a
// file just created, and by a new file renamed over the old one.
#pragma once

#include <sys/stat.h>

#include <string>

#include "files/file_step.h"

// Writes all of `text` to `fd`, going on after short and interrupted writes;
// false when a write fails.
bool writeAll(int fd, const std::string& text);

// Cuts the regular file `fd`, just opened at its start, and writes `text` in
// place, as the shell's redirection writes: a failure half-way leaves a cut
// file.
bool writeInPlace(int fd, const std::string& text);

// Writes `text` to the regular file `fd` that the caller has just created as
// `path`, syncs it and closes `fd`. On failure the file is removed, by the
// name the kernel knows it by, or by `path` where that names it.
bool writeCreated(int fd, const std::string& path, const std::string& text);

// Writes `text` to a new file that stands in for the open regular file `fd`
// (status `old`): made in its folder under a name no one can foresee, given
// its owner, group, mode, extended attributes, inode flags and project ID,
// written, synced and renamed over it. ok when done. inPlace, with nothing
// left of the new file, where it cannot stand in: decided before it is made
// (files/stand_in_decision.h), or where making it, giving it what the old
// file carries or renaming it is refused. failed for a shortage or an I/O
// error on the way (files/file_step.h has the rule), and when it cannot be
// written whole: it is removed and the old file stays byte for byte.
FileStep writeStandIn(int fd, const struct stat& old, const std::string& text);
