// What a file carries besides its text: owner, group, mode and extended
// attributes (the access list and security labels among them), read from an
// old file and given to the new one that stands in for it.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "files/file_step.h"

struct FileAttribute {
    std::string name;
    std::string value;
};

bool operator==(const FileAttribute& a, const FileAttribute& b);

// Sorted by name.
using FileAttributes = std::vector<FileAttribute>;

// Reads every extended attribute of the open file `fd`; a file system without
// them has none. inPlace where they cannot be read; failed for a shortage or
// an I/O error.
FileStep readAttributes(int fd, FileAttributes* attributes);

// Gives the new file `fresh` the owner, group and mode of `old` and exactly
// `attributes` (the old file's): those it took from its folder and the old
// file lacks are removed. Then checks that it holds them all. inPlace where
// it cannot carry them; failed for a shortage or an I/O error.
FileStep carryAttributes(int fresh, const struct stat& old, const FileAttributes& attributes);
