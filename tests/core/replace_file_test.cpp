#include "core/replace_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program_run.h"

namespace {

// The names in a folder, sorted.
std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string link_target(const std::string& path) {
    std::error_code error;
    return std::filesystem::read_symlink(path, error).string();
}

// Runs `work` in a child process and answers its exit status, or -1 when it
// did not exit normally (a signal ended it).
template <typename Work>
int in_child(Work work) {
    const pid_t child = fork();
    if (child == 0) _exit(work());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string kOld = "<korvex>\n<score>1</score>\n</korvex>\n";

TEST(ReplaceFile, ReplacesTheTextAndKeepsThePermissions) {
    ScratchFolder folder;
    folder.write("out.xml", kOld);
    chmod(folder.file("out.xml").c_str(), 0640);
    ASSERT_TRUE(replaceFile(folder.file("out.xml"), "new\n"));
    EXPECT_EQ("new\n", folder.read("out.xml"));
    struct stat info;
    ASSERT_EQ(0, stat(folder.file("out.xml").c_str(), &info));
    EXPECT_EQ(0640u, info.st_mode & 07777);

    ASSERT_TRUE(replaceFile(folder.file("fresh.xml"), ""));
    EXPECT_TRUE(folder.exists("fresh.xml"));
    EXPECT_EQ("", folder.read("fresh.xml"));
    EXPECT_EQ((std::vector<std::string>{"fresh.xml", "out.xml"}), entries(folder.path()));
}

TEST(ReplaceFile, AFileThatCannotBeMadeIsAFailure) {
    ScratchFolder folder;
    EXPECT_FALSE(replaceFile(folder.file("missing/out.xml"), "text"));
    EXPECT_FALSE(replaceFile("", "text"));
    mkdir(folder.file("folder").c_str(), 0755);
    EXPECT_FALSE(replaceFile(folder.file("folder"), "text"));
    EXPECT_EQ(std::vector<std::string>{"folder"}, entries(folder.path()));
}

// A write cut by a file-size limit leaves the old file whole and no new one,
// whether SIGXFSZ is ignored (the write fails) or at its default (it would
// end the process).
TEST(ReplaceFile, AFileSizeLimitKeepsTheOldFile) {
    const std::string text(12000, 'x');
    for (bool ignored : {true, false}) {
        SCOPED_TRACE(ignored ? "SIGXFSZ ignored" : "SIGXFSZ at its default");
        ScratchFolder folder;
        folder.write("out.xml", kOld);
        const int status = in_child([&] {
            signal(SIGXFSZ, ignored ? SIG_IGN : SIG_DFL);
            struct rlimit bound = {4096, 4096};
            if (setrlimit(RLIMIT_FSIZE, &bound) != 0) return 2;
            return replaceFile(folder.file("out.xml"), text) ? 0 : 1;
        });
        EXPECT_EQ(1, status);
        EXPECT_EQ(kOld, folder.read("out.xml"));
        EXPECT_EQ(std::vector<std::string>{"out.xml"}, entries(folder.path()));
    }
}

// A full disk: a small tmpfs in a mount namespace of a child, where the
// system lets the test make one.
TEST(ReplaceFile, AFullDiskKeepsTheOldFile) {
    ScratchFolder folder;
    const std::string disk = folder.file("disk");
    ASSERT_EQ(0, mkdir(disk.c_str(), 0755));
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    const int status = in_child([&] {
        if (unshare(CLONE_NEWNS) != 0) {
            // Without the right to mount, a user namespace may still give it.
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return 77;
            const std::string uid_map = "0 " + std::to_string(uid) + " 1\n";
            const std::string gid_map = "0 " + std::to_string(gid) + " 1\n";
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << uid_map;
            std::ofstream("/proc/self/gid_map") << gid_map;
        }
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
        if (mount("korvex-test", disk.c_str(), "tmpfs", 0, "size=64k") != 0) return 77;
        const std::string file = disk + "/out.xml";
        std::ofstream(file) << kOld;
        if (replaceFile(file, std::string(1 << 20, 'x'))) return 1;
        std::ifstream in(file);
        const std::string kept((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        if (kept != kOld) return 2;
        if (entries(disk) != std::vector<std::string>{"out.xml"}) return 3;
        return 0;
    });
    if (status == 77) GTEST_SKIP() << "no small file system can be made here";
    EXPECT_EQ(0, status) << "1: replaced, 2: old file changed, 3: a stray file";
}

TEST(ReplaceFile, SymbolicLinksKeepPointingToTheReplacedFile) {
    ScratchFolder folder;
    ScratchFolder elsewhere;
    folder.write("real.xml", kOld);
    elsewhere.write("far.xml", kOld);
    ASSERT_EQ(0, symlink("real.xml", folder.file("link").c_str()));
    ASSERT_EQ(0, symlink("link", folder.file("link2").c_str()));
    ASSERT_EQ(0, symlink(elsewhere.file("far.xml").c_str(), folder.file("far").c_str()));
    ASSERT_EQ(0, symlink("missing.xml", folder.file("dangling").c_str()));

    ASSERT_TRUE(replaceFile(folder.file("link2"), "one\n"));
    ASSERT_TRUE(replaceFile(folder.file("far"), "two\n"));
    ASSERT_TRUE(replaceFile(folder.file("dangling"), "three\n"));

    EXPECT_EQ("one\n", folder.read("real.xml"));
    EXPECT_EQ("two\n", elsewhere.read("far.xml"));
    EXPECT_EQ("three\n", folder.read("missing.xml"));
    EXPECT_EQ("real.xml", link_target(folder.file("link")));
    EXPECT_EQ("link", link_target(folder.file("link2")));
    EXPECT_EQ(elsewhere.file("far.xml"), link_target(folder.file("far")));
    EXPECT_EQ("missing.xml", link_target(folder.file("dangling")));
    EXPECT_EQ(
        (std::vector<std::string>{"dangling", "far", "link", "link2", "missing.xml", "real.xml"}),
        entries(folder.path()));
    EXPECT_EQ(std::vector<std::string>{"far.xml"}, entries(elsewhere.path()));
}

// A pipe (like /dev/stdout or /dev/null) is written as it is, not replaced.
TEST(ReplaceFile, APipeIsWrittenInPlace) {
    ScratchFolder folder;
    const std::string pipe = folder.file("pipe");
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    std::string received;
    std::thread reader([&] {
        std::ifstream in(pipe, std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    const bool written = replaceFile(pipe, "through the pipe\n");
    reader.join();
    EXPECT_TRUE(written);
    EXPECT_EQ("through the pipe\n", received);
    struct stat info;
    ASSERT_EQ(0, lstat(pipe.c_str(), &info));
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(std::vector<std::string>{"pipe"}, entries(folder.path()));
}

}  // namespace
