#pragma once
// A finger tracked by the gesture facility, from the frame it goes down to the frame it lifts.

#include "engine/math/Vector2.h"

namespace engine {

struct Finger {
  int index = 0;  // the touch's finger id
  Vector2 startScreenPosition;
  Vector2 lastScreenPosition;  // at the previous frame
  Vector2 screenPosition;
  float age = 0;                // unscaled seconds on the screen
  bool set = true;              // on the screen now
  bool down = false;            // went down this frame
  bool up = false;              // lifted this frame (kept for that one frame)
  bool startedOverGui = false;  // went down on a UI graphic

  Vector2 ScreenDelta() const { return screenPosition - lastScreenPosition; }
};

}  // namespace engine
