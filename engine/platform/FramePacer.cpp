/*
 * Turns vsync and frame-rate settings into a frame interval, then into sleep times measured
 * against a deadline kept between calls.
 */
#include "engine/platform/FramePacer.h"

#include <algorithm>

namespace engine {

int FramePacer::SwapInterval(int vSyncCount) { return std::clamp(vSyncCount, 0, 4); }

double FramePacer::FrameInterval(int targetFrameRate, int vSyncCount, bool vsyncActive,
                                 int refreshRate) {
  int swap = SwapInterval(vSyncCount);
  if (swap > 0) {
    // Zero means no sleeping: the buffer swap already does the waiting.
    if (vsyncActive) return 0.0;
    int hz = refreshRate > 0 ? refreshRate : kDefaultFrameRate;
    return static_cast<double>(swap) / hz;
  }
  int fps = targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate;
  return 1.0 / fps;
}

double FramePacer::SleepSeconds(double now, double interval) {
  if (interval <= 0) {
    deadline_ = -1;
    return 0.0;
  }
  // More than one interval late restarts from now; smaller delays are caught up. With interval 10,
  // deadline 100 and now 104, the sleep is 6.
  if (deadline_ < 0 || now - deadline_ > interval) deadline_ = now;
  deadline_ += interval;
  return std::max(0.0, deadline_ - now);
}

}  // namespace engine
