#pragma once

#include <string>

// Captures what the process writes to standard output (file descriptor 1,
// through printf or std::cout) from construction until text() or destruction.
class StdoutCapture {
  public:
    StdoutCapture();
    ~StdoutCapture();

    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Ends the capture and returns everything written; later calls return
    // the same text.
    std::string text();

  private:
    void finish();

    int saved_;
    int file_;
    bool done_;
    std::string text_;
};
