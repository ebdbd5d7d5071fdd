/*
 * Scales pointer events by the drawable-to-window ratio, flips y and forwards them to InputState,
 * dropping repeats. Button and Moved share last_, the latest position in screen pixels, which
 * ReleaseAll reuses because it has no position of its own. The sizes start at 1, so SetSizes has
 * to run before scaled positions mean anything.
 */
#include "engine/platform/MouseFinger.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace engine {

MouseFinger::MouseFinger(Runtime& runtime) : runtime_(runtime) {}

void MouseFinger::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  // One bad value rejects the whole set, so the old ratio stays and the divisors below never reach
  // zero.
  if (windowWidth <= 0 || windowHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0) return;
  windowWidth_ = windowWidth;
  windowHeight_ = windowHeight;
  drawableWidth_ = drawableWidth;
  drawableHeight_ = drawableHeight;
}

Vector2 MouseFinger::ToScreen(float x, float y) const {
  float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
  float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
  // With a 540x960 window and a 1080x1920 drawable, point (100, 200) becomes (200, 1920 - 400) =
  // (200, 1520).
  return {x * sx, static_cast<float>(drawableHeight_) - y * sy};
}

void MouseFinger::Button(int button, bool down, float x, float y) {
  if (button < 0 || button >= static_cast<int>(held_.size())) return;
  auto& held = held_[static_cast<size_t>(button)];
  if (held == down) return;  // a repeat, or the release of a press made outside the window
  held = down;
  last_ = ToScreen(x, y);
  runtime_.Service<InputState>().PushMouseButton(button, down, last_);
}

void MouseFinger::Moved(float x, float y) {
  Vector2 p = ToScreen(x, y);
  if (p == last_) return;
  last_ = p;
  runtime_.Service<InputState>().PushMouseMove(p);
}

void MouseFinger::Motion(float dx, float dy) {
  if (dx == 0 && dy == 0) return;
  float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
  float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
  // A delta has no origin, so y only changes sign and the height is not added.
  runtime_.Service<InputState>().PushMouseMotion({dx * sx, -dy * sy});
}

void MouseFinger::ReleaseAll() {
  for (size_t b = 0; b < held_.size(); ++b)
    if (held_[b]) {
      held_[b] = false;
      runtime_.Service<InputState>().PushMouseButton(static_cast<int>(b), false, last_);
    }
}

}  // namespace engine
