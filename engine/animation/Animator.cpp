/*
 * Plays keyed poses picked by integer parameters. Setters only store a value under a hashed name;
 * each Step then chooses the state again, moves or restarts the clock, poses the transforms and
 * last hands out the events passed on the way, so receivers run with the new pose in place. The
 * clock keeps growing across loops and is wrapped only when a pose is looked up, which lets event
 * passes be counted from it.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"

namespace engine {

ENGINE_COMPONENT(Animator);

void AnimationEvent::Serialize(Fields& f) {
  f("time", time);
  f("functionName", functionName);
  f("stringParameter", stringParameter);
  f("floatParameter", floatParameter);
  f("intParameter", intParameter);
}

void Animator::Pose::Serialize(Fields& f) {
  f("path", path);
  f("localPosition", localPosition);
  f("localEulerAngles", localEulerAngles);
  f("localScale", localScale);
}

void Animator::Key::Serialize(Fields& f) {
  f("time", time);
  f("poses", poses);
}

void Animator::State::Serialize(Fields& f) {
  f("name", name);
  f("parameter", parameter);
  f("value", value);
  f("loop", loop);
  f("keys", keys);
  f("events", events);
}

void Animator::Serialize(Fields& f) {
  f("states", states);
  f("speed", speed);
}

int Animator::StringToHash(const std::string& name) {
  // FNV-1a: stable across runs and machines, so ids may be kept.
  std::uint32_t h = 2166136261u;
  // Reading bytes as unsigned keeps those above 127 from being sign-extended, which would make ids
  // differ between platforms.
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return static_cast<int>(h);
}

void Animator::SetInteger(int id, int value) { parameters_[id] = value; }

int Animator::GetInteger(int id) const {
  auto it = parameters_.find(id);
  return it == parameters_.end() ? 0 : it->second;
}

const std::string& Animator::currentState() const {
  static const std::string none;
  return current_ >= 0 ? states[static_cast<size_t>(current_)].name : none;
}

// A default does not end the search, so a matching state listed after it still wins. An unset
// parameter reads as 0, so a state with value 0 can match before anything is set.
int Animator::Choose() const {
  int fallback = -1;
  for (size_t i = 0; i < states.size(); ++i) {
    const State& s = states[i];
    if (s.parameter.empty()) {
      if (fallback < 0) fallback = static_cast<int>(i);
    } else if (GetInteger(StringToHash(s.parameter)) == s.value) {
      return static_cast<int>(i);
    }
  }
  return fallback;
}

void Animator::OnEnable() {
  current_ = -1;
  Step(0);
}

void Animator::Update() { Step(Time::deltaTime() * speed); }

void Animator::Step(float dt) {
  int next = Choose();
  float from = time_, advance = 0;
  if (next != current_) {
    current_ = next;
    time_ = 0;
    // The step that switches state spends none of its dt; a from below 0 lets events at 0 pass the
    // strict "after from" test.
    from = -1;
  } else if (std::isfinite(dt) && dt > 0) {
    time_ += dt;
    advance = dt;
  }
  if (current_ < 0) return;
  const State& state = states[static_cast<size_t>(current_)];
  Show(state, time_);
  if (!state.events.empty()) FireEvents(state, from, advance);
}

void Animator::FireEvents(const State& s, float from, float advance) {
  constexpr size_t kMaxPerStep = 64;  // a long stall fires a bounded burst, not thousands
  // Event times are measured from the first key: with keys from 2 to 5, an event at 3 gets at = 1.
  // Without keys the length is 0, so even a looping state fires each event once.
  float start = s.keys.empty() ? 0 : s.keys.front().time;
  float length = s.keys.empty() ? 0 : s.keys.back().time - start;
  bool looping = s.loop && length > 0;
  float to = (from < 0 ? 0 : from) + advance;
  // Copies: a receiver may change the states.
  std::vector<std::pair<float, AnimationEvent>> due;
  for (const AnimationEvent& e : s.events) {
    float at = e.time - start;
    if (!std::isfinite(at) || at < 0) continue;
    if (!looping) {
      if (at > from && at <= to) due.emplace_back(at, e);
      continue;
    }
    if (at > length) continue;
    // Passes k with from < at + k * length <= to.
    float k = std::max(0.0f, std::floor((from - at) / length) + 1);
    // With length 2, at 0.5, from 3.9 and to 4.7, k is floor(1.7) + 1 = 2: 4.5 fires and 6.5 ends
    // the loop.
    for (float t = at + k * length; t <= to && due.size() < kMaxPerStep; t += length) due.emplace_back(t, e);
  }
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The non-looping path collects without a limit, so the cut comes after the sort and keeps the
  // earliest.
  if (due.size() > kMaxPerStep) due.resize(kMaxPerStep);
  for (const auto& [t, e] : due) {
    for (Component* c : gameObject().GetComponents<Component>()) {
      // Checked before every call, since a receiver may disable this animator, which drops the
      // remaining events.
      if (!isActiveAndEnabled()) return;
      auto* receiver = dynamic_cast<IAnimationEventReceiver*>(c);
      if (receiver && c->enabled()) receiver->OnAnimationEvent(e);
    }
  }
}

void Animator::Show(const State& s, float t) {
  if (s.keys.empty()) return;
  float length = s.keys.back().time - s.keys.front().time;
  float at = s.keys.front().time;
  // With keys from 1 to 3 and t = 5, a loop shows time 2, while a clip that does not loop holds
  // its last key.
  if (length > 0) at += s.loop ? std::fmod(t, length) : std::min(t, length);
  // The two keys around `at`.
  size_t hi = 0;
  while (hi < s.keys.size() && s.keys[hi].time < at) ++hi;
  size_t lo = hi == 0 ? 0 : hi - 1;
  hi = std::min(hi, s.keys.size() - 1);
  const Key& a = s.keys[lo];
  const Key& b = s.keys[hi];
  float span = b.time - a.time;
  float w = span > 0 ? std::clamp((at - a.time) / span, 0.0f, 1.0f) : 1.0f;
  for (const Pose& p : a.poses) {
    Transform* target = p.path.empty() ? &transform() : transform().Find(p.path);
    if (!target) continue;
    // A path missing from the second key keeps the first key's pose.
    const Pose* q = &p;
    for (const Pose& other : b.poses)
      if (other.path == p.path) q = &other;
    target->set_localPosition(Vector3::LerpUnclamped(p.localPosition, q->localPosition, w));
    target->set_localRotation(
        Quaternion::Slerp(Quaternion::Euler(p.localEulerAngles), Quaternion::Euler(q->localEulerAngles), w));
    target->set_localScale(Vector3::LerpUnclamped(p.localScale, q->localScale, w));
  }
}

}  // namespace engine
