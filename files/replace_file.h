// Writes a result file so that nothing is lost: the old text stays whole when
// the new one cannot be written, and what shares the file (standard output,
// other links, its owner, its attributes, a mount) keeps it.
#pragma once

#include <string>

// Writes `text` to the file `path`, which is opened as the shell's `>` opens
// it: through its links, with the kernel's permission checks, created when
// missing, and cut when it is a link to nothing. What that open refuses is a
// failure with nothing changed. Then:
//
// - the regular file behind standard output or standard error, where that
//   stream is open for writing: written through it, after what it holds;
// - anything but a regular file (a terminal, a pipe, a device): written as
//   opened;
// - a regular file that a new file can stand in for with nothing changed but
//   its text (files/file_writers.h): a new file beside it is written, synced
//   and renamed over it; on failure, a shortage of room, inodes, quota,
//   descriptors or memory or an I/O error among them, the old file stays byte
//   for byte (files/file_step.h has the rule);
// - any other regular file: cut and written in place;
// - a file that did not exist: written as created, and removed on failure.
//
// SIGXFSZ is ignored while writing, so that a size limit fails the write
// rather than ending the process. The signals that end the program (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT) are held while a file of this call's making is
// unfinished. The answer is false when the text was not written whole.
bool replaceFile(const std::string& path, const std::string& text);
