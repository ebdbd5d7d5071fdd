#pragma once
// Shared steps of the two stunts: the damage box grows, and the run ends with the flags cleared.

namespace engine {
class GameObject;
}
namespace Quillmoor::Global {
class DamageTrigger;
}

namespace StuntCommon {

// Scales the box collider on the damage trigger's object; the size is not restored.
void EnlargeDamageBox(Quillmoor::Global::DamageTrigger* damageTrigger, float scale);

}  // namespace StuntCommon
