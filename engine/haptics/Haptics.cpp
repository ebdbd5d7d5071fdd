/*
 * Routes a haptic request to the calls of the current platform and records each resulting pulse in
 * a list and in the log. Haptic is the gated entry: it checks the switch, looks up the pattern and
 * picks the device call, while the device calls can also be used directly. Whatever passes their
 * checks ends in Record, the one place that adds a pulse.
 */
#include "engine/haptics/Haptics.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
// The first API level with amplitude-controlled waveform effects (Android 8).
constexpr int kWaveformApiLevel = 26;
}  // namespace

Haptics::Haptics() : platform_(Application::platform()) {}

Haptics& Haptics::Current() { return Runtime::Current().Service<Haptics>(); }

void Haptics::Record(HapticPulse pulse, const std::string& line) {
  pulses_.push_back(pulse);
  Log::Info("Haptics: " + line);
}

void Haptics::Haptic(HapticTypes type, bool alsoRumble, int controllerId) {
  if (!active_) return;
  const HapticPattern* pattern = PatternOf(type);
  // None and unknown types stop here, before the rumble as well.
  if (!pattern) return;
  // A platform without a case gets no device pulse, but the rumble below still runs when asked
  // for.
  switch (platform_) {
    case RuntimePlatform::Android:
      // The level starts at 0, so the plain pattern, which drops the amplitudes, is used until
      // set_androidApiLevel says 26 or more.
      if (androidApiLevel_ >= kWaveformApiLevel)
        AndroidVibrate(CreateWaveform(pattern->durationsMs, pattern->amplitudes, -1));
      else
        AndroidVibrate(pattern->durationsMs, -1);
      break;
    case RuntimePlatform::IPhonePlayer:
      IOSTriggerHaptics(type);
      break;
    case RuntimePlatform::LinuxPlayer:
      Record({HapticOutput::Desktop, type, 0}, HapticTypeName(type) + " pulse");
      break;
  }
  if (alsoRumble) Rumble(type, controllerId);
}

VibrationEffect Haptics::CreateWaveform(const std::vector<long long>& pattern,
                                        const std::vector<int>& amplitudes, int repeat) {
  // The checks Android makes before it builds an effect.
  std::string problem;
  // Repeat is an index into the pattern, or -1 for no repeat: with 4 steps, -1 to 3 are accepted.
  if (pattern.empty() || pattern.size() != amplitudes.size())
    problem = "pattern and amplitudes differ in length or are empty";
  else if (repeat < -1 || repeat >= static_cast<int>(pattern.size()))
    problem = "repeat index " + std::to_string(repeat) + " out of range";
  // Stops at the first problem, so the log names the earliest bad step. The equal lengths checked
  // above make amplitudes[i] valid.
  for (size_t i = 0; problem.empty() && i < pattern.size(); ++i) {
    if (pattern[i] < 0) problem = "negative duration";
    else if (amplitudes[i] < 0 || amplitudes[i] > 255) problem = "amplitude outside 0..255";
  }
  if (!problem.empty()) {
    Log::Error("Haptics: invalid waveform: " + problem);
    return {};
  }
  // Raised before use, so the first id is 1 and 0 stays free to mean invalid. Rejected waveforms
  // use up no id.
  ++effectsCreated_;
  return VibrationEffect{effectsCreated_, pattern, amplitudes, repeat};
}

void Haptics::AndroidVibrate(const VibrationEffect& effect) {
  if (!effect.valid()) {
    Log::Warning("Haptics: Android vibrate without a valid effect");
    return;
  }
  // The effect does not know which haptic type it came from, so the pulse carries None and the
  // effect id.
  Record({HapticOutput::AndroidEffect, HapticTypes::None, effect.id},
         "Android vibrate, effect " + std::to_string(effect.id));
}

void Haptics::AndroidVibrate(const std::vector<long long>& pattern, int repeat) {
  if (pattern.empty() || repeat < -1 || repeat >= static_cast<int>(pattern.size())) {
    Log::Warning("Haptics: Android vibrate with an empty pattern or a bad repeat index");
    return;
  }
  Record({HapticOutput::AndroidPattern, HapticTypes::None, 0},
         "Android vibrate, pattern of " + std::to_string(pattern.size()) + " steps, repeat " +
             std::to_string(repeat));
}

void Haptics::IOSInitializeHaptics() {
  // Repeated calls do nothing, so callers may initialise early or leave it to the first trigger.
  if (iOSInitialized_) return;
  iOSInitialized_ = true;
  Log::Info("Haptics: iOS haptics initialised");
}

void Haptics::IOSTriggerHaptics(HapticTypes type) {
  // Checked first, so a type with nothing to play does not start the iOS haptics.
  if (!PatternOf(type)) return;
  if (!iOSInitialized_) IOSInitializeHaptics();  // the generators must exist before a trigger
  Record({HapticOutput::IOS, type, 0}, "iOS " + HapticTypeName(type));
}

void Haptics::Rumble(HapticTypes type, int controllerId) {
  if (!PatternOf(type)) return;
  // The controller id goes only into the log line; the recorded pulse does not keep it.
  Record({HapticOutput::Rumble, type, 0},
         "rumble " + HapticTypeName(type) + " on controller " + std::to_string(controllerId));
}

}  // namespace engine
