#pragma once
// The target frame-rate policy: a high rate and a low rate that screens apply as they open.

namespace Korvane {

class QualitySetting {
 public:
  QualitySetting() = delete;

  inline static int highFrameRate = 60;
  inline static int lowFrameRate = 30;
  // Written by the debug switch board; no frame-rate decision reads it.
  inline static bool dynamicFPSEnable = true;

  static void HighFrameRate();
  static void LowFrameRate();
  // Stores both rates; the next HighFrameRate or LowFrameRate applies them.
  static void SetTargetFrameRate(int _highFrameRate, int _lowFrameRate);
  static void SetDynamicFPS(bool enable) { dynamicFPSEnable = enable; }
};

}  // namespace Korvane
