// PhysicsWorld: ray casts and overlap tests.

#include <algorithm>

#include "engine/physics/detail/RayCast.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

using detail::Abs;
using detail::ColliderState;
using detail::FromBt;
using detail::ObjectInfo;
using detail::ObjectKind;
using detail::ToBt;

namespace {

// Only UseGlobal consults the world's setting; an explicit choice overrides it.
bool HitsTriggers(QueryTriggerInteraction q, bool global) {
  return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && global);
}

// A coarse test: layerBits of a body joins the layers of all its colliders, so passing means that
// some collider may match. ColliderPasses then decides for the one actually hit.
bool ObjectPasses(const btCollisionObject* obj, std::uint32_t mask, bool triggers) {
  const ObjectInfo* info = detail::InfoOf(obj);
  if (!info) return false;
  if (info->kind == ObjectKind::Trigger && !triggers) return false;
  return (info->layerBits & mask) != 0;
}

bool ColliderPasses(const ColliderState& c, std::uint32_t mask, bool triggers) {
  if (c.trigger && !triggers) return false;
  // The range is checked before the shift, which would be undefined for a negative or too large
  // count. Layer 3 with mask 8 gives 8 >> 3 = 1 and passes.
  return c.layer >= 0 && c.layer < PhysicsWorld::kLayerCount && ((mask >> c.layer) & 1u);
}

// Receives Bullet's contactTest: needsCollision drops whole objects by their info, then
// addSingleResult turns each contact point into its collider and keeps that once.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const btCollisionObject* q, std::uint32_t m, bool t) : query(q), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectPasses(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // Bullet also reports points that are near but still apart; a positive distance is such a gap
    // and no overlap.
    if (cp.getDistance() > 0) return 0;
    // The query can arrive on either side, so the other side and its index are picked by comparing
    // objects.
    bool firstIsQuery = w0->getCollisionObject() == query;
    const btCollisionObjectWrapper* other = firstIsQuery ? w1 : w0;
    int index = firstIsQuery ? i1 : i0;
    // The shape's own user pointer is asked first; ColliderAt works it out from the index when the
    // shape carries none.
    auto* c = static_cast<ColliderState*>(other->getCollisionShape()->getUserPointer());
    if (!c) c = detail::ColliderAt(other->getCollisionObject(), index);
    if (c && ColliderPasses(*c, mask, triggers) &&
        std::find(found.begin(), found.end(), c) == found.end())
      found.push_back(c);
    return 0;
  }
  const btCollisionObject* query;
  std::uint32_t mask;
  bool triggers;
  std::vector<ColliderState*> found;
};

}  // namespace

std::vector<RaycastHit> PhysicsWorld::Impl::Ray(Vector3 origin, Vector3 direction,
                                                float maxDistance, int layerMask, bool triggers) {
  std::vector<RaycastHit> out;
  Vector3 dir = direction.Normalized();
  // A zero direction yields no hits. The negated comparison also turns away a NaN distance, which
  // a plain <= 0 would let through.
  if (dir.SqrMagnitude() == 0 || !(maxDistance > 0)) return out;
  SyncStructure();
  // The cap makes an infinite distance usable: infinity times a zero component of dir would be
  // NaN.
  float len = std::min(maxDistance, 1e6f);
  auto mask = static_cast<std::uint32_t>(layerMask);
  auto hits = detail::CastRay(
      world, ToBt(origin), ToBt(origin + dir * len),
      [&](const btCollisionObject& o) {
        const ObjectInfo* info = detail::InfoOf(&o);
        return info && (triggers || info->kind != ObjectKind::Trigger) && (info->layerBits & mask);
      },
      [&](const ColliderState& c) {
        return (triggers || !c.trigger) && c.layer >= 0 && c.layer < kLayerCount &&
               ((mask >> c.layer) & 1u);
      });
  // Nearest first, with equal distances settled by serial so that the order is repeatable.
  std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) {
    return x.fraction != y.fraction ? x.fraction < y.fraction : x.collider->serial < y.collider->serial;
  });
  for (const auto& h : hits) {
    RaycastHit r;
    // The fraction runs along the capped segment: 0.25 of a length of 20 is a distance of 5.
    r.distance = static_cast<float>(h.fraction) * len;
    r.point = origin + dir * r.distance;
    r.normal = FromBt(h.normal);
    r.collider = h.collider->owner;
    out.push_back(std::move(r));
  }
  return out;
}

int PhysicsWorld::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                                  float maxDistance, int layerMask, QueryTriggerInteraction q) {
  if (results.empty()) return 0;
  // Every hit is collected and sorted before the copy, so a short span receives the nearest ones.
  // The result is the number written, not the number found.
  std::vector<RaycastHit> hits = impl_->Ray(origin, direction, maxDistance, layerMask,
                                            HitsTriggers(q, queriesHitTriggers));
  size_t n = std::min(hits.size(), results.size());
  std::copy_n(hits.begin(), n, results.begin());
  return static_cast<int>(n);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction q) {
  std::vector<RaycastHit> hits = impl_->Ray(origin, direction, maxDistance, layerMask,
                                            HitsTriggers(q, queriesHitTriggers));
  if (hits.empty()) return false;
  // hit may be null when only the yes or no matters.
  if (hit) *hit = hits.front();
  return true;
}

// The query object is never added to the world; contactTest checks it against the world in place.
// Colliders are returned by ascending serial, so when results is too short the earliest registered
// are kept, and the count returned is what was written.
int PhysicsWorld::Impl::CollectOverlaps(btCollisionShape& shape, const btTransform& pose,
                                        std::span<Ref<Collider>> results, int layerMask,
                                        bool triggers) {
  if (results.empty()) return 0;
  SyncStructure();
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(pose);
  OverlapCollector cb(&query, static_cast<std::uint32_t>(layerMask), triggers);
  world.contactTest(&query, cb);
  std::sort(cb.found.begin(), cb.found.end(),
            [](const ColliderState* x, const ColliderState* y) { return x->serial < y->serial; });
  int n = 0;
  for (ColliderState* c : cb.found) {
    if (static_cast<size_t>(n) >= results.size()) break;
    results[static_cast<size_t>(n++)] = c->owner;
  }
  return n;
}

int PhysicsWorld::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents,
                                     std::span<Ref<Collider>> results, Quaternion orientation,
                                     int layerMask, QueryTriggerInteraction q) {
  // Negative extents are mirrored and zero ones raised to 1e-4, so a flat box still has some
  // thickness to overlap with.
  Vector3 half = Vector3::Max(Abs(halfExtents), Vector3{1e-4f, 1e-4f, 1e-4f});
  btBoxShape box(ToBt(half));
  // Bullet keeps a box's margin inside its half extents, so a thin box needs a smaller one. A
  // smallest half extent of 0.1 gives 0.02; from 0.2 upwards it stays at 0.04.
  box.setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
  return impl_->CollectOverlaps(box, ToBt(center, orientation.Normalized()), results, layerMask,
                                HitsTriggers(q, queriesHitTriggers));
}

int PhysicsWorld::OverlapSphereNonAlloc(Vector3 center, float radius,
                                        std::span<Ref<Collider>> results, int layerMask,
                                        QueryTriggerInteraction q) {
  // The radius gets the same treatment as the box extents: its sign is ignored, and 0 becomes
  // 1e-4, which makes the test practically one for a point.
  btSphereShape sphere(std::max(std::fabs(radius), 1e-4f));
  return impl_->CollectOverlaps(sphere, ToBt(center, Quaternion::identity()), results,
                                layerMask, HitsTriggers(q, queriesHitTriggers));
}

}  // namespace engine
