/*
 * Turns scripted gestures into touch and text events for the current runtime's InputState, then
 * steps a frame when there is a runner. Press picks a finger id and stores its position; DragTo
 * moves that position and Release lifts the finger there, so a gesture starts with Press and
 * passes its id on.
 */
#include "engine/testing/ScriptedInput.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/testing/Runner.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

namespace {
// Equal to the length of lastPositions_, so a finger that passes ValidFinger is a valid index into
// it.
constexpr int kMaxFingers = 16;
bool ValidFinger(int finger) {
  if (finger >= 0 && finger < kMaxFingers) return true;
  Log::Error("ScriptedInput: no finger " + std::to_string(finger));
  return false;
}
}  // namespace

InputState& ScriptedInput::state() const { return Runtime::Current().Service<InputState>(); }

void ScriptedInput::Step() {
  if (runner_) runner_->Frame();
}

Vector2 ScriptedInput::PositionOf(int finger) const { return lastPositions_[finger]; }

int ScriptedInput::Press(Vector2 at) {
  InputState& s = state();
  int finger = 0;
  // The mouse is finger 0 on desktop; scripted fingers start above it when it is in use.
  while (finger < kMaxFingers && s.IsFingerInUse(finger)) ++finger;
  if (finger == kMaxFingers) {
    Log::Error("ScriptedInput: every finger is down");
    return -1;
  }
  lastPositions_[finger] = at;
  s.PushTouchDown(finger, at);
  Step();
  return finger;
}

void ScriptedInput::DragTo(int finger, Vector2 to, int frames) {
  if (!ValidFinger(finger)) return;
  // A count of 0 or less becomes one jump to the target, which also avoids a division by zero
  // below.
  frames = std::max(1, frames);
  Vector2 from = PositionOf(finger);
  for (int i = 1; i <= frames; ++i) {
    // Measured from the fixed start, so rounding does not add up over the steps: x from 0 to 90 in
    // 3 frames gives 30, 60, 90.
    Vector2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
    lastPositions_[finger] = p;
    state().PushTouchMove(finger, p);
    Step();
  }
}

void ScriptedInput::Release(int finger) {
  if (!ValidFinger(finger)) return;
  state().PushTouchUp(finger, PositionOf(finger));
  Step();
}

void ScriptedInput::Cancel(int finger) {
  if (!ValidFinger(finger)) return;
  state().PushTouchCancel(finger);
  Step();
}

void ScriptedInput::Tap(Vector2 at) {
  int finger = Press(at);
  // Press gives -1 when no finger is free, and then there is nothing to lift.
  if (finger >= 0) Release(finger);
}

Vector2 ScriptedInput::CenterOf(const RectTransform& target) { return target.worldRect().center(); }

void ScriptedInput::TapOn(const RectTransform& target) { Tap(CenterOf(target)); }

void ScriptedInput::Type(const std::string& utf8) {
  state().PushText(utf8);
  Step();
}

}  // namespace engine::testing
