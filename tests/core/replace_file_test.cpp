#include "core/replace_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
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

// Makes the calling process (a child of the test) a mount namespace of its
// own whose mounts stay its own; false where the system allows none.
bool enter_mount_namespace() {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWNS) != 0) {
        // Without the right to mount, a user namespace may still give it.
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        const std::string uid_map = "0 " + std::to_string(uid) + " 1\n";
        const std::string gid_map = "0 " + std::to_string(gid) + " 1\n";
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << uid_map;
        std::ofstream("/proc/self/gid_map") << gid_map;
    }
    return mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

struct stat status_of(const std::string& path) {
    struct stat info = {};
    if (lstat(path.c_str(), &info) != 0) ADD_FAILURE() << "no file " << path;
    return info;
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
    const int status = in_child([&] {
        if (!enter_mount_namespace()) return 77;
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

// The open file behind standard output or standard error gets the text
// after what it holds, whether the shell opened it with `>>` or `>`, named
// as /dev/stdout, /dev/stderr or through a link to them; nothing is cut.
TEST(ReplaceFile, StandardOutputGetsTheTextAfterWhatItHolds) {
    const struct {
        const char* name;
        bool link;  // named through a link "output.xml" to `name`
        int stream;
        bool append;
    } cases[] = {
        {"/dev/stdout", false, STDOUT_FILENO, true}, {"/dev/stdout", false, STDOUT_FILENO, false},
        {"/dev/stdout", true, STDOUT_FILENO, true},  {"/dev/stdout", true, STDOUT_FILENO, false},
        {"/dev/stderr", false, STDERR_FILENO, true}, {"/proc/self/fd/1", true, STDOUT_FILENO, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.link ? " through a link" : "") +
                     (c.append ? ", >>" : ", >"));
        ScratchFolder folder;
        folder.write("log", c.append ? "earlier\n" : "");
        if (c.link) {
            ASSERT_EQ(0, symlink(c.name, folder.file("output.xml").c_str()));
        }
        const std::string target = c.link ? folder.file("output.xml") : c.name;
        const int status = in_child([&] {
            const int log =
                open(folder.file("log").c_str(), c.append ? O_WRONLY | O_APPEND : O_WRONLY);
            if (log < 0 || dup2(log, c.stream) < 0) return 2;
            if (write(c.stream, "report\n", 7) != 7) return 2;
            return replaceFile(target, "<korvex/>\n") ? 0 : 1;
        });
        EXPECT_EQ(0, status);
        EXPECT_EQ(std::string(c.append ? "earlier\n" : "") + "report\n<korvex/>\n",
                  folder.read("log"));
        const std::vector<std::string> names = c.link
                                                   ? std::vector<std::string>{"log", "output.xml"}
                                                   : std::vector<std::string>{"log"};
        EXPECT_EQ(names, entries(folder.path()));
    }
}

// Every name of a file with several links shows the new text: the file is
// written in place, not replaced by a new one under one of its names.
TEST(ReplaceFile, AFileWithSeveralLinksIsWrittenInPlace) {
    ScratchFolder folder;
    folder.write("first.xml", kOld);
    ASSERT_EQ(0, link(folder.file("first.xml").c_str(), folder.file("second.xml").c_str()));
    const ino_t inode = status_of(folder.file("first.xml")).st_ino;
    ASSERT_TRUE(replaceFile(folder.file("second.xml"), "new\n"));
    EXPECT_EQ("new\n", folder.read("first.xml"));
    EXPECT_EQ("new\n", folder.read("second.xml"));
    EXPECT_EQ(inode, status_of(folder.file("second.xml")).st_ino);
    EXPECT_EQ((std::vector<std::string>{"first.xml", "second.xml"}), entries(folder.path()));
}

// A name of 255 bytes, the longest a folder holds, directly and behind a link.
TEST(ReplaceFile, TheLongestNameIsWritten) {
    const std::string name = std::string(251, 'r') + ".xml";
    ScratchFolder folder;
    folder.write(name, kOld);
    ASSERT_EQ(0, symlink(name.c_str(), folder.file("output.xml").c_str()));
    ASSERT_TRUE(replaceFile(folder.file(name), "one\n"));
    EXPECT_EQ("one\n", folder.read(name));
    ASSERT_TRUE(replaceFile(folder.file("output.xml"), "two\n"));
    EXPECT_EQ("two\n", folder.read(name));
    EXPECT_EQ((std::vector<std::string>{"output.xml", name}), entries(folder.path()));
}

// A file past 2 GiB keeps its mode: its status is read, not taken as a
// missing file (the 32-bit build needs 64-bit file offsets for that).
TEST(ReplaceFile, AFileLargerThanTwoGibibytesKeepsItsMode) {
    ScratchFolder folder;
    const std::string file = folder.file("output.xml");
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    const bool made = ftruncate64(fd, off64_t(3) << 30) == 0;
    close(fd);
    if (!made) GTEST_SKIP() << "the file system holds no file of 3 GiB";
    ASSERT_EQ(0, chmod(file.c_str(), 0600));
    ASSERT_TRUE(replaceFile(file, "new\n"));
    EXPECT_EQ("new\n", folder.read("output.xml"));
    EXPECT_EQ(0600u, status_of(file).st_mode & 07777);
    EXPECT_EQ(std::vector<std::string>{"output.xml"}, entries(folder.path()));
}

// The user the permission cases run as: nobody when the tests run as root,
// else the user running them.
const uid_t kUser = geteuid() == 0 ? 65534 : geteuid();
const gid_t kGroup = geteuid() == 0 ? 65534 : getegid();

// Runs `work` in a child as kUser and answers its exit status.
template <typename Work>
int as_user(Work work) {
    return in_child([&] {
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kGroup) != 0 || setuid(kUser) != 0)) {
            return 3;
        }
        return work();
    });
}

