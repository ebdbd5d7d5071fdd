#pragma once
// The input record a car controller drives by: pedals and steering in [0, 1] / [-1, 1].

namespace engine {

struct Tolvek_Inputs {
  float throttleInput = 0;
  float brakeInput = 0;
  float steerInput = 0;  // -1 full left, 1 full right
  float handbrakeInput = 0;
  float boostInput = 0;
};

}  // namespace engine
