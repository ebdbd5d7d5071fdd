#pragma once
// Plays touches into the input queue the window backend feeds, for tests and the headless run.
//
// With a Runner each action steps the frames it needs, so its effect is visible when the
// call returns; without one the events are only queued for the caller's next frames.

#include <string>

#include "engine/math/Vector2.h"

namespace engine {
class InputState;
class RectTransform;
}  // namespace engine

namespace engine::testing {

class Runner;

class ScriptedInput {
 public:
  explicit ScriptedInput(Runner* runner = nullptr) : runner_(runner) {}
  explicit ScriptedInput(Runner& runner) : runner_(&runner) {}

  // Puts a finger down (the lowest free id) and answers its id; one frame.
  int Press(Vector2 at);
  // Moves the finger to `to` in `frames` even steps, one frame each.
  void DragTo(int finger, Vector2 to, int frames = 1);
  // Lifts the finger where it is; one frame.
  void Release(int finger);
  // Takes the finger away without a release (the system took the touch); one frame.
  void Cancel(int finger);
  // Press and release on the spot; two frames.
  void Tap(Vector2 at);
  // Taps the centre of a UI rectangle on a screen-space canvas.
  void TapOn(const RectTransform& target);
  // Typed text ("\b" backspace, "\n" return); one frame.
  void Type(const std::string& utf8);

  static Vector2 CenterOf(const RectTransform& target);

 private:
  InputState& state() const;
  void Step();
  Vector2 PositionOf(int finger) const;

  Runner* runner_;
  Vector2 lastPositions_[16];
};

}  // namespace engine::testing
