#include "data/HapticsCustom.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeService.h"
#include "engine/haptics/Haptics.h"

namespace Korvane {
namespace {

// The first API level with amplitude-controlled waveform effects.
constexpr int kWaveformApiLevel = 26;

// The stored effect lives as long as the runtime (the process, in the game).
struct StoredVibrationEffect : engine::RuntimeService {
  engine::VibrationEffect effect;
};

StoredVibrationEffect& Stored() { return engine::Runtime::Current().Service<StoredVibrationEffect>(); }

bool OnAndroidWaveform(const engine::Haptics& haptics) {
  return haptics.platform() == engine::RuntimePlatform::Android && haptics.androidApiLevel() >= kWaveformApiLevel;
}

}  // namespace

void HapticsCustom::Custom_Init_Haptic(engine::HapticTypes type, bool, bool, engine::Component*, int) {
  engine::Haptics& haptics = engine::Haptics::Current();
  if (!haptics.active() || haptics.platform() != engine::RuntimePlatform::Android) return;
  const engine::HapticPattern* pattern = engine::PatternOf(type);
  if (!pattern) return;
  Custom_Init_AndroidVibrateNoThread(pattern->durationsMs, pattern->amplitudes, -1);
}

void HapticsCustom::Custom_Haptic(engine::HapticTypes type, bool, bool alsoRumble, engine::Component*,
                                  int controllerID) {
  engine::Haptics& haptics = engine::Haptics::Current();
  if (!haptics.active()) return;
  const engine::HapticPattern* pattern = engine::PatternOf(type);
  if (!pattern) return;
  switch (haptics.platform()) {
    case engine::RuntimePlatform::Android:
      Custom_AndroidVibrate(pattern->durationsMs, pattern->amplitudes, -1, false);
      break;
    case engine::RuntimePlatform::IPhonePlayer:
      haptics.IOSTriggerHaptics(type);
      break;
    case engine::RuntimePlatform::LinuxPlayer:
      haptics.Haptic(type);  // the facility's desktop stand-in: one logged pulse
      break;
  }
  if (alsoRumble) haptics.Rumble(type, controllerID);
}

void HapticsCustom::Custom_AndroidVibrate(const std::vector<long long>& pattern, const std::vector<int>& amplitudes,
                                          int repeat, bool threaded) {
  if (pattern.empty() || amplitudes.empty()) return;
  engine::Haptics& haptics = engine::Haptics::Current();
  if (!OnAndroidWaveform(haptics)) {
    haptics.AndroidVibrate(pattern, repeat);
    return;
  }
  if (threaded) {
    // The facility's own path, an effect per call; the game never asks for it.
    haptics.AndroidVibrate(haptics.CreateWaveform(pattern, amplitudes, repeat));
    return;
  }
  // Haptics were off when the game started: the first pulse builds the effect.
  if (!HasStoredEffect()) Custom_Init_AndroidVibrateNoThread(pattern, amplitudes, repeat);
  Custom_Do_AndroidVibrateNoThread();
}

void HapticsCustom::Custom_Init_AndroidVibrateNoThread(const std::vector<long long>& pattern,
                                                       const std::vector<int>& amplitudes, int repeat) {
  Stored().effect = engine::Haptics::Current().CreateWaveform(pattern, amplitudes, repeat);
}

void HapticsCustom::Custom_Do_AndroidVibrateNoThread() {
  engine::Haptics::Current().AndroidVibrate(Stored().effect);
}

bool HapticsCustom::HasStoredEffect() { return Stored().effect.valid(); }

}  // namespace Korvane
