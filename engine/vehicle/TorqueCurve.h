#pragma once
// Engine torque over engine speed: keys joined by straight lines, flat beyond the ends.

#include <vector>

namespace engine {

class TorqueCurve {
 public:
  struct Key {
    float rpm;
    float torque;
  };

  void Clear() { keys_.clear(); }
  // Keys stay sorted by engine speed; a key at an existing speed replaces it.
  void AddKey(float rpm, float torque);
  float Evaluate(float rpm) const;
  const std::vector<Key>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

 private:
  std::vector<Key> keys_;
};

}  // namespace engine
