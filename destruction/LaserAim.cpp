/*
 * Turns objects by building a look rotation from a direction; AimAt and the world x sweep both end
 * in LookAlong, which guards against directions too short to use.
 */
#include "destruction/LaserAim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

bool LookAlong(engine::Transform& object, engine::Vector3 direction) {
  // Compares the squared length, so anything shorter than about 1e-6 units counts as no direction.
  if (direction.SqrMagnitude() < 1e-12f) return false;
  object.set_rotation(engine::Quaternion::LookRotation(direction));
  return true;
}

bool AimAt(engine::Transform& laser, engine::Vector3 point) { return LookAlong(laser, point - laser.position()); }

void SweepAlongWorldX(const engine::Ref<engine::Transform>& target, const engine::Ref<engine::GameObject>& laser,
                      float x) {
  engine::Transform* t = target.get();
  if (!t) return;
  engine::Vector3 p = t->position();
  p.x = x;
  t->set_position(p);
  // Aims at the point just set, so beam and target agree within the same call.
  if (engine::GameObject* l = laser.get()) AimAt(l->transform(), p);
}

void SetHazardActive(const engine::Ref<engine::GameObject>& hazard, bool active) {
  if (engine::GameObject* o = hazard.get()) o->SetActive(active);
}
