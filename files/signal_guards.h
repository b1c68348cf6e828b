// Signal settings held for the lifetime of an object, for the writers of
// result files.
#pragma once

#include <signal.h>

// Ignores SIGXFSZ, so that a file-size limit fails a write instead of ending
// the process; restores what was there.
class FileSizeSignalIgnored {
  public:
    FileSizeSignalIgnored();
    ~FileSizeSignalIgnored();
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

  private:
    struct sigaction saved = {};
    bool restore = false;
};

// Holds the signals that end the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT)
// on the calling thread; one that comes meanwhile is delivered when the
// object goes, so that an interrupt never falls between making a file and
// finishing or removing it.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t saved;
    bool restore = false;
};
