#pragma once

#include <string>
#include <vector>

// What a program run as its own process left behind.
struct ProgramRun {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs `command` (the program's path first, then its arguments) in the
// folder `directory`, its standard input read from `input`, with no proxy
// settings in its environment, and waits for it to end.
ProgramRun run_program(const std::vector<std::string>& command, const std::string& input,
                       const std::string& directory);

// What run_program may set up in the child beyond its folder and input.
struct ProgramSetup {
    // Standard output goes to this file (say "/dev/full") instead of being
    // captured; ProgramRun::out then stays empty.
    std::string out_file;
    // out_file is appended to, as the shell's `>>` opens it; otherwise it is
    // written from its start without being cut.
    bool out_append = false;
    // Limits of the child where not negative. The file-size limit holds for
    // the captured standard error too.
    long long file_size_limit = -1;  // bytes
    long long cpu_seconds = -1;
    long long address_space_limit = -1;  // bytes
    // SIGXFSZ ignored, so that a write beyond the size limit fails with EFBIG;
    // otherwise the signal is at its default and ends the child.
    bool ignore_file_size_signal = false;
};

ProgramRun run_program(const std::vector<std::string>& command, const std::string& input,
                       const std::string& directory, const ProgramSetup& setup);

// A new empty folder below the system's temporary folder, removed with its
// contents when the object goes. A folder that cannot be made fails the test.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes `text` to the file `name` in the folder.
    void write(const std::string& name, const std::string& text) const;
    // The contents of the file `name`; empty when there is none.
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

  private:
    std::string path_;
};
