/*
 * On trigger entry, looks for a DamageInterface on the entering collider's own object and passes
 * it the serialized Damage; without one nothing happens, and ProcessDamage is left uncalled.
 */
#include "destruction/DamageTrigger.h"

#include "destruction/DamageInterface.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Quillmoor::Global {

ENGINE_COMPONENT(DamageTrigger);

void DamageTrigger::Serialize(engine::Fields& f) { f("Damage", Damage); }

void DamageTrigger::OnTriggerEnter(engine::Collider& other) {
  if (auto* target = other.gameObject().GetComponent<DamageInterface>()) target->ReceiveDamage(Damage);
}

}  // namespace Quillmoor::Global
