#pragma once
// Chooses which of the tracked fingers a gesture uses (set per component in the scene).

#include <vector>

#include "engine/input/Finger.h"

namespace engine {

struct FingerFilter {
  // Fingers that went down on a button or other UI do not count.
  bool ignoreStartedOverGui = true;
  // When above 0, no fingers count unless exactly this many are on the screen.
  int requiredFingerCount = 0;

  // Pointers into the facility's list, valid until the next frame starts.
  std::vector<const Finger*> GetFingers(bool ignoreUpFingers = false) const;
};

}  // namespace engine
