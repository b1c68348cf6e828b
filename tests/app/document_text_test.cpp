/*
 * Checks readDocumentText, which reads a file into a string up to a byte limit and returns whether
 * it got the whole text. Files at or under the limit, missing files and files whose first read
 * fails all count as whole. A file over the limit does not, whether its size is stated or it never
 * ends.
 */
#include "app/document_text.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/program_run.h"

namespace {

TEST(DocumentText, ReadsUntilTheEndOrAFailedReadAndNoFurtherThanTheLimit) {
    ScratchFolder folder;
    folder.write("ten", "0123456789");
    folder.write("empty", "");
    const struct {
        std::string path;
        size_t limit;
        bool whole;
        std::string text;
    } cases[] = {
        {folder.file("ten"), 100, true, "0123456789"},
        {folder.file("ten"), 10, true, "0123456789"},
        {folder.file("ten"), 9, false, ""},
        {folder.file("empty"), 10, true, ""},
        {folder.file("missing"), 10, true, ""},
        // A folder opens, but its first read fails: the text ends there.
        {folder.path(), 10, true, ""},
        // Reading this process's memory at address 0 fails.
        {"/proc/self/mem", 10, true, ""},
        // No end at all: the reading stops past the limit.
        {"/dev/zero", 100000, false, ""},
    };
    for (const auto& c : cases) {
        std::string text = "stale";
        // The text starts as "stale", so a whole read must replace it. On a partial read only the
        // size bound is checked, and it must hold even then.
        EXPECT_EQ(c.whole, readDocumentText(c.path, c.limit, &text)) << c.path << " " << c.limit;
        if (c.whole) {
            EXPECT_EQ(c.text, text) << c.path;
        }
        EXPECT_LE(text.size(), c.limit) << c.path;
    }
}

TEST(DocumentText, AFileStatedLongerThanTheLimitIsNotRead) {
    ScratchFolder folder;
    const std::string path = folder.file("sparse");
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // ftruncate gives the file a stated size of 1 MiB of zero bytes with nothing written, so its
    // size is known before any read.
    ASSERT_EQ(0, ftruncate(fd, 1 << 20));
    close(fd);
    std::string text;
    EXPECT_FALSE(readDocumentText(path, (1 << 20) - 1, &text));
    EXPECT_TRUE(text.empty()) << "refused before the first read";
    EXPECT_TRUE(readDocumentText(path, 1 << 20, &text));
    EXPECT_EQ(std::string(1 << 20, '\0'), text);
}

}  // namespace
