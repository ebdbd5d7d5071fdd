#pragma once
// The desktop mouse as the phone's finger: window points (origin top left, in the window
// system's units) become screen pixels of the drawable (origin bottom left), and the
// buttons and moves go into the runtime's InputState, where the left button drives the finger.

#include <array>

#include "engine/math/Vector2.h"

namespace engine {

class Runtime;

class MouseFinger {
 public:
  explicit MouseFinger(Runtime& runtime);

  // A high-density display has more drawable pixels than window points.
  void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  Vector2 ToScreen(float windowX, float windowY) const;

  // Buttons 0 (left), 1 (right), 2 (middle); others are ignored.
  void Button(int button, bool down, float windowX, float windowY);
  void Moved(float windowX, float windowY);
  // Relative motion in window units (y down), reported also while the cursor is locked.
  void Motion(float dxWindow, float dyWindow);
  // The window lost the mouse with a button held: its release would never come, so the
  // finger lifts where it was last seen.
  void ReleaseAll();

 private:
  Runtime& runtime_;
  int windowWidth_ = 1, windowHeight_ = 1, drawableWidth_ = 1, drawableHeight_ = 1;
  std::array<bool, 3> held_{};
  Vector2 last_;
};

}  // namespace engine
