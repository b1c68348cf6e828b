// The folder and name by which the kernel knows an open file.
#pragma once

#include <sys/stat.h>

#include <string>

#include "files/file_step.h"

class FilePlace {
  public:
    FilePlace() = default;
    ~FilePlace();
    FilePlace(const FilePlace&) = delete;
    FilePlace& operator=(const FilePlace&) = delete;

    // Finds the place of the open file `fd`, its status `file`, from the
    // kernel's own record of it (/proc/self/fd), never by reading links. The
    // folder is opened with O_PATH, so that no read access to it is needed.
    // inPlace where the record cannot be read (no /proc, a name too long) or
    // its name no longer leads to the file; failed for a shortage or an I/O
    // error.
    FileStep find(int fd, const struct stat& file);

    // The open folder (O_PATH) and the file's name in it, once found.
    int folder() const { return folder_; }
    const std::string& name() const { return name_; }

  private:
    int folder_ = -1;
    std::string name_;
};

bool sameFile(const struct stat& a, const struct stat& b);
