/*
 * Keeps keys sorted on insertion because evaluation finds its segment by binary search.
 */
#include "engine/vehicle/TorqueCurve.h"

#include <algorithm>

namespace engine {

void TorqueCurve::AddKey(float rpm, float torque) {
  // Finds the first key not below rpm: either the equal one to overwrite or the place to insert.
  auto it = std::lower_bound(keys_.begin(), keys_.end(), rpm,
                             [](const Key& k, float r) { return k.rpm < r; });
  if (it != keys_.end() && it->rpm == rpm)
    it->torque = torque;
  else
    keys_.insert(it, Key{rpm, torque});
}

float TorqueCurve::Evaluate(float rpm) const {
  if (keys_.empty()) return 0;
  if (rpm <= keys_.front().rpm) return keys_.front().torque;
  if (rpm >= keys_.back().rpm) return keys_.back().torque;
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), rpm,
                             [](float r, const Key& k) { return r < k.rpm; });
  auto lo = hi - 1;
  // The end checks guarantee two distinct neighbours. Between (1000, 150) and (4000, 300), 2500
  // rpm gives t = 0.5 and torque 225.
  float t = (rpm - lo->rpm) / (hi->rpm - lo->rpm);
  return lo->torque + (hi->torque - lo->torque) * t;
}

}  // namespace engine
