/*
 * Maps each haptic type to a fixed vibration pattern and to a name for log lines. The patterns are
 * constants of this file, so callers get pointers they do not own and that stay valid while the
 * program runs.
 */
#include "engine/haptics/HapticPatterns.h"

namespace engine {
namespace {

// Both lists of a pattern must have the same length, since step i lasts durations[i] at
// amplitudes[i]. kSuccess starts at once, buzzes 50 ms at 50, pauses 50 ms, then buzzes 50 ms at
// 160.
const HapticPattern kLight{{0, 20}, {0, 40}};
const HapticPattern kMedium{{0, 40}, {0, 120}};
const HapticPattern kHeavy{{0, 60}, {0, 255}};
const HapticPattern kRigid{{0, 30}, {0, 255}};
const HapticPattern kSoft{{0, 80}, {0, 60}};
const HapticPattern kSuccess{{0, 50, 50, 50}, {0, 50, 0, 160}};
const HapticPattern kWarning{{0, 50, 50, 80}, {0, 110, 0, 200}};
const HapticPattern kFailure{{0, 50, 50, 50, 50, 100}, {0, 140, 0, 160, 0, 255}};

}  // namespace

// Callers take null as nothing to play. A value cast from an integer outside the enum matches no
// case and ends there too.
const HapticPattern* PatternOf(HapticTypes type) {
  switch (type) {
    case HapticTypes::Selection:
    case HapticTypes::LightImpact: return &kLight;
    case HapticTypes::Success: return &kSuccess;
    case HapticTypes::Warning: return &kWarning;
    case HapticTypes::Failure: return &kFailure;
    case HapticTypes::MediumImpact: return &kMedium;
    case HapticTypes::HeavyImpact: return &kHeavy;
    case HapticTypes::RigidImpact: return &kRigid;
    case HapticTypes::SoftImpact: return &kSoft;
    case HapticTypes::None: break;
  }
  return nullptr;
}

std::string HapticTypeName(HapticTypes type) {
  switch (type) {
    case HapticTypes::Selection: return "Selection";
    case HapticTypes::Success: return "Success";
    case HapticTypes::Warning: return "Warning";
    case HapticTypes::Failure: return "Failure";
    case HapticTypes::LightImpact: return "LightImpact";
    case HapticTypes::MediumImpact: return "MediumImpact";
    case HapticTypes::HeavyImpact: return "HeavyImpact";
    case HapticTypes::RigidImpact: return "RigidImpact";
    case HapticTypes::SoftImpact: return "SoftImpact";
    case HapticTypes::None: return "None";
  }
  // A value outside the enum still gets a readable name: 42 gives "Unknown(42)".
  return "Unknown(" + std::to_string(static_cast<int>(type)) + ")";
}

}  // namespace engine
