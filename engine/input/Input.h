#pragma once
// Touches, mouse buttons and typed text of the current frame.
//
// The window backend and the scripted test driver push raw events into InputState; they
// take effect at the start of the next frame, so every reader in a frame sees the same
// state. On desktop the left mouse button is also a finger (kMouseFingerId).

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/RuntimeService.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class Input {
 public:
  static constexpr int kMouseFingerId = 0;

  static int touchCount();
  // A default touch (and a log line) for an index out of range.
  static Touch GetTouch(int index);
  static std::vector<Touch> touches();

  // Buttons 0 (left), 1 (right), 2 (middle): held, pressed this frame, released this frame.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();

  // UTF-8 text typed this frame; "\b" is a backspace and "\n" a return.
  static std::string inputString();

  // Keys: held, pressed this frame, released this frame.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // "Mouse X" and "Mouse Y": this frame's mouse motion (right and up positive), a tenth of a
  // unit per pixel, also while the cursor is locked. Unknown names read 0 (logged once).
  static float GetAxis(const std::string& name);
  static constexpr float kMouseAxisPerPixel = 0.1f;
};

// The pointer's capture and visibility; the window applies them before each frame.
class Cursor {
 public:
  static CursorLockMode lockState();
  static void set_lockState(CursorLockMode mode);
  static bool visible();
  static void set_visible(bool visible);
};

class InputState : public RuntimeService {
 public:
  void PushTouchDown(int fingerId, Vector2 position);
  void PushTouchMove(int fingerId, Vector2 position);
  void PushTouchUp(int fingerId, Vector2 position);
  void PushTouchCancel(int fingerId);
  void PushMouseButton(int button, bool down, Vector2 position);
  void PushMouseMove(Vector2 position);
  void PushText(std::string utf8);
  // Relative motion in screen pixels, up positive (comes also while the cursor is locked).
  void PushMouseMotion(Vector2 delta);
  void PushKey(KeyCode key, bool down);
  // The left mouse button drives finger kMouseFingerId.
  bool mouseAsTouch = true;

  // Applies the queued events for this frame; repeated calls in a frame do nothing.
  void BeginFrame();
  const std::vector<Touch>& touches() { BeginFrame(); return touches_; }
  bool mouseHeld(int b) { BeginFrame(); return Valid(b) && mouse_[b].held; }
  bool mouseDown(int b) { BeginFrame(); return Valid(b) && mouse_[b].down; }
  bool mouseUp(int b) { BeginFrame(); return Valid(b) && mouse_[b].up; }
  Vector2 mousePosition() { BeginFrame(); return mousePosition_; }
  const std::string& inputString() { BeginFrame(); return inputString_; }
  Vector2 mouseDelta() { BeginFrame(); return mouseDelta_; }
  float Axis(const std::string& name);
  bool keyHeld(KeyCode k) { BeginFrame(); return ValidKey(k) && keys_[Index(k)].held; }
  bool keyDown(KeyCode k) { BeginFrame(); return ValidKey(k) && keys_[Index(k)].down; }
  bool keyUp(KeyCode k) { BeginFrame(); return ValidKey(k) && keys_[Index(k)].up; }

  CursorLockMode cursorLock = CursorLockMode::None;
  bool cursorVisible = true;
  // Fingers down or queued to go down (for drivers choosing a free finger id).
  bool IsFingerInUse(int fingerId) const;

  void OnFrameStart() override { BeginFrame(); }

 private:
  enum class Kind {
    TouchDown, TouchMove, TouchUp, TouchCancel, MouseDown, MouseUp, MouseMove, Text, Motion,
    KeyDown, KeyUp
  };
  struct Event {
    Kind kind;
    int id = 0;
    Vector2 position;
    std::string text;
  };
  struct Button {
    bool held = false, down = false, up = false;
  };
  static bool Valid(int b) { return b >= 0 && b < 3; }
  static bool ValidKey(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count; }
  static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
  // Presses and releases keep at least a frame between them, as mouse buttons do.
  static bool Press(Button& b);
  static bool Release(Button& b);
  // False when the event must wait for the next frame.
  bool Apply(const Event& e);
  Touch* Find(int fingerId);

  std::deque<Event> queue_;
  std::vector<Touch> touches_;
  std::vector<Vector2> frameStart_;  // position of each touch at the start of the frame
  std::array<Button, 3> mouse_{};
  std::array<Button, static_cast<size_t>(KeyCode::Count)> keys_{};
  Vector2 mouseDelta_;
  std::vector<std::string> unknownAxes_;
  Vector2 mousePosition_;
  std::string inputString_;
  long long frame_ = -1;
};

}  // namespace engine
