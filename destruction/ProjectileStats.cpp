/*
 * Deals its Damage to whatever it collides with, if that has a DamageInterface, and then destroys
 * itself.
 */
#include "destruction/ProjectileStats.h"

#include "destruction/DamageInterface.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"

namespace Quillmoor::Global {

ENGINE_COMPONENT(ProjectileStats);

void ProjectileStats::Serialize(engine::Fields& f) { f("Damage", Damage); }

void ProjectileStats::OnCollisionEnter(const engine::Collision& collision) {
  if (engine::GameObject* other = collision.gameObject())
    if (auto* target = other->GetComponent<DamageInterface>()) target->ReceiveDamage(Damage);
  // Outside the tests above, so hitting a wall or anything else that takes no damage also ends the
  // projectile.
  engine::Destroy(&gameObject());
}

}  // namespace Quillmoor::Global
