/*
 * Stopwatch on gettimeofday in seconds: start and stop record wall-clock readings, and elapsed
 * gives stop minus start, or the time since start while running.
 */
#include "core/timer.h"

#include <sys/time.h>

namespace {

double now() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6;
}

}  // namespace

Timer::Timer() : startTime(0.0), stopTime(0.0), running(false) {}

Timer::~Timer() {}

void Timer::reset() {
    startTime = 0.0;
    stopTime = 0.0;
    running = false;
}

void Timer::start() {
    startTime = now();
    running = true;
}

void Timer::stop() {
    stopTime = now();
    running = false;
}

double Timer::elapsed() const {
    if (!running) return stopTime - startTime;
    timeval tv;
    gettimeofday(&tv, nullptr);
    // Equals now() minus startTime, with the whole seconds subtracted first and the small
    // microsecond part added after.
    return (static_cast<double>(tv.tv_sec) - startTime) + static_cast<double>(tv.tv_usec) * 1e-6;
}

void Timer::calibrate() {}

Timer* timerFactory() { return new Timer(); }
