#pragma once
// The haptic feedback types and the vibration pattern each plays on Android.

#include <string>
#include <vector>

namespace engine {

enum class HapticTypes {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
  None,
};

// Android waveform: alternating off/on durations in milliseconds, starting with a pause,
// and the amplitude (0..255) of each step.
struct HapticPattern {
  std::vector<long long> durationsMs;
  std::vector<int> amplitudes;
};

// The pattern of a type; null for None and anything unknown.
const HapticPattern* PatternOf(HapticTypes type);
std::string HapticTypeName(HapticTypes type);

}  // namespace engine
