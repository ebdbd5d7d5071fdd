/*
 * Scales a damage box's size, leaving its centre offset alone; a null trigger or missing box
 * collider changes nothing.
 */
#include "play/StuntCommon.h"

#include "destruction/DamageTrigger.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

namespace StuntCommon {

void EnlargeDamageBox(Quillmoor::Global::DamageTrigger* damageTrigger, float scale) {
  if (!damageTrigger) return;
  if (auto* box = damageTrigger->GetComponent<engine::BoxCollider>()) box->set_size(box->size() * scale);
}

}  // namespace StuntCommon
