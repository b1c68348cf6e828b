#include "app/document_text.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

const size_t kChunk = 65536;

// Appends `count` bytes, growing the text by doubling but never past `limit`,
// so that its capacity stays within what a string can hold.
void append(std::string* text, const char* bytes, size_t count, size_t limit) {
    if (text->capacity() - text->size() < count) {
        const size_t wanted = std::max(text->size() + count, 2 * text->capacity());
        text->reserve(std::min(wanted, limit));
    }
    text->append(bytes, count);
}

}  // namespace

bool readDocumentText(const std::string& path, size_t limit, std::string* text) {
    text->clear();
    limit = std::min(limit, text->max_size());
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;

    // A plain file states its size: one too long is refused unread (so is one
    // whose size this build's file offsets cannot hold), and one that fits is
    // read without growing.
    bool complete = true;
    struct stat status;
    if (fstat(fd, &status) != 0) {
        complete = errno != EOVERFLOW;
    } else if (S_ISREG(status.st_mode)) {
        complete = static_cast<unsigned long long>(status.st_size) <= limit;
        if (complete) text->reserve(static_cast<size_t>(status.st_size));
    }
    char chunk[kChunk];
    while (complete) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // the end, or a failed read: the text ends here
        if (static_cast<size_t>(got) > limit - text->size()) {
            complete = false;
        } else {
            append(text, chunk, static_cast<size_t>(got), limit);
        }
    }
    close(fd);
    return complete;
}
