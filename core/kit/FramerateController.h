#pragma once
// Remembers the requested ("virtual") vertical-sync count and writes it to the engine only when
// it changes; reaches the engine's capture frame rate.

#include "engine/core/Component.h"

namespace Korvane {

class FramerateController : public engine::Component {
 public:
  inline static bool automatic = false;
  // The count last requested through SetVSyncCount (0 = off).
  inline static int virtualVsyncCount = 1;

  void Start() override;

  static int GetRealVSyncCount();
  static int GetVirtualVSyncCount() { return virtualVsyncCount; }
  // Answers the previous virtual count.
  static int SetVSyncCount(int vSyncCount);
  static int GetCaptureFrameRate();
  // Answers the previous capture frame rate.
  static int SetCaptureFrameRate(int captureFramerate);
};

}  // namespace Korvane