// What the kernel's open allows is written, and what it refuses is refused
// with nothing changed; a file that a new file cannot stand in for (a folder
// the user cannot write, another owner) is written in place and keeps its
// owner.
TEST(ReplaceFile, TheOpensPermissionsDecideAndOwnersStay) {
    const bool root = geteuid() == 0;
    const struct {
        const char* what;
        mode_t folder_mode;
        uid_t owner;  // of the file
        mode_t file_mode;
        bool written;
    } cases[] = {
        {"a writable file in a folder the user cannot write", 0555, kUser, 0644, true},
        {"a read-only file", 0755, kUser, 0444, false},
        {"another owner's file the user may write", 0755, 0, 0666, true},
        {"another owner's file the user may not write", 0755, 0, 0644, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.owner != kUser && !root) {
            std::cout << "skipped without root: " << c.what << "\n";
            continue;
        }
        ScratchFolder scratch;
        ASSERT_EQ(0, chmod(scratch.path().c_str(), 0755));
        const std::string folder = scratch.file("results");
        const std::string file = folder + "/out.xml";
        ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
        std::ofstream(file) << kOld;
        ASSERT_EQ(0, chown(file.c_str(), c.owner, c.owner == 0 ? 0 : kGroup));
        ASSERT_EQ(0, chmod(file.c_str(), c.file_mode));
        ASSERT_EQ(0, chown(folder.c_str(), kUser, kGroup));
        ASSERT_EQ(0, chmod(folder.c_str(), c.folder_mode));
        const struct stat before = status_of(file);

        EXPECT_EQ(c.written ? 0 : 1, as_user([&] { return replaceFile(file, "new\n") ? 0 : 1; }));
        chmod(folder.c_str(), 0755);
        EXPECT_EQ(c.written ? "new\n" : kOld, scratch.read("results/out.xml"));
        const struct stat after = status_of(file);
        EXPECT_EQ(before.st_ino, after.st_ino);
        EXPECT_EQ(before.st_uid, after.st_uid);
        EXPECT_EQ(before.st_mode, after.st_mode);
        EXPECT_EQ(std::vector<std::string>{"out.xml"}, entries(folder));
    }
}

