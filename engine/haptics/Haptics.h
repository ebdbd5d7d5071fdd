#pragma once
// Vibration feedback: the global switch, the device kind, the Android vibrator (waveform
// effects from API 26, patterns below), iOS haptics and gamepad rumble. This machine has
// no vibrator: every pulse is logged (one line) and recorded, so tests can assert on it.

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/RuntimeService.h"
#include "engine/haptics/HapticPatterns.h"

namespace engine {

// An Android waveform effect, made once and vibrated any number of times; id 0 is invalid.
struct VibrationEffect {
  int id = 0;
  std::vector<long long> pattern;
  std::vector<int> amplitudes;
  int repeat = -1;
  bool valid() const { return id != 0; }
};

enum class HapticOutput { Desktop, AndroidEffect, AndroidPattern, IOS, Rumble };

struct HapticPulse {
  HapticOutput output;
  HapticTypes type = HapticTypes::None;  // None where the device call does not carry it
  int effectId = 0;                      // AndroidEffect
};

class Haptics : public RuntimeService {
 public:
  Haptics();
  static Haptics& Current();

  // While off, Haptic() plays nothing. The device calls below do not look at it.
  bool active() const { return active_; }
  void SetActive(bool active) { active_ = active; }
  // The device the facility drives; this machine's own unless a test pretends otherwise.
  RuntimePlatform platform() const { return platform_; }
  void set_platform(RuntimePlatform platform) { platform_ = platform; }
  int androidApiLevel() const { return androidApiLevel_; }
  void set_androidApiLevel(int level) { androidApiLevel_ = level; }

  // One pulse of the type on the current device, then the gamepad rumble when asked.
  void Haptic(HapticTypes type, bool alsoRumble = false, int controllerId = -1);

  // Android: VibrationEffect.createWaveform; an invalid waveform is logged and answers id 0.
  VibrationEffect CreateWaveform(const std::vector<long long>& pattern, const std::vector<int>& amplitudes,
                                 int repeat);
  // Android 8 (API 26) and later: vibrate an effect.
  void AndroidVibrate(const VibrationEffect& effect);
  // Before API 26: vibrate a pattern (no amplitudes).
  void AndroidVibrate(const std::vector<long long>& pattern, int repeat);
  int effectsCreated() const { return effectsCreated_; }

  void IOSInitializeHaptics();
  bool iOSInitialized() const { return iOSInitialized_; }
  void IOSTriggerHaptics(HapticTypes type);

  void Rumble(HapticTypes type, int controllerId);

  const std::vector<HapticPulse>& pulses() const { return pulses_; }
  size_t pulseCount() const { return pulses_.size(); }

 private:
  void Record(HapticPulse pulse, const std::string& line);

  bool active_ = true;
  RuntimePlatform platform_;
  int androidApiLevel_ = 0;
  bool iOSInitialized_ = false;
  int effectsCreated_ = 0;
  std::vector<HapticPulse> pulses_;
};

}  // namespace engine
