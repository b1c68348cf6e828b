/*
 * Points descriptor 1 at an unnamed temporary file, then restores it and reads the file back once,
 * on text() or destruction; done_ also skips that step when no file could be made.
 */
#include "tests/support/stdout_capture.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <iostream>

StdoutCapture::StdoutCapture() : saved_(-1), file_(-1), done_(false) {
    // Flushing first keeps earlier buffered output out of the file.
    std::cout.flush();
    std::fflush(stdout);
    FILE* scratch = std::tmpfile();
    if (scratch == nullptr) {
        ADD_FAILURE() << "cannot make the capture file";
        done_ = true;
        return;
    }
    // The duplicate keeps the file open after fclose.
    file_ = dup(fileno(scratch));
    std::fclose(scratch);
    saved_ = dup(STDOUT_FILENO);
    dup2(file_, STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture() { finish(); }

std::string StdoutCapture::text() {
    finish();
    return text_;
}

void StdoutCapture::finish() {
    if (done_) return;
    done_ = true;
    std::cout.flush();
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    lseek(file_, 0, SEEK_SET);
    char buffer[4096];
    ssize_t n;
    while ((n = read(file_, buffer, sizeof buffer)) > 0) text_.append(buffer, n);
    close(file_);
}
