/*
 * Queues raw input events and turns them into a steady per-frame state that the static Input and
 * Cursor calls read. The Push methods only append to the queue; BeginFrame clears the last frame's
 * changes and applies events in order through Apply. Apply answers false when an event must wait
 * for the next frame, and everything behind it then waits too. This way a press and release that
 * arrive together are still seen as two separate frames.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
InputState& State() { return Runtime::Current().Service<InputState>(); }
}  // namespace

int Input::touchCount() { return static_cast<int>(State().touches().size()); }

// Returns a copy; a bad index is logged and gives a default Touch.
Touch Input::GetTouch(int index) {
  const auto& all = State().touches();
  if (index < 0 || index >= static_cast<int>(all.size())) {
    Log::Error("Input.GetTouch: index " + std::to_string(index) + " out of range (" +
               std::to_string(all.size()) + " touches)");
    return {};
  }
  return all[static_cast<size_t>(index)];
}

std::vector<Touch> Input::touches() { return State().touches(); }
bool Input::GetMouseButton(int b) { return State().mouseHeld(b); }
bool Input::GetMouseButtonDown(int b) { return State().mouseDown(b); }
bool Input::GetMouseButtonUp(int b) { return State().mouseUp(b); }
Vector2 Input::mousePosition() { return State().mousePosition(); }
std::string Input::inputString() { return State().inputString(); }
bool Input::GetKey(KeyCode k) { return State().keyHeld(k); }
bool Input::GetKeyDown(KeyCode k) { return State().keyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return State().keyUp(k); }

float Input::GetAxis(const std::string& name) { return State().Axis(name); }

float InputState::Axis(const std::string& name) {
  // The delta is the sum of the motion events applied this frame, so the axis falls back to 0 in a
  // frame without motion.
  if (name == "Mouse X") return mouseDelta().x * Input::kMouseAxisPerPixel;
  if (name == "Mouse Y") return mouseDelta().y * Input::kMouseAxisPerPixel;
  // One line per unknown name, not one per frame.
  if (std::find(unknownAxes_.begin(), unknownAxes_.end(), name) == unknownAxes_.end()) {
    unknownAxes_.push_back(name);
    Log::Warning("Input.GetAxis: no axis named '" + name + "'");
  }
  return 0;
}

CursorLockMode Cursor::lockState() { return State().cursorLock; }
void Cursor::set_lockState(CursorLockMode mode) { State().cursorLock = mode; }
bool Cursor::visible() { return State().cursorVisible; }
void Cursor::set_visible(bool visible) { State().cursorVisible = visible; }

void InputState::PushTouchDown(int id, Vector2 p) { queue_.push_back({Kind::TouchDown, id, p, {}}); }
void InputState::PushTouchMove(int id, Vector2 p) { queue_.push_back({Kind::TouchMove, id, p, {}}); }
void InputState::PushTouchUp(int id, Vector2 p) { queue_.push_back({Kind::TouchUp, id, p, {}}); }
void InputState::PushTouchCancel(int id) { queue_.push_back({Kind::TouchCancel, id, {}, {}}); }
void InputState::PushText(std::string utf8) { queue_.push_back({Kind::Text, 0, {}, std::move(utf8)}); }
void InputState::PushMouseMotion(Vector2 d) { queue_.push_back({Kind::Motion, 0, d, {}}); }

void InputState::PushKey(KeyCode key, bool down) {
  // Apply indexes keys_ with this id without another check, so a bad key has to stop here.
  if (!ValidKey(key)) return;
  queue_.push_back({down ? Kind::KeyDown : Kind::KeyUp, static_cast<int>(key), {}, {}});
}

// False means try again next frame: a button released this frame cannot also go down in it.
// Pressing a held button changes nothing, so key repeats give no second down.
bool InputState::Press(Button& b) {
  if (b.up) return false;
  if (!b.held) b.held = b.down = true;
  return true;
}

// The mirror of Press: a button that went down this frame keeps its release for the next one.
// Releasing a button that is not held raises no up.
bool InputState::Release(Button& b) {
  if (b.down) return false;
  if (b.held) {
    b.held = false;
    b.up = true;
  }
  return true;
}

void InputState::PushMouseButton(int button, bool down, Vector2 p) {
  if (!Valid(button)) {
    Log::Warning("Input: mouse button " + std::to_string(button) + " ignored");
    return;
  }
  queue_.push_back({down ? Kind::MouseDown : Kind::MouseUp, button, p, {}});
  // The left button also acts as a finger, queued right behind its mouse event.
  if (mouseAsTouch && button == 0)
    queue_.push_back({down ? Kind::TouchDown : Kind::TouchUp, Input::kMouseFingerId, p, {}});
}

void InputState::PushMouseMove(Vector2 p) {
  queue_.push_back({Kind::MouseMove, 0, p, {}});
  // A move without the button held finds no finger and is dropped.
  if (mouseAsTouch) queue_.push_back({Kind::TouchMove, Input::kMouseFingerId, p, {}});
}

// A finger counts from the moment its down is queued, even before a frame applies it; one that has
// ended or been cancelled is free again.
bool InputState::IsFingerInUse(int id) const {
  for (const Touch& t : touches_)
    if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
      return true;
  for (const Event& e : queue_)
    if (e.kind == Kind::TouchDown && e.id == id) return true;
  return false;
}

Touch* InputState::Find(int id) {
  for (Touch& t : touches_)
    if (t.fingerId == id) return &t;
  return nullptr;
}

void InputState::BeginFrame() {
  long long frame = Time::frameCount();
  // Runs once per frame number. A second pass would wipe the downs, ups and deltas before everyone
  // had read them.
  if (frame == frame_) return;
  frame_ = frame;

  // Ended touches were visible for one frame and go now. Walking backwards keeps the remaining
  // indices right, and frameStart_ must lose the same entry because it runs parallel to touches_.
  for (size_t i = touches_.size(); i-- > 0;) {
    TouchPhase p = touches_[i].phase;
    if (p == TouchPhase::Ended || p == TouchPhase::Canceled) {
      touches_.erase(touches_.begin() + static_cast<long>(i));
      frameStart_.erase(frameStart_.begin() + static_cast<long>(i));
    }
  }
  // Survivors start the frame at rest; a move applied below turns them into Moved, measured from
  // the position stored here.
  for (size_t i = 0; i < touches_.size(); ++i) {
    touches_[i].phase = TouchPhase::Stationary;
    touches_[i].deltaPosition = {};
    frameStart_[i] = touches_[i].position;
  }
  for (Button& b : mouse_) b.down = b.up = false;
  for (Button& b : keys_) b.down = b.up = false;
  mouseDelta_ = {};
  inputString_.clear();

  while (!queue_.empty()) {
    if (!Apply(queue_.front())) break;  // the rest keeps its order for the next frame
    queue_.pop_front();
  }
}

bool InputState::Apply(const Event& e) {
  switch (e.kind) {
    case Kind::TouchDown: {
      Touch* t = Find(e.id);
      // The id is still shown as ended this frame, so the new touch waits until BeginFrame has
      // removed the old one.
      if (t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)) return false;
      if (t) {
        Log::Warning("Input: finger " + std::to_string(e.id) + " went down twice; taken as a move");
        return Apply({Kind::TouchMove, e.id, e.position, {}});
      }
      touches_.push_back({e.id, e.position, {}, TouchPhase::Began, 1});
      frameStart_.push_back(e.position);
      return true;
    }
    case Kind::TouchMove: {
      Touch* t = Find(e.id);
      // Counts as handled, because answering false would hold up the whole queue.
      if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
      size_t i = static_cast<size_t>(t - touches_.data());
      t->position = e.position;
      // Measured from the start of the frame, so several moves add up: from x 10 to 12 and then 15
      // gives 5, not 3.
      t->deltaPosition = e.position - frameStart_[i];
      // A touch that began this frame stays Began however far it moves, so readers do not miss its
      // start.
      if (t->phase != TouchPhase::Began && t->deltaPosition != Vector2{})
        t->phase = TouchPhase::Moved;
      return true;
    }
    case Kind::TouchUp:
    case Kind::TouchCancel: {
      Touch* t = Find(e.id);
      if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
        Log::Warning("Input: release of finger " + std::to_string(e.id) + " that is not down");
        return true;
      }
      // A touch that began this frame ends in the next one, so readers see both phases.
      if (t->phase == TouchPhase::Began) return false;
      // A cancel carries no position, so the touch keeps its last one.
      if (e.kind == Kind::TouchUp) {
        size_t i = static_cast<size_t>(t - touches_.data());
        t->position = e.position;
        t->deltaPosition = e.position - frameStart_[i];
      }
      t->phase = e.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
    }
    case Kind::MouseDown: {
      mousePosition_ = e.position;
      return Press(mouse_[static_cast<size_t>(e.id)]);
    }
    case Kind::MouseUp: {
      Button& b = mouse_[static_cast<size_t>(e.id)];
      // Tested before the position is set: the event is applied again next frame, and the pointer
      // must not jump to the release point early.
      if (b.down) return false;  // held for at least one frame
      mousePosition_ = e.position;
      return Release(b);
    }
    case Kind::KeyDown: return Press(keys_[static_cast<size_t>(e.id)]);
    case Kind::KeyUp: return Release(keys_[static_cast<size_t>(e.id)]);
    // For a motion event, position holds a relative movement, so it is added; the pointer position
    // does not change.
    case Kind::Motion: mouseDelta_ += e.position; return true;
    case Kind::MouseMove: mousePosition_ = e.position; return true;
    case Kind::Text: inputString_ += e.text; return true;
  }
  return true;
}

}  // namespace engine
