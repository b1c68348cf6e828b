#include "files/replace_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/fs.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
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

// A folder "results" (mode 0755, in a scratch folder of mode 0755) holding
// "out.xml" with the old text.
struct ResultsFolder {
    ResultsFolder() {
        chmod(scratch.path().c_str(), 0755);
        if (mkdir(folder.c_str(), 0755) != 0) ADD_FAILURE() << "cannot make " << folder;
        scratch.write("results/out.xml", kOld);
    }
    std::string read() const { return scratch.read("results/out.xml"); }

    ScratchFolder scratch;
    const std::string folder = scratch.file("results");
    const std::string file = folder + "/out.xml";
};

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

// Makes files in `folder` until the file system refuses one: no inode is
// left.
void use_up_inodes(const std::string& folder) {
    for (int n = 0;; ++n) {
        const int fd = open((folder + "/inode-" + std::to_string(n)).c_str(),
                            O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) return;
        close(fd);
    }
}

// Writes to a file in `folder` until the file system is full.
void use_up_room(const std::string& folder) {
    const int fd = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    const std::string block(4096, 'f');
    while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
    }
    if (fd >= 0) close(fd);
}

// A full disk, or one without an inode for a new file: a small tmpfs in a
// mount namespace of a child, where the system lets the test make one. The
// old file stays byte for byte; it is never cut for want of a new file.
TEST(ReplaceFile, AFullDiskKeepsTheOldFile) {
    for (bool inodes : {false, true}) {
        SCOPED_TRACE(inodes ? "no inode left" : "no room left");
        ScratchFolder folder;
        const std::string disk = folder.file("disk");
        ASSERT_EQ(0, mkdir(disk.c_str(), 0755));
        const int status = in_child([&] {
            if (!enter_mount_namespace()) return 77;
            if (mount("korvex-test", disk.c_str(), "tmpfs", 0, "size=64k,nr_inodes=64") != 0) {
                return 77;
            }
            const std::string file = disk + "/out.xml";
            std::ofstream(file) << kOld;
            if (inodes) use_up_inodes(disk);
            const std::vector<std::string> before = entries(disk);
            if (replaceFile(file, std::string(1 << 20, 'x'))) return 1;
            std::ifstream in(file);
            const std::string kept((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            if (kept != kOld) return 2;
            if (entries(disk) != before) return 3;
            return 0;
        });
        if (status == 77) GTEST_SKIP() << "no small file system can be made here";
        EXPECT_EQ(0, status) << "1: replaced, 2: old file changed, 3: a stray file";
    }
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

// A standard stream open only for reading is no way to write the file it
// names: a device is written as opened, a regular file replaced.
TEST(ReplaceFile, AStreamOpenOnlyForReadingIsNotWrittenThrough) {
    const struct {
        const char* what;
        const char* link;  // what "output.xml" leads to
        int stream;        // opened for reading on `on`
        const char* on;    // a path, or "log" for the folder's log
        const char* log;   // the log afterwards
    } cases[] = {
        {"/dev/null with standard error read from it", "/dev/null", STDERR_FILENO, "/dev/null",
         "earlier\n"},
        {"a regular file that standard output reads", "/dev/stdout", STDOUT_FILENO, "log",
         "<korvex/>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        folder.write("log", "earlier\n");
        ASSERT_EQ(0, symlink(c.link, folder.file("output.xml").c_str()));
        const std::string on = std::string(c.on) == "log" ? folder.file("log") : c.on;
        const int status = in_child([&] {
            const int reading = open(on.c_str(), O_RDONLY);
            if (reading < 0 || dup2(reading, c.stream) < 0) return 2;
            return replaceFile(folder.file("output.xml"), "<korvex/>\n") ? 0 : 1;
        });
        EXPECT_EQ(0, status);
        EXPECT_EQ(c.log, folder.read("log"));
        EXPECT_EQ((std::vector<std::string>{"log", "output.xml"}), entries(folder.path()));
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
        const ResultsFolder results;
        const std::string& folder = results.folder;
        const std::string& file = results.file;
        ASSERT_EQ(0, chown(file.c_str(), c.owner, c.owner == 0 ? 0 : kGroup));
        ASSERT_EQ(0, chmod(file.c_str(), c.file_mode));
        ASSERT_EQ(0, chown(folder.c_str(), kUser, kGroup));
        ASSERT_EQ(0, chmod(folder.c_str(), c.folder_mode));
        const struct stat before = status_of(file);

        EXPECT_EQ(c.written ? 0 : 1, as_user([&] { return replaceFile(file, "new\n") ? 0 : 1; }));
        chmod(folder.c_str(), 0755);
        EXPECT_EQ(c.written ? "new\n" : kOld, results.read());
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
// renamed over; it is written in place and the file mounted shows the text,
// also where the mount point lies on a full file system that the new file
// would have gone to.
TEST(ReplaceFile, ABindMountedFileIsWrittenInPlace) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "the mount point on a full file system" : "beside its source");
        ScratchFolder folder;
        folder.write("source.xml", kOld);
        const std::string below = full ? folder.file("disk") : folder.path();
        if (full) {
            ASSERT_EQ(0, mkdir(below.c_str(), 0755));
        } else {
            folder.write("mounted.xml", "under the mount\n");
        }
        const std::string mounted = below + "/mounted.xml";
        const int status = in_child([&] {
            if (!enter_mount_namespace()) return 77;
            if (full) {
                if (mount("korvex-test", below.c_str(), "tmpfs", 0, "size=64k") != 0) return 77;
                std::ofstream(mounted) << "under the mount\n";
                use_up_room(below);
            }
            const std::vector<std::string> names = entries(below);
            if (mount(folder.file("source.xml").c_str(), mounted.c_str(), nullptr, MS_BIND,
                      nullptr) != 0) {
                return 77;
            }
            if (!replaceFile(mounted, "new\n")) return 1;
            std::ifstream in(mounted);
            const std::string seen((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            if (seen != "new\n") return 2;
            return entries(below) == names ? 0 : 3;
        });
        if (status == 77) GTEST_SKIP() << "no mount namespace can be made here";
        EXPECT_EQ(0, status) << "1: refused, 2: the mounted file kept its text, 3: a stray file";
        EXPECT_EQ("new\n", folder.read("source.xml"));
        if (!full) {
            EXPECT_EQ("under the mount\n", folder.read("mounted.xml"));
        }
    }
}

// An access list in the kernel's binary form: version 2, then per entry its
// tag, permissions and id (of a named user or group, else kNoId).
struct AclEntry {
    uint16_t tag;
    uint16_t permissions;
    uint32_t id;
};
const uint16_t kOwner = 0x01, kNamedUser = 0x02, kOwningGroup = 0x04, kMask = 0x10, kOthers = 0x20;
const uint32_t kNoId = 0xffffffff;

std::string acl(const std::vector<AclEntry>& list) {
    std::string bytes;
    const auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(char((value >> (8 * i)) & 0xff));
    };
    put(2, 4);
    for (const AclEntry& entry : list) {
        put(entry.tag, 2);
        put(entry.permissions, 2);
        put(entry.id, 4);
    }
    return bytes;
}

using Attributes = std::vector<std::pair<std::string, std::string>>;

// The extended attributes of a file, names and values, sorted.
Attributes attributes_of(const std::string& path) {
    Attributes found;
    char names[4096];
    const ssize_t size = listxattr(path.c_str(), names, sizeof names);
    for (ssize_t start = 0; start < size;) {
        const std::string name(names + start);
        start += ssize_t(name.size()) + 1;
        char value[4096];
        const ssize_t length = getxattr(path.c_str(), name.c_str(), value, sizeof value);
        found.emplace_back(name, std::string(value, length < 0 ? 0 : size_t(length)));
    }
    std::sort(found.begin(), found.end());
    return found;
}

// A file keeps exactly its own extended attributes and mode: its access list
// and user attributes go with it, and it takes none from its folder.
TEST(ReplaceFile, AFileKeepsExactlyItsAttributesAndMode) {
    const std::string named = acl({{kOwner, 6, kNoId},
                                   {kNamedUser, 6, 65534},
                                   {kOwningGroup, 4, kNoId},
                                   {kMask, 6, kNoId},
                                   {kOthers, 4, kNoId}});
    const std::string inherited = acl({{kOwner, 7, kNoId},
                                       {kNamedUser, 7, 65534},
                                       {kOwningGroup, 5, kNoId},
                                       {kMask, 7, kNoId},
                                       {kOthers, 5, kNoId}});
    const struct {
        const char* what;
        Attributes file;
        Attributes folder;
        mode_t mode;  // of the file, set by its access list where it has one
    } cases[] = {
        {"an access list naming a user, and a user attribute",
         {{"system.posix_acl_access", named}, {"user.korvex", "kept"}},
         {},
         0664},
        {"no access list, in a folder with a default one",
         {},
         {{"system.posix_acl_default", inherited}},
         0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ResultsFolder results;
        const std::string& folder = results.folder;
        const std::string& file = results.file;
        ASSERT_EQ(0, chmod(file.c_str(), 0644));
        for (const auto& set :
             {std::make_pair(&file, &c.file), std::make_pair(&folder, &c.folder)}) {
            for (const auto& attribute : *set.second) {
                if (setxattr(set.first->c_str(), attribute.first.c_str(), attribute.second.data(),
                             attribute.second.size(), 0) != 0) {
                    GTEST_SKIP() << "the file system keeps no user attributes or access lists";
                }
            }
        }
        const Attributes before = attributes_of(file);
        ASSERT_EQ(c.file.size(), before.size());
        ASSERT_EQ(c.mode, status_of(file).st_mode & 07777);

        ASSERT_TRUE(replaceFile(file, "new\n"));
        EXPECT_EQ("new\n", results.read());
        EXPECT_EQ(before, attributes_of(file));
        EXPECT_EQ(c.mode, status_of(file).st_mode & 07777);
        EXPECT_EQ(std::vector<std::string>{"out.xml"}, entries(folder));
    }
}

// Runs chattr with `flags` on `path`; false where it cannot (it needs root and
// a file system with such flags).
bool chattr(const std::string& flags, const std::string& path) {
    return std::system(("chattr " + flags + " '" + path + "' 2>/dev/null").c_str()) == 0;
}

// A folder that is append-only or immutable keeps its names: the file in it
// is written in place, and nothing is left beside it.
TEST(ReplaceFile, AnAppendOnlyOrImmutableFolderIsWrittenInPlace) {
    for (const std::string flag : {"a", "i"}) {
        SCOPED_TRACE("chattr +" + flag);
        const ResultsFolder results;
        const std::string& folder = results.folder;
        const std::string& file = results.file;
        const ino_t inode = status_of(file).st_ino;
        if (!chattr("+" + flag, folder)) GTEST_SKIP() << "chattr needs root and file flags";
        const bool written = replaceFile(file, "new\n");
        const std::vector<std::string> names = entries(folder);
        ASSERT_TRUE(chattr("-" + flag, folder));
        EXPECT_TRUE(written);
        EXPECT_EQ("new\n", results.read());
        EXPECT_EQ(inode, status_of(file).st_ino);
        EXPECT_EQ(std::vector<std::string>{"out.xml"}, names);
    }
}

// The descriptor limit that leaves `free` (at least 1) descriptors unused.
rlim_t limit_leaving(int free) {
    for (int fd = 0;; ++fd) {
        if (fcntl(fd, F_GETFD) < 0 && --free == 0) return rlim_t(fd) + 1;
    }
}

// A shortage on the way to the new file, or a planted name, fails the call
// and keeps the old text byte for byte with nothing left beside it; it never
// cuts the file. Each case writes under a file-size limit of 0, so that a
// file cut and written in place would lose its text.
TEST(ReplaceFile, AShortageForTheNewFileKeepsTheOldText) {
    const struct {
        const char* what;
        bool unreadable_folder;  // the user's file in root's folder of mode 0733
        int free_descriptors;    // 0: no limit
        int planted;             // names ".korvex-PID-N" made beforehand
    } cases[] = {
        {"a folder the user may write but not read", true, 0, 0},
        {"no descriptor for the folder", false, 1, 0},
        {"no descriptor for the new file", false, 2, 0},
        {"200 names .korvex-PID-N made beforehand", false, 0, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.unreadable_folder && geteuid() != 0) {
            std::cout << "skipped without root: " << c.what << "\n";
            continue;
        }
        const ResultsFolder results;
        const std::string& folder = results.folder;
        const std::string& file = results.file;
        if (c.unreadable_folder) {
            ASSERT_EQ(0, chown(file.c_str(), kUser, kGroup));
            ASSERT_EQ(0, chmod(folder.c_str(), 0733));
        }
        const auto work = [&] {
            std::vector<std::string> planted;
            for (int n = 0; n < c.planted; ++n) {
                planted.push_back(folder + "/.korvex-" + std::to_string(getpid()) + "-" +
                                  std::to_string(n));
                std::ofstream(planted.back()) << "planted\n";
            }
            const struct rlimit nothing = {0, 0};
            const rlim_t descriptors = c.free_descriptors ? limit_leaving(c.free_descriptors) : 0;
            const struct rlimit bound = {descriptors, descriptors};
            if (setrlimit(RLIMIT_FSIZE, &nothing) != 0 ||
                (descriptors && setrlimit(RLIMIT_NOFILE, &bound) != 0)) {
                return 3;
            }
            const bool replaced = replaceFile(file, "new\n");
            for (const std::string& name : planted) unlink(name.c_str());
            return replaced ? 1 : 0;
        };
        const int status = c.unreadable_folder ? as_user(work) : in_child(work);
        EXPECT_EQ(0, status) << "1: reported as written, 3: the case could not be set up";
        ASSERT_EQ(0, chmod(folder.c_str(), 0755));
        EXPECT_EQ(kOld, results.read());
        EXPECT_EQ(std::vector<std::string>{"out.xml"}, entries(folder));
    }
}

// The calls on the way to a new file that a test can have refused.
enum class Call {
    make,    // openat of a name in the open folder, exclusive: the new file
    carry,   // fchmod: giving the new file the old one's mode
    rename,  // renaming the new file over the old one
};

#if defined(__x86_64__)
const uint32_t kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__i386__)
const uint32_t kAuditArch = AUDIT_ARCH_I386;
#else
const uint32_t kAuditArch = 0;
#endif

// Makes `call` fail with `error` in the calling process (a child of the
// test) through a seccomp filter; false where none can be set (an emulator).
bool refuse(Call call, int error) {
    const sock_filter allow = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    const sock_filter fail = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | uint32_t(error));
    const auto load = [](size_t offset) -> sock_filter {
        return BPF_STMT(BPF_LD | BPF_W | BPF_ABS, uint32_t(offset));
    };
    const auto is = [](uint32_t value, uint8_t yes, uint8_t no) -> sock_filter {
        return BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, yes, no);
    };
    std::vector<sock_filter> program = {load(offsetof(seccomp_data, arch)), is(kAuditArch, 1, 0),
                                        allow, load(offsetof(seccomp_data, nr))};
    if (call == Call::make) {
        // openat(folder, name, ... O_EXCL ...) with a folder, not AT_FDCWD.
        const sock_filter exclusive = BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_EXCL, 1, 0);
        program.insert(program.end(),
                       {is(SYS_openat, 0, 4), load(offsetof(seccomp_data, args[0])),
                        is(uint32_t(AT_FDCWD), 2, 0), load(offsetof(seccomp_data, args[2])),
                        exclusive, allow, fail});
    } else {
        std::vector<uint32_t> numbers = {SYS_fchmod};
        if (call == Call::rename) numbers = {SYS_rename, SYS_renameat, SYS_renameat2};
        for (uint32_t number : numbers) program.insert(program.end(), {is(number, 0, 1), fail});
        program.push_back(allow);
    }
    const sock_fprog filter = {static_cast<unsigned short>(program.size()), program.data()};
    return kAuditArch != 0 && prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// One rule decides every refusal on the way to the new file: making it,
// giving it what the old one carries, renaming it. A shortage or an I/O error
// fails the write and keeps the old text; any other refusal (a file system
// that makes or renames no files, say) writes the file in place, as `>` does.
TEST(ReplaceFile, EveryRefusalOnTheWayToTheNewFileFollowsOneRule) {
    const struct {
        Call call;
        int error;
        bool in_place;  // else the write fails
    } cases[] = {
        {Call::make, ENOSYS, true},   {Call::make, EOPNOTSUPP, true}, {Call::make, EINVAL, true},
        {Call::make, ENOENT, true},   {Call::make, EIO, false},       {Call::make, ENOSPC, false},
        {Call::carry, EPERM, true},   {Call::carry, EIO, false},      {Call::carry, EDQUOT, false},
        {Call::rename, ENOSYS, true}, {Call::rename, EPERM, true},    {Call::rename, EINVAL, true},
        {Call::rename, EIO, false},   {Call::rename, ENOSPC, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.call == Call::make    ? "making"
                                 : c.call == Call::carry ? "carrying"
                                                         : "renaming") +
                     " refused with " + strerror(c.error));
        const ResultsFolder results;
        const ino_t inode = status_of(results.file).st_ino;
        const int status = in_child([&] {
            if (!refuse(c.call, c.error)) return 77;
            return replaceFile(results.file, "new\n") ? 0 : 1;
        });
        if (status == 77) GTEST_SKIP() << "no system call can be refused here (an emulator)";
        EXPECT_EQ(c.in_place ? 0 : 1, status);
        EXPECT_EQ(c.in_place ? "new\n" : kOld, results.read());
        EXPECT_EQ(inode, status_of(results.file).st_ino);
        EXPECT_EQ(std::vector<std::string>{"out.xml"}, entries(results.folder));
    }
}

// A link to a file of /proc, which makes no new files, is written as `>`
// writes it: here the host's domain name in a name space of the child's own.
TEST(ReplaceFile, AFileWhereNoNewFileCanBeMadeIsWrittenInPlace) {
    ScratchFolder folder;
    const std::string link = folder.file("output.xml");
    ASSERT_EQ(0, symlink("/proc/sys/kernel/domainname", link.c_str()));
    const int status = in_child([&] {
        if (unshare(CLONE_NEWUTS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWUTS) != 0) return 77;
        if (!replaceFile(link, "korvex-test\n")) return 1;
        std::ifstream in("/proc/sys/kernel/domainname");
        std::string name;
        std::getline(in, name);
        return name == "korvex-test" ? 0 : 2;
    });
    if (status == 77) GTEST_SKIP() << "no name space of its own for the domain name";
    EXPECT_EQ(0, status) << "1: refused, 2: not written";
    EXPECT_EQ(std::vector<std::string>{"output.xml"}, entries(folder.path()));
}

// The inode flags of a file (FS_IOC_GETFLAGS), or -1 where it has none.
int flags_of(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = -1;
    if (fd < 0 || ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) flags = -1;
    if (fd >= 0) close(fd);
    return flags;
}

// A file keeps exactly the inode flags a user set on it, as `>` keeps them:
// none lost, none taken from its folder; and it is still replaced by a new
// file, not written in place.
TEST(ReplaceFile, AFileKeepsItsInodeFlags) {
    const struct {
        const char* file;    // chattr flags of the file
        const char* folder;  // and of its folder, which new files inherit
    } cases[] = {
        {"+dA", ""},
        {"+suSct", ""},
        {"", "+dAS"},
        {"+d", "+AS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("file ") + c.file + ", folder " + c.folder);
        const ResultsFolder results;
        const ino_t inode = status_of(results.file).st_ino;
        if ((*c.file && !chattr(c.file, results.file)) ||
            (*c.folder && !chattr(c.folder, results.folder))) {
            GTEST_SKIP() << "chattr needs root and a file system with these flags";
        }
        const int before = flags_of(results.file);
        ASSERT_TRUE(replaceFile(results.file, "new\n"));
        EXPECT_EQ("new\n", results.read());
        EXPECT_EQ(before, flags_of(results.file));
        EXPECT_NE(inode, status_of(results.file).st_ino);
        EXPECT_EQ(std::vector<std::string>{"out.xml"}, entries(results.folder));
    }
}

// The project ID of a file, or -1 where none can be read.
long long project_of(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct fsxattr status = {};
    const bool read = fd >= 0 && ioctl(fd, FS_IOC_FSGETXATTR, &status) == 0;
    if (fd >= 0) close(fd);
    return read ? static_cast<long long>(status.fsx_projid) : -1;
}

// Sets the project ID of `path`, and with `inherit` has new files in it take
// it; false where it cannot.
bool set_project(const std::string& path, unsigned project, bool inherit) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct fsxattr status = {};
    bool set = fd >= 0 && ioctl(fd, FS_IOC_FSGETXATTR, &status) == 0;
    status.fsx_projid = project;
    if (inherit) status.fsx_xflags |= FS_XFLAG_PROJINHERIT;
    set = set && ioctl(fd, FS_IOC_FSSETXATTR, &status) == 0;
    if (fd >= 0) close(fd);
    return set;
}

// A file keeps its project ID, and takes none from its folder: on an XFS file
// system made for the test in a mount name space of a child, where the
// system lets the test make one (root, loop devices, mkfs.xfs). A folder
// whose new files inherit its project takes no file of another project by a
// rename, so such a file is written in place.
TEST(ReplaceFile, AFileKeepsItsProjectId) {
    const struct {
        unsigned file;    // the file's project ID
        unsigned folder;  // the folder's, which new files in it inherit; 0: none
        bool replaced;    // by a new file, else written in place
    } cases[] = {{42, 0, true}, {7, 7, true}, {0, 7, false}, {42, 7, false}};
    ScratchFolder scratch;
    if (project_of(scratch.path()) < 0) {
        GTEST_SKIP() << "project IDs cannot be read here (an emulator, or a file system without)";
    }
    const std::string image = scratch.file("xfs.img");
    const std::string disk = scratch.file("disk");
    ASSERT_EQ(0, mkdir(disk.c_str(), 0755));
    if (std::system(
            ("truncate -s 320M '" + image + "' && mkfs.xfs -q '" + image + "' >/dev/null 2>&1")
                .c_str()) != 0) {
        GTEST_SKIP() << "no XFS file system can be made here (mkfs.xfs)";
    }
    for (const auto& c : cases) {
        SCOPED_TRACE("file " + std::to_string(c.file) + ", folder " + std::to_string(c.folder));
        const int status = in_child([&] {
            if (!enter_mount_namespace() ||
                std::system(("mount -o loop '" + image + "' '" + disk + "' 2>/dev/null").c_str()) !=
                    0) {
                return 77;
            }
            // A folder of the case's own on the file system that all cases share.
            const std::string folder = disk + "/results-" + std::to_string(&c - cases);
            const std::string file = folder + "/out.xml";
            const bool made = mkdir(folder.c_str(), 0755) == 0;
            std::ofstream(file) << kOld;
            struct stat before = {};
            int result = 0;
            if (!made || !set_project(file, c.file, false) ||
                !set_project(folder, c.folder, c.folder != 0) ||
                lstat(file.c_str(), &before) != 0) {
                result = 3;
            } else if (!replaceFile(file, "new\n")) {
                result = 1;
            } else if (project_of(file) != c.file) {
                result = 2;
            } else if ((status_of(file).st_ino != before.st_ino) != c.replaced) {
                result = 4;
            } else if (entries(folder) != std::vector<std::string>{"out.xml"}) {
                result = 5;
            }
            std::system(("umount '" + disk + "'").c_str());
            return result;
        });
        if (status == 77) GTEST_SKIP() << "no XFS file system can be mounted here";
        EXPECT_EQ(0, status) << "1: refused, 2: another project, 3: the case could not be set "
                                "up, 4: replaced where it should be written in place or the other "
                                "way, 5: a stray file";
    }
}

// A link to nothing whose file another program makes between the look at the
// link and the open is cut, as the shell's `>` cuts it, never mixed with the
// new text. The other program is staged by following the child's system
// calls: it makes the file as the look returns "no such file".
TEST(ReplaceFile, AFileMadeBehindALinkToNothingMeanwhileIsCut) {
    ScratchFolder folder;
    ASSERT_EQ(0, symlink("target.xml", folder.file("output.xml").c_str()));
    const std::string text(991, 'n');
    const pid_t child = fork();
    if (child == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(77);
        raise(SIGSTOP);
        _exit(replaceFile(folder.file("output.xml"), text) ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFSTOPPED(status) ||
        ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        GTEST_SKIP() << "the system calls of a child cannot be followed here (an emulator)";
    }
    const std::vector<long> looks = {
#ifdef SYS_stat
        SYS_stat,
#endif
#ifdef SYS_stat64
        SYS_stat64,
#endif
#ifdef SYS_newfstatat
        SYS_newfstatat,
#endif
#ifdef SYS_fstatat64
        SYS_fstatat64,
#endif
        SYS_statx,
    };
    long call = -1;
    bool followed = false;  // the kernel tells what each stop is
    bool made = false;
    int pass = 0;  // a signal for the child
    while (ptrace(PTRACE_SYSCALL, child, nullptr, pass) == 0 &&
           waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
        pass = WSTOPSIG(status) == (SIGTRAP | 0x80) ? 0 : WSTOPSIG(status);
        struct __ptrace_syscall_info info = {};
        if (pass != 0 || ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0) {
            continue;
        }
        followed = true;
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY) call = long(info.entry.nr);
        if (info.op == PTRACE_SYSCALL_INFO_EXIT && !made && info.exit.rval == -ENOENT &&
            std::find(looks.begin(), looks.end(), call) != looks.end()) {
            folder.write("target.xml", std::string(4500, 'o'));
            made = true;
        }
    }
    // A child left stopped, should following it have failed, is ended.
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    if (!followed) GTEST_SKIP() << "this kernel does not tell a system call's stops apart";
    EXPECT_TRUE(made) << "the look at the link was not seen";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string kept = folder.read("target.xml");
    EXPECT_EQ(text.size(), kept.size()) << "the new text followed by the other file's tail";
    EXPECT_TRUE(kept == text);
    EXPECT_EQ((std::vector<std::string>{"output.xml", "target.xml"}), entries(folder.path()));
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
