// Replaces a file's contents whole, so that a write that fails half-way (a
// full disk, a file-size limit) never leaves a cut file behind.
#pragma once

#include <string>

// Writes `text` to a new file in the folder of `path` and renames it over
// `path` once every byte is written and synced. On failure the new file is
// removed, the old file stays as it was, and the answer is false.
//
// A symbolic link at `path` keeps pointing where it did: the file it leads to
// is the one replaced. An existing file keeps its permission bits. A path
// that names no regular file (a device, a pipe) is written in place.
// SIGXFSZ is ignored while writing, so that a size limit fails the write
// rather than ending the process with the new file left over.
bool replaceFile(const std::string& path, const std::string& text);
