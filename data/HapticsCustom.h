#pragma once
// The game's additions to the haptics facility: on Android 8 and later the waveform effect of
// a haptic type is built once (at start, or at the first pulse when haptics were off then)
// and every pulse replays it, so a pulse costs one call into the vibrator and no new effect.

#include <vector>

#include "engine/haptics/HapticPatterns.h"

namespace engine {
class Component;
}

namespace Korvane {

class HapticsCustom {
 public:
  HapticsCustom() = delete;

  // Builds and stores the Android effect of the type; nothing while haptics are off, off
  // Android, or for a type without a pattern.
  static void Custom_Init_Haptic(engine::HapticTypes type, bool defaultToRegularVibrate, bool alsoRumble,
                                 engine::Component* routineHost, int controllerID);
  // One haptic of the type on the current device, then the gamepad rumble when asked.
  static void Custom_Haptic(engine::HapticTypes type, bool defaultToRegularVibrate, bool alsoRumble,
                            engine::Component* routineHost, int controllerID);
  // Android vibration: the plain pattern below API 26; from 26 on the stored effect (built
  // from this pattern when none is stored yet), or, threaded, an effect of its own.
  static void Custom_AndroidVibrate(const std::vector<long long>& pattern, const std::vector<int>& amplitudes,
                                    int repeat, bool threaded);
  static void Custom_Init_AndroidVibrateNoThread(const std::vector<long long>& pattern,
                                                 const std::vector<int>& amplitudes, int repeat);
  static void Custom_Do_AndroidVibrateNoThread();
  // Whether an effect is stored.
  static bool HasStoredEffect();
};

}  // namespace Korvane
