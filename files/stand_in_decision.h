// Whether a new file can stand in for a regular file, decided before
// anything is made.
#pragma once

#include <sys/stat.h>

#include "files/file_place.h"
#include "files/file_step.h"

// ok where a new file renamed over the open regular file `fd` (status `file`)
// changes nothing but its text, as far as its place tells: it has one link,
// `place` finds the kernel's name for it, and that folder lies on the file's
// own mount (a file mounted over a name does not) and is neither append-only
// nor immutable. inPlace where one of these does not hold; failed for a
// shortage or an I/O error.
FileStep decideStandIn(int fd, const struct stat& file, FilePlace* place);
