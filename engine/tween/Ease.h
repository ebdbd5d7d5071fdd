#pragma once
// Easing curves: a normalised time t in 0..1 mapped to a progress (back curves overshoot).

#include <functional>

namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  OutQuart,
  InBack,
  OutBack,
};

// Tweens that set no ease use this one. Sequences step their children linearly.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// A caller's own curve, used in place of the enum when set.
using EaseFunction = std::function<float(float)>;

// Exact at both ends: Evaluate(e, 0) == 0 and Evaluate(e, 1) == 1 for every curve.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