// Run by root, a file of another owner is replaced whole and keeps its owner,
// group and mode.
TEST(ReplaceFile, RootKeepsAnotherOwnersFileTheirs) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can make a file of another owner";
    ScratchFolder folder;
    folder.write("out.xml", kOld);
    const std::string file = folder.file("out.xml");
    ASSERT_EQ(0, chown(file.c_str(), 65534, 65534));
    ASSERT_EQ(0, chmod(file.c_str(), 0640));
    ASSERT_TRUE(replaceFile(file, "new\n"));
    EXPECT_EQ("new\n", folder.read("out.xml"));
    const struct stat info = status_of(file);
    EXPECT_EQ(65534u, info.st_uid);
    EXPECT_EQ(65534u, info.st_gid);
    EXPECT_EQ(0640u, info.st_mode & 07777);
    EXPECT_EQ(std::vector<std::string>{"out.xml"}, entries(folder.path()));
}

// A file mounted over another name (a container's `-v file:file`) cannot be
// renamed over; it is written in place, and the file mounted shows the text.
TEST(ReplaceFile, ABindMountedFileIsWrittenInPlace) {
    ScratchFolder folder;
    folder.write("source.xml", kOld);
    folder.write("mounted.xml", "under the mount\n");
    const int status = in_child([&] {
        if (!enter_mount_namespace()) return 77;
        if (mount(folder.file("source.xml").c_str(), folder.file("mounted.xml").c_str(), nullptr,
                  MS_BIND, nullptr) != 0) {
            return 77;
        }
        if (!replaceFile(folder.file("mounted.xml"), "new\n")) return 1;
        std::ifstream in(folder.file("mounted.xml"));
        const std::string seen((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        if (seen != "new\n") return 2;
        if (entries(folder.path()) != std::vector<std::string>{"mounted.xml", "source.xml"}) {
            return 3;
        }
        return 0;
    });
    if (status == 77) GTEST_SKIP() << "no mount namespace can be made here";
    EXPECT_EQ(0, status) << "1: refused, 2: the mounted file kept its text, 3: a stray file";
    EXPECT_EQ("new\n", folder.read("source.xml"));
    EXPECT_EQ("under the mount\n", folder.read("mounted.xml"));
}

// An interrupt while the new file exists waits until it is renamed or
// removed: the folder then holds the old file or the whole new one, and
// nothing else.
TEST(ReplaceFile, AnInterruptLeavesTheOldFileOrTheWholeNewOne) {
    const std::string first(4 << 20, 'a');
    const std::string second(4 << 20, 'b');
    ScratchFolder folder;
    folder.write("out.xml", kOld);
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGINT, SIG_DFL);
        for (unsigned n = 0;; ++n) replaceFile(folder.file("out.xml"), n % 2 ? first : second);
    }
    ASSERT_GT(child, 0);
    // Waits until the folder holds a second name, the new file, then interrupts.
    bool seen = false;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!seen && std::chrono::steady_clock::now() < give_up) {
        seen = entries(folder.path()).size() > 1;
    }
    kill(child, SIGINT);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(seen) << "the new file never showed";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    EXPECT_EQ(std::vector<std::string>{"out.xml"}, entries(folder.path()));
    const std::string kept = folder.read("out.xml");
    EXPECT_TRUE(kept == first || kept == second) << kept.size() << " bytes";
}

// Root following a link that another user planted in a world-writable sticky
// folder is refused by the kernel where it protects such links; the file the
// link leads to stays as it was.
TEST(ReplaceFile, AProtectedLinkIsRefusedAsTheKernelRefusesIt) {
    std::ifstream setting("/proc/sys/fs/protected_symlinks");
    int protectedLinks = 0;
    setting >> protectedLinks;
    if (geteuid() != 0 || protectedLinks != 1) {
        GTEST_SKIP() << "needs root and fs.protected_symlinks = 1";
    }
    ScratchFolder folder;
    folder.write("system.txt", kOld);
    const std::string shared = folder.file("shared");
    ASSERT_EQ(0, mkdir(shared.c_str(), 0755));
    ASSERT_EQ(0, chmod(shared.c_str(), 01777));
    const std::string planted = shared + "/out.xml";
    ASSERT_EQ(0, symlink(folder.file("system.txt").c_str(), planted.c_str()));
    ASSERT_EQ(0, lchown(planted.c_str(), 65534, 65534));
    EXPECT_FALSE(replaceFile(planted, "new\n"));
    EXPECT_EQ(kOld, folder.read("system.txt"));
    EXPECT_EQ(std::vector<std::string>{"out.xml"}, entries(shared));
}

}  // namespace
