/*
 * Turns the frame's touches into Finger records that last from touch-down to lift, and hands them
 * to onGesture. Update does its work once per frame, whether OnFrameStart or fingers() calls it
 * first: it drops the fingers lifted last frame, ages the rest, merges InputState's touches by
 * finger id, then raises the event.
 */
#include "engine/input/TouchGestures.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {

TouchGestures& TouchGestures::current() { return Runtime::Current().Service<TouchGestures>(); }

Vector2 TouchGestures::GetScreenDelta(const std::vector<const Finger*>& fingers) {
  if (fingers.empty()) return {};
  Vector2 sum;
  for (const Finger* f : fingers) sum += f->ScreenDelta();
  return sum / static_cast<float>(fingers.size());
}

void TouchGestures::Update() {
  long long frame = Time::frameCount();
  if (frame == frame_) return;
  // Stored before the handlers run, so a handler that calls fingers() returns at the check above
  // instead of raising onGesture again.
  frame_ = frame;

  // Lifted fingers stay readable for one frame. They go before the matching below, so a reused id
  // starts a new Finger.
  std::erase_if(fingers_, [](const Finger& f) { return f.up; });
  for (Finger& f : fingers_) {
    f.down = false;
    f.lastScreenPosition = f.screenPosition;
    f.age += Time::unscaledDeltaTime();
  }
  const std::vector<Touch>& touches = Runtime::Current().Service<InputState>().touches();
  for (const Touch& t : touches) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.index == t.fingerId; });
    if (it == fingers_.end()) {
      Finger f;
      f.index = t.fingerId;
      f.startScreenPosition = f.lastScreenPosition = f.screenPosition = t.position;
      f.down = true;
      // Decided only at touch-down; sliding on or off the GUI later does not change it.
      f.startedOverGui = EventSystem::IsScreenPointOverGui(t.position);
      fingers_.push_back(f);
      it = fingers_.end() - 1;
    }
    it->screenPosition = t.position;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      it->set = false;
      it->up = true;
    }
  }
  // A finger whose touch vanished without an end (the backend lost it) lifts now.
  for (Finger& f : fingers_)
    if (std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == f.index; })) {
      f.set = false;
      f.up = true;
    }

  if (fingers_.empty()) return;
  // Copied: a handler may read fingers() or stop listening while it runs.
  std::vector<Finger> snapshot = fingers_;
  // These point into snapshot, so they are good only until Invoke returns.
  std::vector<const Finger*> all;
  for (const Finger& f : snapshot) all.push_back(&f);
  onGesture.Invoke(all);
}

}  // namespace engine
