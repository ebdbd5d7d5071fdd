/*
 * Moves a character by sweeping an upright capsule through the Bullet collision world instead of
 * simulating a body. Move brings the world up to date, pushes the capsule out of overlaps, then
 * tries the motion lifted by the step offset and falls back to an unlifted try. It ends by testing
 * for ground and writing position, velocity and flags. The grounded state carries over to the next
 * call, where it decides whether the character is held to ground that drops away.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

ENGINE_COMPONENT(CharacterController);

// These fields need no setters, because Move reads them and builds its capsule afresh on each
// call.
void CharacterController::Serialize(Fields& f) {
  f("height", height);
  f("radius", radius);
  f("center", center);
  f("stepOffset", stepOffset);
  f("slopeLimit", slopeLimit);
  f("skinWidth", skinWidth);
}

namespace {

using detail::FromBt;
using detail::ObjectInfo;
using detail::ObjectKind;
using detail::ToBt;

// Each surface met uses up one round; motion left after the last round is dropped.
constexpr int kSlideIterations = 4;
constexpr float kMinMove = 1e-5f;

const GameObject* OwnerObject(const ObjectInfo& info) {
  if (info.kind == ObjectKind::Body && info.body) return &info.body->owner->gameObject();
  if (info.collider) return &info.collider->owner->gameObject();
  return nullptr;
}

// The world as one character sees it: solid colliders on layers its layer collides with,
// not its own.
class Sweeper {
 public:
  // Bullet's capsule height excludes the round ends: radius 0.5 and height 2 give a cylinder of 1.
  // A height below twice the radius is clamped to 0, leaving a sphere.
  Sweeper(PhysicsWorld& world, const GameObject& self, float radius, float cylinder, float skin)
      : world_(world.impl().world),
        self_(self),
        mask_(detail::LayerRow(world, self.layer())),
        shape_(std::max(radius, 1e-3f), std::max(cylinder, 0.0f)),
        skin_(skin) {}

  struct Hit {
    float distance;  // free travel before touching
    Vector3 normal;
  };

  // The nearest blocking surface along `move` from `from`, if any.
  bool Sweep(Vector3 from, Vector3 move, Hit& hit) {
    float len = move.Magnitude();
    // A move this short counts as unblocked, which also avoids dividing by a zero length.
    if (len < kMinMove) return false;
    Vector3 dir = move / len;
    Callback cb(*this, ToBt(dir));
    btTransform a(btQuaternion::getIdentity(), ToBt(from));
    btTransform b(btQuaternion::getIdentity(), ToBt(from + move));
    world_.convexSweepTest(&shape_, a, b, cb, 0);
    if (!cb.hasHit()) return false;
    // The fraction is relative to the whole sweep: 0.25 of a move of length 2 is 0.5.
    hit.distance = static_cast<float>(cb.m_closestHitFraction) * len;
    hit.normal = FromBt(cb.m_hitNormalWorld).Normalized();
    return true;
  }

  // Pushes `pos` out of whatever the capsule overlaps there (a few rounds).
  Vector3 Recover(Vector3 pos) {
    // A push can cause a new overlap, so each round tests again from the new position.
    for (int round = 0; round < 4; ++round) {
      btCollisionObject probe;
      probe.setCollisionShape(&shape_);
      probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
      Overlaps cb(*this, &probe);
      world_.contactTest(&probe, cb);
      if (cb.push.SqrMagnitude() < 1e-10f) break;
      pos += cb.push;
    }
    return pos;
  }

  float skin() const { return skin_; }

 private:
  // Triggers, layers outside the mask, and the character's own object and its children do not
  // block.
  bool Blocks(const btCollisionObject* object) const {
    const ObjectInfo* info = detail::InfoOf(object);
    if (!info || info->kind == ObjectKind::Trigger) return false;
    if (!(info->layerBits & mask_)) return false;
    const GameObject* owner = OwnerObject(*info);
    return !(owner && (owner == &self_ || owner->transform().IsChildOf(&self_.transform())));
  }

  struct Callback : btCollisionWorld::ClosestConvexResultCallback {
    Callback(const Sweeper& s, btVector3 dir)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)), sweeper(s), dir(dir) {}
    // Replaces Bullet's own group and mask test, so Blocks alone decides which objects are
    // considered.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return sweeper.Blocks(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
      // The normal may be given in the hit object's space and must be in world space before it is
      // compared with the direction.
      btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      // A surface we are moving away from does not hold us back.
      if (n.dot(dir) >= 0) return 1;
      return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
    const Sweeper& sweeper;
    btVector3 dir;
  };

  struct Overlaps : btCollisionWorld::ContactResultCallback {
    Overlaps(const Sweeper& s, const btCollisionObject* p) : sweeper(s), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return sweeper.Blocks(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      float depth = static_cast<float>(cp.getDistance());
      // A negative distance means penetration; contacts that merely touch or are apart need no
      // push.
      if (depth >= 0) return 0;
      // The normal points from the second object to the first.
      Vector3 n = FromBt(cp.m_normalWorldOnB);
      // Bullet may list the probe as either object, so the normal is flipped when needed to point
      // out of the obstacle.
      if (w0->getCollisionObject() != probe) n = -n;
      Vector3 out = n * -depth;
      // Deepest push per axis, so two touching walls do not add up.
      for (int i = 0; i < 3; ++i)
        if (std::fabs(out[i]) > std::fabs(push[i])) push[i] = out[i];
      return 0;
    }
    const Sweeper& sweeper;
    const btCollisionObject* probe;
    Vector3 push;
  };

  btCollisionWorld& world_;
  const GameObject& self_;
  std::uint32_t mask_;
  btCapsuleShape shape_;
  float skin_;
};

}  // namespace

// `motion` is the displacement for this call, not a speed. Returns the sides touched, as flags.
unsigned CharacterController::Move(Vector3 motion) {
  PhysicsWorld& world = gameObject().runtime().Service<PhysicsWorld>();
  PhysicsWorld::Impl& impl = world.impl();
  // Both calls come before the first sweep, since the sweeps read the collision world as it
  // stands.
  impl.DetectChanges();  // colliders moved since the last step
  impl.SyncStructure();

  float r = std::max(radius, 1e-3f);
  Sweeper sweeper(world, gameObject(), r, height - 2 * r, std::max(skinWidth, 0.0f));
  // Comparing a normal's y with this cosine tests the slope: a limit of 45 gives about 0.707, so
  // flat ground (1) is walkable and a 60 degree slope (0.5) counts as a side.
  float walkable = std::cos(slopeLimit * Mathf::Deg2Rad);
  flags_ = kCollidedNone;

  auto classify = [&](Vector3 n) {
    if (n.y >= walkable) return kCollidedBelow;
    if (n.y <= -walkable) return kCollidedAbove;
    return kCollidedSides;
  };
  auto slide = [&](Vector3 pos, Vector3 move) {
    for (int i = 0; i < kSlideIterations && move.Magnitude() > kMinMove; ++i) {
      Sweeper::Hit hit;
      if (!sweeper.Sweep(pos, move, hit)) return pos + move;
      float len = move.Magnitude();
      // Stops a skin width short of the surface: a hit at 0.5 with skin 0.08 allows 0.42, and a
      // hit inside the skin allows none.
      float travel = std::max(hit.distance - sweeper.skin(), 0.0f);
      pos += move * (travel / len);
      unsigned kind = classify(hit.normal);
      flags_ |= kind;
      // A wall is slid along level: climbing is for steps and walkable slopes only.
      Vector3 n = hit.normal;
      if (kind == kCollidedSides && move.y <= 0) {
        n.y = 0;
        // A normal with almost no level part cannot be flattened, so the original is kept.
        n = n.SqrMagnitude() > 1e-8f ? n.Normalized() : hit.normal;
      }
      Vector3 rest = move * (1 - travel / len);
      // Removes the part of the motion along the normal: (1, 0, 1) against a wall facing (-1, 0,
      // 0) continues as (0, 0, 1).
      move = rest - n * Vector3::Dot(rest, n);
    }
    return pos;
  };
  Vector3 start = transform().position();
  // From here on positions are those of the capsule's centre; `center` is subtracted again before
  // the transform is written.
  Vector3 base = sweeper.Recover(start + center);
  Vector3 flat{motion.x, 0, motion.z};
  bool wasGrounded = grounded_;

  // One try: lift by `liftWanted`, slide across, then down again (and on to walkable ground
  // within the step offset when it stood on the ground). False when the lift only left it
  // perched on an edge: the step is refused.
  auto attempt = [&](float liftWanted, Vector3& out) {
    // Clears what a refused earlier try recorded.
    flags_ = kCollidedNone;
    Vector3 pos = base;
    float lift = 0;
    if (liftWanted > 0) {
      Sweeper::Hit up;
      lift = sweeper.Sweep(pos, {0, liftWanted, 0}, up) ? std::max(up.distance - sweeper.skin(), 0.0f)
                                                        : liftWanted;
      pos.y += lift;
    }
    pos = slide(pos, flat);
    // Takes back the lift together with the vertical motion: lift 0.3 and motion.y -0.1 give 0.4
    // down. A negative result is upward motion the lift did not cover.
    float down = lift - motion.y;
    if (down < -kMinMove) {
      out = slide(pos, {0, -down, 0});
      return true;
    }
    // The extra reach keeps a grounded character on stairs and slopes going down: 0.4 down with a
    // step offset of 0.3 searches 0.7.
    float reach = std::max(down, 0.0f) + (wasGrounded ? stepOffset : 0.0f);
    Sweeper::Hit hit;
    if (reach > kMinMove && sweeper.Sweep(pos, {0, -reach, 0}, hit)) {
      unsigned kind = classify(hit.normal);
      float travel = std::max(hit.distance - sweeper.skin(), 0.0f);
      // Something stops the descent early. If that is not walkable after a lift, the step is
      // refused; otherwise the character rests on it.
      if (travel < down - kMinMove) {
        if (kind != kCollidedBelow && lift > 0) return false;
        pos.y -= travel;
        flags_ |= kind;
      } else if (kind == kCollidedBelow) {
        // Walkable ground lies further than the fall itself but within reach, so the character is
        // drawn down to it.
        pos.y -= travel;
        flags_ |= kind;
      } else {
        // What lies below is too steep to be drawn to, so only the requested descent is made.
        pos.y -= down;
      }
    } else {
      pos.y -= std::max(down, 0.0f);
    }
    out = pos;
    return true;
  };
  Vector3 pos = base;
  bool stepping = flat.Magnitude() > kMinMove && stepOffset > 0;
  // The second try cannot be refused, because refusal requires a lift; pos is therefore set either
  // way.
  if (!stepping || !attempt(stepOffset, pos)) attempt(0, pos);

  // Standing: walkable ground just below the feet.
  Sweeper::Hit ground;
  // The character rests about a skin width above the ground, so the probe must reach further than
  // that: with skin 0.08 it covers 0.161.
  grounded_ = (flags_ & kCollidedBelow) ||
              (sweeper.Sweep(pos, {0, -2 * sweeper.skin() - 1e-3f, 0}, ground) &&
               classify(ground.normal) == kCollidedBelow);
  if (grounded_) flags_ |= kCollidedBelow;

  Vector3 end = pos - center;
  transform().set_position(end);
  float dt = Time::deltaTime();
  // Uses the distance actually covered, including any push out of overlaps, so a blocked character
  // reports less than it asked for.
  velocity_ = dt > 0 ? (end - start) / dt : Vector3{};
  return flags_;
}

}  // namespace engine
