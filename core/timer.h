#pragma once

// Wall-clock stopwatch in seconds, read with gettimeofday.
class Timer {
  public:
    Timer();
    ~Timer();

    void reset();
    void start();
    void stop();
    double elapsed() const;

    static void calibrate();

  private:
    double startTime;
    double stopTime;
    bool running;
};

// A new stopped Timer at zero; the caller owns it.
Timer* timerFactory();
