/*
 * Casts a segment in two stages: the broadphase gathers candidate objects, then each one that
 * passes the filters is tested shape by shape. Bodies are taken apart into their members so that
 * every hit names a collider. Boxes use the slab test here and other shapes go through Bullet,
 * both giving fractions from 0 at the start to 1 at the end. Hits are merged to the nearest per
 * collider and returned in the order found, not sorted by distance.
 */
#include "engine/physics/detail/RayCast.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

// Slab test in the box's frame; false when missed or when the ray starts inside.
bool RayBox(const btVector3& from, const btVector3& to, const btVector3& half,
            const btTransform& pose, btScalar& fraction, btVector3& normal) {
  // In the box's frame the faces line up with the axes. A rigid pose keeps fractions along the
  // segment unchanged, so they need no conversion back.
  btTransform inv = pose.inverse();
  btVector3 a = inv * from, d = inv * to - a;
  // Both start outside the 0 to 1 range of the segment, so real crossings replace them.
  btScalar enter = -1, exit = 2;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces, where dividing would blow up: the ray misses if it starts
    // outside them, otherwise they set no limit.
    if (std::fabs(d[i]) < 1e-12) {
      if (std::fabs(a[i]) > half[i]) return false;
      continue;
    }
    // For a start at -5, a run of 10 and a half size of 1, the ray enters at 0.4 and leaves at
    // 0.6. The latest entry over the three axes is the hit, provided it precedes the earliest
    // exit.
    btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      axis = i;
    }
    exit = std::min(exit, t1);
    if (enter > exit) return false;
  }
  // A start inside the box gives only negative entries, and a box beyond the end gives an entry
  // above 1.
  if (axis < 0 || enter < 0 || enter > 1) return false;
  btVector3 n(0, 0, 0);
  // The face entered is the one looking back at the start, so the normal opposes the motion on
  // that axis.
  n[axis] = d[axis] > 0 ? -1 : 1;
  fraction = enter;
  normal = pose.getBasis() * n;
  return true;
}

struct SingleShapeResult : btCollisionWorld::RayResultCallback {
  SingleShapeResult() {
    m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      normal = normalInWorld ? r.m_hitNormalLocal
                             : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      m_collisionObject = r.m_collisionObject;
    }
    // Returning the nearest fraction so far lets Bullet skip anything farther.
    return m_closestHitFraction;
  }
  btVector3 normal{0, 1, 0};
};

void TestShape(ColliderState& c, const btCollisionObject& obj, const btCollisionShape& shape,
               const btTransform& pose, const btVector3& from, const btVector3& to,
               std::vector<RayHitInfo>& out) {
  btScalar fraction = 0;
  btVector3 normal;
  bool hit = false;
  if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
    const auto& box = static_cast<const btBoxShape&>(shape);
    // Bullet stores a box shrunk by its margin; adding the margin back gives the full size.
    hit = RayBox(from, to, box.getHalfExtentsWithMargin(), pose, fraction, normal);
  } else {
    SingleShapeResult r;
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to),
                                    const_cast<btCollisionObject*>(&obj), &shape, pose, r);
    hit = r.hasHit();
    fraction = r.m_closestHitFraction;
    normal = r.normal;
  }
  if (!hit) return;
  if (!normal.fuzzyZero()) normal.normalize();
  // One entry per collider: a hit at 0.4 replaces an earlier one at 0.6, and a tie keeps the
  // first.
  auto it = std::find_if(out.begin(), out.end(), [&](const RayHitInfo& h) { return h.collider == &c; });
  if (it == out.end())
    out.push_back({&c, &obj, fraction, normal});
  else if (fraction < it->fraction)
    *it = {&c, &obj, fraction, normal};
}

struct BroadphaseRay : btBroadphaseRayCallback {
  BroadphaseRay(const btVector3& f, const btVector3& t) {
    // The two ends must differ, since a zero length has no direction.
    btVector3 dir = (t - f).normalized();
    for (int i = 0; i < 3; ++i) {
      // A zero component gets a huge inverse instead of a division by zero; the signs tell the
      // tree walk which bound of a box comes first on each axis.
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // The direction has unit length, so this is the segment's length: from the origin to (3, 4, 0)
    // it is 1.8 + 3.2 = 5.
    m_lambda_max = dir.dot(t - f);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    // Only collects; the exact tests and filters run after the tree walk has finished.
    objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<const btCollisionObject*> objects;
};

}  // namespace

std::vector<RayHitInfo> CastRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                                const std::function<bool(const btCollisionObject&)>& objectFilter,
                                const std::function<bool(const ColliderState&)>& colliderFilter) {
  std::vector<RayHitInfo> out;
  BroadphaseRay broad(from, to);
  world.getBroadphase()->rayTest(from, to, broad);
  for (const btCollisionObject* obj : broad.objects) {
    const ObjectInfo* info = InfoOf(obj);
    // Objects without info are skipped before the filter sees them.
    if (!info || !objectFilter(*obj)) continue;
    const btTransform& pose = obj->getWorldTransform();
    if (info->kind != ObjectKind::Body) {
      ColliderState* c = info->collider;
      if (c && colliderFilter(*c)) TestShape(*c, *obj, *obj->getCollisionShape(), pose, from, to, out);
      continue;
    }
    const BodyState& b = *info->body;
    if (!b.useCompound) {
      // Without a compound the first member's shape sits directly at the object's pose, so its
      // local offset is not applied.
      if (!b.members.empty() && colliderFilter(*b.members[0]))
        TestShape(*b.members[0], *obj, *b.members[0]->shape, pose, from, to, out);
      continue;
    }
    for (size_t i = 0; i < b.members.size(); ++i) {
      ColliderState& c = *b.members[i];
      // Each member is tested at its own place within the body, and filtered separately, so one
      // body can yield several hits.
      if (colliderFilter(c)) TestShape(c, *obj, *c.shape, pose * c.local, from, to, out);
    }
  }
  return out;
}

}  // namespace engine::detail
