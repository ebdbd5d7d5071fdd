#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"

using engine::FramePacer;

TEST(FramePacerTest, IntervalFollowsTargetRateUnlessVSyncPaces) {
  struct Case {
    int target, vsync;
    bool vsyncActive;
    int refresh;
    double expected;
  };
  const Case cases[] = {
      {60, 0, false, 60, 1.0 / 60},
      {30, 0, false, 60, 1.0 / 30},
      {-1, 0, false, 60, 1.0 / 60},   // no target: the default rate, not a busy loop
      {0, 0, false, 144, 1.0 / 60},
      {30, 1, true, 60, 0.0},         // the swap waits; the target rate is ignored
      {30, 2, false, 120, 2.0 / 120}, // asked-for sync the driver refused: the display rate
      {30, 1, false, 0, 1.0 / 60},    // unknown refresh rate
      {30, 9, false, 60, 4.0 / 60},   // clamped swap interval
      {30, -3, false, 60, 1.0 / 30},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(FramePacer::FrameInterval(c.target, c.vsync, c.vsyncActive, c.refresh), c.expected)
        << "target " << c.target << " vsync " << c.vsync;
  EXPECT_EQ(FramePacer::SwapInterval(-1), 0);
  EXPECT_EQ(FramePacer::SwapInterval(2), 2);
}

TEST(FramePacerTest, DeadlinesDoNotDriftAndOverrunsRestartTheSchedule) {
  FramePacer pacer;
  const double dt = 0.02;
  EXPECT_NEAR(pacer.SleepSeconds(0.0, dt), 0.02, 1e-12);
  // Woke 3 ms late and worked 5 ms: the next deadline still sits on the 20 ms grid.
  EXPECT_NEAR(pacer.SleepSeconds(0.028, dt), 0.012, 1e-12);
  EXPECT_NEAR(pacer.SleepSeconds(0.045, dt), 0.015, 1e-12);
  // A long stall: no burst of zero-length frames afterwards.
  EXPECT_NEAR(pacer.SleepSeconds(1.0, dt), 0.02, 1e-12);
  EXPECT_NEAR(pacer.SleepSeconds(1.021, dt), 0.019, 1e-12);
  // Vertical sync takes over: nothing to sleep, and the schedule starts afresh after.
  EXPECT_EQ(pacer.SleepSeconds(1.5, 0.0), 0.0);
  EXPECT_NEAR(pacer.SleepSeconds(2.0, dt), 0.02, 1e-12);
}
