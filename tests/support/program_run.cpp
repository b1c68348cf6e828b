/*
 * Runs a program in a forked child whose standard streams are files in a ScratchFolder. The child
 * may get resource limits and has its proxy variables removed. The parent waits for the child,
 * then reads back the captured output and error. The folder is removed when the run returns. The
 * child exits with 126 when its files, folder or limits cannot be set, and with 127 when execv
 * fails.
 */
#include "tests/support/program_run.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened yields an empty text.
    text << in.rdbuf();
    return text.str();
}

// Sets one limit of the calling process; false when it cannot be set.
bool limit(int resource, long long value) {
    // A negative value asks for no limit, which counts as success.
    if (value < 0) return true;
    struct rlimit bound;
    // Soft and hard limits are set alike, so the child cannot raise them again.
    bound.rlim_cur = bound.rlim_max = rlim_t(value);
    return setrlimit(resource, &bound) == 0;
}

}  // namespace

ProgramRun run_program(const std::vector<std::string>& command, const std::string& input,
                       const std::string& directory) {
    return run_program(command, input, directory, ProgramSetup());
}

ProgramRun run_program(const std::vector<std::string>& command, const std::string& input,
                       const std::string& directory, const ProgramSetup& setup) {
    ProgramRun run;
    if (command.empty()) {
        ADD_FAILURE() << "no program to run";
        return run;
    }
    ScratchFolder streams;
    streams.write("in", input);
    const std::string in = streams.file("in");
    const std::string out = setup.out_file.empty() ? streams.file("out") : setup.out_file;
    const std::string err = streams.file("err");

    std::vector<char*> argv;
    // The list ends with a null pointer, as execv requires.
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "cannot start " << command[0];
        return run;
    }
    if (child == 0) {
        int input_fd = open(in.c_str(), O_RDONLY);
        // A given out_file is opened without O_CREAT or O_TRUNC, so it must already exist and
        // keeps its contents; out_append only moves each write to its end.
        int out_fd = setup.out_file.empty()
                         ? open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                         : open(out.c_str(), setup.out_append ? O_WRONLY | O_APPEND : O_WRONLY);
        int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (input_fd < 0 || out_fd < 0 || err_fd < 0 || chdir(directory.c_str()) != 0) _exit(126);
        signal(SIGXFSZ, setup.ignore_file_size_signal ? SIG_IGN : SIG_DFL);
        if (!limit(RLIMIT_FSIZE, setup.file_size_limit) || !limit(RLIMIT_CPU, setup.cpu_seconds) ||
            !limit(RLIMIT_AS, setup.address_space_limit))
            _exit(126);
        dup2(input_fd, STDIN_FILENO);
        dup2(out_fd, STDOUT_FILENO);
        dup2(err_fd, STDERR_FILENO);
        // The variables are cleared in the child only, so the test process's environment stays as
        // it was.
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                 "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
            unsetenv(name);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int wait_status = 0;
    // Retries when a signal interrupts the wait, so the status read afterwards is the child's.
    while (waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal, for example SIGXFSZ or SIGXCPU from the limits, reports -1.
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    if (setup.out_file.empty()) run.out = read_file(out);
    run.err = read_file(err);
    return run;
}

ScratchFolder::ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvex-scratch-XXXXXX").string();
    // On failure path_ names a folder that does not exist, which the destructor recognises by its
    // prefix and leaves alone.
    if (mkdtemp(&pattern[0]) == nullptr) {
        ADD_FAILURE() << "cannot make the scratch folder " << pattern;
        path_ = "/nonexistent/korvex-scratch";
        return;
    }
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (path_.rfind("/nonexistent", 0) != 0) std::filesystem::remove_all(path_, ignored);
}

void ScratchFolder::write(const std::string& name, const std::string& text) const {
    std::ofstream out(file(name), std::ios::binary);
    out << text;
    if (!out) ADD_FAILURE() << "cannot write " << file(name);
}

std::string ScratchFolder::read(const std::string& name) const { return read_file(file(name)); }

bool ScratchFolder::exists(const std::string& name) const {
    return std::filesystem::exists(file(name));
}
