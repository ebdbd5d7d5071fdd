#pragma once
// One medium haptic pulse at most every 0.1 s of real time.

namespace Korvane {

class GameVibrationManager {
 public:
  static constexpr float timeThresholdBetweenVibration = 0.1f;

  void OnInit();
  // A pulse asked for sooner than the threshold after the last one is dropped.
  void DoHaptic();

  float lastVibrationTimeSinceStartup = -0.1f;
};

}  // namespace Korvane
