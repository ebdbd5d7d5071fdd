#pragma once
// The touch-gesture facility: tracks fingers across frames and raises onGesture in every
// frame in which at least one finger is tracked.

#include <vector>

#include "engine/core/RuntimeService.h"
#include "engine/input/Finger.h"
#include "engine/core/ListenerList.h"

namespace engine {

class TouchGestures : public RuntimeService {
 public:
  static TouchGestures& current();

  // Fingers on the screen and those lifted this frame. Valid until the next frame starts.
  const std::vector<Finger>& fingers() { Update(); return fingers_; }

  // The average movement of the fingers this frame, in pixels; zero for none.
  static Vector2 GetScreenDelta(const std::vector<const Finger*>& fingers);

  ListenerList<const std::vector<const Finger*>&> onGesture;

  void Update();
  void OnFrameStart() override { Update(); }

 private:
  std::vector<Finger> fingers_;
  long long frame_ = -1;
};

}  // namespace engine
