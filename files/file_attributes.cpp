#include "files/file_attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>

namespace {

// Reads of a list or a value that grew between asking its size and reading
// it are tried again this often.
const int kMaxReads = 8;

// Reads what `read(buffer, size)` gives, a list or value of a size that may
// change meanwhile, into `text`; the call's errno on failure, else 0.
template <typename Read>
int readGrowing(Read read, std::string* text) {
    for (int attempt = 0; attempt < kMaxReads; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0) return errno;
        text->resize(size_t(size));
        const ssize_t got = size == 0 ? 0 : read(&(*text)[0], text->size());
        if (got >= 0) {
            text->resize(size_t(got));
            return 0;
        }
        if (errno != ERANGE) return errno;
    }
    return ERANGE;
}

bool sameOwnerAndMode(const struct stat& a, const struct stat& b) {
    return a.st_uid == b.st_uid && a.st_gid == b.st_gid &&
           (a.st_mode & 07777) == (b.st_mode & 07777);
}

bool holds(const FileAttributes& attributes, const std::string& name) {
    return std::any_of(attributes.begin(), attributes.end(),
                       [&](const FileAttribute& attribute) { return attribute.name == name; });
}

}  // namespace

bool operator==(const FileAttribute& a, const FileAttribute& b) {
    return a.name == b.name && a.value == b.value;
}

FileStep readAttributes(int fd, FileAttributes* attributes) {
    attributes->clear();
    std::string names;
    int error =
        readGrowing([&](char* list, size_t size) { return flistxattr(fd, list, size); }, &names);
    if (error == ENOTSUP) return FileStep::ok;
    if (error != 0) return afterRefusal(error);
    for (size_t start = 0; start < names.size();) {
        size_t end = names.find('\0', start);
        if (end == std::string::npos) end = names.size();
        FileAttribute attribute{names.substr(start, end - start), std::string()};
        start = end + 1;
        const char* name = attribute.name.c_str();
        error =
            readGrowing([&](char* value, size_t size) { return fgetxattr(fd, name, value, size); },
                        &attribute.value);
        if (error == ENODATA) continue;  // removed meanwhile
        if (error != 0) return afterRefusal(error);
        attributes->push_back(attribute);
    }
    std::sort(attributes->begin(), attributes->end(),
              [](const FileAttribute& a, const FileAttribute& b) { return a.name < b.name; });
    return FileStep::ok;
}

FileStep carryAttributes(int fresh, const struct stat& old, const FileAttributes& attributes) {
    struct stat status;
    if (fstat(fresh, &status) != 0) return afterRefusal(errno);
    if ((status.st_uid != old.st_uid || status.st_gid != old.st_gid) &&
        fchown(fresh, old.st_uid, old.st_gid) != 0) {
        return afterRefusal(errno);
    }
    // After the owner, whose change drops file capabilities: what the new
    // file took from its folder (a default access list, a label) goes, then
    // the old file's attributes are set.
    FileAttributes taken;
    FileStep step = readAttributes(fresh, &taken);
    if (step != FileStep::ok) return step;
    for (const FileAttribute& attribute : taken) {
        if (!holds(attributes, attribute.name) &&
            fremovexattr(fresh, attribute.name.c_str()) != 0) {
            return afterRefusal(errno);
        }
    }
    for (const FileAttribute& attribute : attributes) {
        if (fsetxattr(fresh, attribute.name.c_str(), attribute.value.data(), attribute.value.size(),
                      0) != 0) {
            return afterRefusal(errno);
        }
    }
    // The mode last: a change of owner may clear the set-id bits, and an
    // access list sets the group bits.
    if (fchmod(fresh, old.st_mode & 07777) != 0 || fstat(fresh, &status) != 0) {
        return afterRefusal(errno);
    }
    FileAttributes carried;
    step = readAttributes(fresh, &carried);
    if (step != FileStep::ok) return step;
    return sameOwnerAndMode(status, old) && carried == attributes ? FileStep::ok
                                                                  : FileStep::inPlace;
}
