/*
 * Polls the left mouse button each frame and, on a press, spawns the projectile template at the
 * shoot point, sends it along the point's forward axis and schedules its removal.
 */
#include "destruction/ShootScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceRef.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"

namespace Quillmoor::Global {

ENGINE_COMPONENT(ShootScript);

void ShootScript::Serialize(engine::Fields& f) {
  engine::ResourceRef projectile{Projectile.path()};
  // The template is stored as a resource path. The old path is kept so that a read loads the
  // template again only when the path changed.
  const std::string before = projectile.path;
  f("Projectile", projectile);
  if (f.reading() && projectile.path != before)
    Projectile = projectile ? engine::Resources::LoadTemplate(projectile.path) : engine::Template();
  f("ShootPoint", ShootPoint);
  f("ProjectileSpeed", ProjectileSpeed);
}

void ShootScript::Update() {
  if (engine::Input::GetMouseButtonDown(0)) Shoot();
}

engine::GameObject* ShootScript::Shoot() {
  engine::Transform* point = ShootPoint.get();
  if (!Projectile || !point) {
    engine::Log::Warning("ShootScript \"" + name() + "\": no projectile template or shoot point; nothing fired");
    return nullptr;
  }
  engine::GameObject* shot = engine::Instantiate(Projectile, point->position(), point->rotation());
  if (!shot) return nullptr;
  auto* body = shot->GetComponent<engine::Rigidbody>();
  // A template without a Rigidbody still flies, because the velocity needs a body to be set on.
  if (!body) body = shot->AddComponent<engine::Rigidbody>();
  body->set_velocity(point->forward() * static_cast<float>(ProjectileSpeed));
  // The delayed removal clears away shots that never hit anything.
  engine::Destroy(shot, kProjectileLifetime);
  return shot;
}

}  // namespace Quillmoor::Global
