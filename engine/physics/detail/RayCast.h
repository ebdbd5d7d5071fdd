#pragma once
// Ray queries against the world's colliders, exact for boxes (Bullet's generic convex ray
// loses precision against large boxes such as roads). Internal to engine/physics and vehicle.

#include <btBulletCollisionCommon.h>

#include <functional>
#include <vector>

#include "engine/physics/detail/BulletState.h"

namespace engine::detail {

struct RayHitInfo {
  ColliderState* collider;
  const btCollisionObject* object;
  btScalar fraction;  // along from → to
  btVector3 normal;   // world space, unit length
};

// The nearest hit on every collider along from → to that passes both filters. Rays starting
// inside a box do not hit it; triangle meshes are hit from their front side only.
std::vector<RayHitInfo> CastRay(btCollisionWorld& world, const btVector3& from,
                                const btVector3& to,
                                const std::function<bool(const btCollisionObject&)>& objectFilter,
                                const std::function<bool(const ColliderState&)>& colliderFilter);

}  // namespace engine::detail
