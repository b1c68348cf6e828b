#include "core/timer.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(Timer, NewAndResetTimersReadZero) {
    Timer* timer = timerFactory();
    EXPECT_EQ(0.0, timer->elapsed());
    timer->start();
    usleep(2000);
    timer->stop();
    EXPECT_GT(timer->elapsed(), 0.0);
    timer->reset();
    EXPECT_EQ(0.0, timer->elapsed());
    delete timer;
}

TEST(Timer, StoppedTimerKeepsItsValueRunningTimerGrows) {
    Timer timer;
    timer.start();
    double first = timer.elapsed();
    usleep(5000);
    double second = timer.elapsed();
    // The running reading subtracts before adding the microseconds, so a
    // reading taken at once may round a hair below zero.
    EXPECT_GT(first, -1e-6);
    EXPECT_GT(second, first);
    EXPECT_GE(second, 0.004);
    timer.stop();
    double stopped = timer.elapsed();
    usleep(2000);
    EXPECT_EQ(stopped, timer.elapsed());
    EXPECT_GE(stopped, second - 1e-6);
    EXPECT_LT(stopped, 5.0);
}

}  // namespace
