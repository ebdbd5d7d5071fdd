/*
 * Builds the ready-made tweens as value nodes and puts them in the runner's list, where they start
 * by themselves. Node makes one with a checked length, the caller fills in begin and apply, and
 * Start adds it and returns the handle. Fixed ranges keep both ends in the lambda, while transform
 * tweens and To read their start in begin, when the tween first runs. Overshooting curves can take
 * the progress below 0 or above 1, so the blends do not clamp it.
 */
#include "engine/tween/Tweens.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenNode.h"

namespace engine::tween {

using tween_detail::ValueNode;

namespace {

float Length(float seconds, const char* what) {
  // NaN fails the first comparison and infinity the second, so both fall through to the warning,
  // as do negative lengths.
  if (seconds >= 0 && std::isfinite(seconds)) return seconds;
  Log::Warning(std::string("tween::") + what + ": bad length " + std::to_string(seconds) +
               "; using 0");
  return 0;
}

Tween Start(std::shared_ptr<ValueNode> node) {
  TweenManager::Get().Add(node);
  return Tween(std::move(node));
}

std::shared_ptr<ValueNode> Node(float seconds, const char* what) {
  auto node = std::make_shared<ValueNode>();
  node->duration = Length(seconds, what);
  return node;
}

template <class T, class Lerp>
Tween Values(T from, T to, float seconds, std::function<void(T)> onValue, Lerp lerp, const char* what) {
  auto node = Node(seconds, what);
  // The node gets no link here: if onValue captures an object, the caller must use SetLink to stop
  // the tween with it.
  node->apply = [from, to, onValue = std::move(onValue), lerp](float p) {
    if (onValue) onValue(lerp(from, to, p));
  };
  return Start(std::move(node));
}

// A transform tween: `read` takes the start when it starts, `write` shows progress p.
template <class T, class Read, class Write>
Tween TransformTween(Transform& target, float seconds, const char* what, Read read, Write write) {
  auto node = Node(seconds, what);
  // begin and apply are separate function objects, so the start value sits in a shared slot that
  // one fills and the other reads.
  auto start = std::make_shared<T>();
  Ref<Transform> t(&target);
  node->begin = [t, start, read] {
    if (t) *start = read(*t);
  };
  node->apply = [t, start, write](float p) {
    if (t) write(*t, *start, p);
  };
  // Stops the tween once the transform is destroyed; the checks on t alone would leave it running
  // and still completing.
  node->Link(&target);
  return Start(std::move(node));
}

}  // namespace

Tween Float(float from, float to, float seconds, std::function<void(float)> onValue) {
  return Values<float>(from, to, seconds, std::move(onValue),
                       [](float a, float b, float p) { return a + (b - a) * p; }, "Float");
}

Tween Int(int from, int to, float seconds, std::function<void(int)> onValue) {
  auto lerp = [](int a, int b, float p) {
    // The difference is taken in double because it may not fit an int: from -2000000000 to
    // 2000000000 it is 4000000000. Halves round away from zero, so 0 to 5 at 0.5 gives 3.
    double v = std::round(a + (static_cast<double>(b) - a) * p);
    // Back curves overshoot; keep the value an int.
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
  };
  return Values<int>(from, to, seconds, std::move(onValue), lerp, "Int");
}

Tween Vector(Vector3 from, Vector3 to, float seconds, std::function<void(Vector3)> onValue) {
  return Values<Vector3>(from, to, seconds, std::move(onValue), Vector3::LerpUnclamped, "Vector");
}

Tween Color(engine::Color from, engine::Color to, float seconds,
            std::function<void(engine::Color)> onValue) {
  auto lerp = [](engine::Color a, engine::Color b, float p) {
    return engine::Color{a.r + (b.r - a.r) * p, a.g + (b.g - a.g) * p, a.b + (b.b - a.b) * p,
                         a.a + (b.a - a.a) * p};
  };
  return Values<engine::Color>(from, to, seconds, std::move(onValue), lerp, "Color");
}

Tween To(std::function<float()> get, std::function<void(float)> set, float to, float seconds) {
  auto node = Node(seconds, "To");
  auto start = std::make_shared<float>(0.0f);
  node->begin = [start, get = std::move(get)] { *start = get ? get() : 0.0f; };
  node->apply = [start, to, set = std::move(set)](float p) {
    if (set) set(*start + (to - *start) * p);
  };
  return Start(std::move(node));
}

// With no apply, Evaluate does nothing, yet the position still advances and the callbacks still
// run.
Tween Delay(float seconds) { return Start(Node(seconds, "Delay")); }

Tween Move(Transform& target, Vector3 worldPosition, float seconds) {
  return TransformTween<Vector3>(
      target, seconds, "Move", [](Transform& t) { return t.position(); },
      [worldPosition](Transform& t, Vector3 s, float p) {
        t.set_position(Vector3::LerpUnclamped(s, worldPosition, p));
      });
}

Tween LocalMove(Transform& target, Vector3 localPosition, float seconds) {
  return TransformTween<Vector3>(
      target, seconds, "LocalMove", [](Transform& t) { return t.localPosition(); },
      [localPosition](Transform& t, Vector3 s, float p) {
        t.set_localPosition(Vector3::LerpUnclamped(s, localPosition, p));
      });
}

Tween Rotate(Transform& target, Vector3 worldEuler, float seconds) {
  // The target is fixed here, while the start waits for the tween to begin. A quaternion keeps no
  // count of turns, so 360 degrees ends at the same orientation as 0.
  Quaternion end = Quaternion::Euler(worldEuler);
  return TransformTween<Quaternion>(
      target, seconds, "Rotate", [](Transform& t) { return t.rotation(); },
      [end](Transform& t, Quaternion s, float p) { t.set_rotation(Quaternion::SlerpUnclamped(s, end, p)); });
}

Tween LocalRotate(Transform& target, Vector3 localEuler, float seconds) {
  Quaternion end = Quaternion::Euler(localEuler);
  return TransformTween<Quaternion>(
      target, seconds, "LocalRotate", [](Transform& t) { return t.localRotation(); },
      [end](Transform& t, Quaternion s, float p) {
        t.set_localRotation(Quaternion::SlerpUnclamped(s, end, p));
      });
}

Tween Scale(Transform& target, Vector3 localScale, float seconds) {
  return TransformTween<Vector3>(
      target, seconds, "Scale", [](Transform& t) { return t.localScale(); },
      [localScale](Transform& t, Vector3 s, float p) {
        t.set_localScale(Vector3::LerpUnclamped(s, localScale, p));
      });
}

Sequence NewSequence() {
  // The sequence is listed while still empty, so fill it before its first step: with length 0 it
  // would finish right then.
  auto node = std::make_shared<tween_detail::SequenceNode>();
  TweenManager::Get().Add(node);
  return Sequence(std::move(node));
}

}  // namespace engine::tween
