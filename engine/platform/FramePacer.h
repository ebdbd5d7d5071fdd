#pragma once
// Paces the window's frame loop by the target frame rate, or leaves it to vertical sync.

namespace engine {

class FramePacer {
 public:
  // Rate used when the game sets no target (-1 or 0): a phone's usual 60 Hz.
  static constexpr int kDefaultFrameRate = 60;

  // Swap interval to ask the driver for: vSyncCount clamped to 0..4.
  static int SwapInterval(int vSyncCount);

  // Seconds one frame should last. With vertical sync on and honoured by the driver the swap
  // paces the loop and this answers 0; otherwise the target rate (or the display's refresh
  // divided by vSyncCount when vertical sync was asked for but is not available).
  static double FrameInterval(int targetFrameRate, int vSyncCount, bool vsyncActive,
                              int refreshRate);

  // Seconds to sleep after a frame that ends at `now`. Deadlines advance by `interval` so
  // small oversleeps do not drift the rate; a frame that overran by more than one interval
  // restarts the schedule instead of racing to catch up.
  double SleepSeconds(double now, double interval);

 private:
  double deadline_ = -1;
};

}  // namespace engine
