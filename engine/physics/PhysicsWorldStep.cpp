// PhysicsWorld: one simulation step, from the Transforms in to the poses out.

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TransformChanges.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

using detail::FromBt;
using detail::SamePose;
using detail::SameVector;
using detail::ToBt;

// Runs one physics step: changed Transforms are taken in, colliders and bodies are brought up to
// date, gathered pushes become velocities, Bullet steps, and the new poses go back to the
// Transforms. Watch and Unwatch tie a Transform to a slot in `watched`, which is how DetectChanges
// finds what a changed Transform affects. The states keep the pose last synchronised, so a
// reported change can be told from a real move. The world's own writes are taken off the change
// queue, or the next step would read them as moves.
void PhysicsWorld::Impl::Watch(Transform& t, ColliderState* collider, BodyState* body) {
  int slot = t.watchSlot(TransformChanges::kPhysics);
  if (slot < 0) {
    if (freeWatchSlots.empty()) {
      slot = static_cast<int>(watched.size());
      watched.emplace_back();
    } else {
      // Freed slots are reused and the list never shrinks here, so the numbers held by other
      // Transforms stay valid.
      slot = freeWatchSlots.back();
      freeWatchSlots.pop_back();
    }
    t.Watch(TransformChanges::kPhysics, slot);
  }
  Watched& w = watched[static_cast<size_t>(slot)];
  if (collider) w.colliders.push_back(collider);
  if (body && !w.body) w.body = body;  // the first registered body on the object is its body
}

void PhysicsWorld::Impl::Unwatch(Transform& t, ColliderState* collider, BodyState* body) {
  const int slot = t.watchSlot(TransformChanges::kPhysics);
  if (slot < 0) return;
  Watched& w = watched[static_cast<size_t>(slot)];
  if (collider) std::erase(w.colliders, collider);
  if (body && w.body == body) {
    w.body = nullptr;
    // Another registered body on the same object takes over the slot.
    for (Rigidbody* other : t.gameObject().GetComponents<Rigidbody>())
      if (other->state_.get() != body && other->state_->registered) {
        w.body = other->state_.get();
        break;
      }
  }
  // The slot is freed only once it is empty, so the next Watch to reuse it starts clean.
  if (!w.colliders.empty() || w.body) return;
  t.Unwatch(TransformChanges::kPhysics);
  freeWatchSlots.push_back(slot);
}

void PhysicsWorld::Impl::RefreshProxy(btCollisionObject& object, const ObjectInfo& info) {
  if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
    // Written before the refresh, because Bullet makes the new proxy from the group and mask
    // stored in the old one.
    proxy->m_collisionFilterGroup = FilterGroup(info);
    proxy->m_collisionFilterMask = FilterMask(info);
  }
  world.refreshBroadphaseProxy(&object);
}

void PhysicsWorld::Impl::DetectChanges() {
  Runtime* runtime = Runtime::CurrentOrNull();
  if (!runtime) return;
  runtime->transformChanges().Take(TransformChanges::kPhysics, changed);
  for (Transform* t : changed) {
    const int slot = t->watchSlot(TransformChanges::kPhysics);
    if (slot < 0) continue;
    Watched& w = watched[static_cast<size_t>(slot)];
    for (ColliderState* c : w.colliders) ColliderMoved(*c);
    if (w.body) w.body->moved = true;
  }
}

void PhysicsWorld::Impl::ColliderMoved(ColliderState& c) {
  if (c.queued) return;
  Collider& col = *c.owner;
  // Scale is baked into the shape, so a new scale needs a rebuild, not a move.
  if (!SameVector(col.transform().lossyScale(), c.scale)) {
    c.shapeDirty = true;
    Queue(c);
    return;
  }
  int layer = col.gameObject().layer();
  if (layer != c.layer) {
    c.layer = layer;
    if (c.object) {
      c.info.layerBits = Bit(layer);
      c.info.collideMask = Row(layer);
      RefreshProxy(*c.object, c.info);
    } else if (c.body && c.body->inWorld) {
      UpdateBodyInfo(*c.body);
      RefreshProxy(*c.body->body, c.body->info);
    }
  }
  if (c.object) {
    Vector3 p;
    Quaternion q;
    ColliderWorldPose(c, p, q);
    if (!SamePose(p, q, c.pos, c.rot)) {
      c.pos = p;
      c.rot = q;
      c.object->setWorldTransform(ToBt(p, q));
      world.updateSingleAabb(c.object.get());
    }
  } else if (c.body) {
    // A solid member has no object of its own; SyncMembers works out its new place in the body.
    c.body->membersMoved = true;
  }
}

void PhysicsWorld::Impl::SyncBodies() {
  for (BodyState* b : bodies) {
    if (!b->inWorld) continue;
    const bool maybeMoved = std::exchange(b->moved, false);
    const bool membersMoved = std::exchange(b->membersMoved, false);
    if (!maybeMoved && !membersMoved && !b->hasMovePos && !b->hasMoveRot) continue;
    Rigidbody& rb = *b->owner;
    btRigidBody& body = *b->body;
    Transform& t = rb.transform();
    Vector3 pos = t.position();
    Quaternion rot = t.rotation();
    // The flag only says the Transform was touched; the comparison with the last synchronised pose
    // decides.
    bool moved = maybeMoved && !SamePose(pos, rot, b->pos, b->rot);
    if (b->hasMovePos) pos = b->movePos;
    if (b->hasMoveRot) rot = b->moveRot;
    // Bullet places a body by its centre of mass: position (0, 1, 0) with com (0, 0.5, 0) and no
    // rotation gives the origin (0, 1.5, 0). WriteBack undoes this offset.
    btTransform frame = ToBt(pos + rot * b->com, rot);
    if (rb.isKinematic_) {
      // The interpolation transform is left at the old pose, since Bullet derives a kinematic
      // body's velocity from the gap between the two.
      body.setWorldTransform(frame);
    } else if (moved || b->hasMovePos || b->hasMoveRot) {
      body.setWorldTransform(frame);
      body.setInterpolationWorldTransform(frame);
      // World inertia depends on the rotation, which may just have changed.
      body.updateInertiaTensor();
      body.activate(true);
      world.updateSingleAabb(&body);
    }
    if (moved) {
      b->pos = t.position();
      b->rot = t.rotation();
    }
    if (membersMoved || moved) SyncMembers(*b, frame);
  }
}

void PhysicsWorld::Impl::SyncMembers(BodyState& b, const btTransform& frame) {
  bool changed = false;
  btTransform invFrame = frame.inverse();
  for (size_t i = 0; i < b.members.size(); ++i) {
    ColliderState& m = *b.members[i];
    // A collider on the body's own object cannot move relative to it.
    if (&m.owner->transform() == &b.owner->transform()) continue;
    Vector3 p;
    Quaternion q;
    ColliderWorldPose(m, p, q);
    btTransform local = invFrame * ToBt(p, q);
    if (SamePose(FromBt(local.getOrigin()), FromBt(local.getRotation()),
                 FromBt(m.local.getOrigin()), FromBt(m.local.getRotation())))
      continue;
    m.local = local;
    // Without a compound there is no child to move, so the body is queued for the second
    // SyncStructure in Step.
    if (!b.useCompound) {
      Queue(b);
      return;
    }
    // Member i is child i of the compound, so the two orders must match. The bounds are recomputed
    // once, after the loop.
    b.compound->updateChildTransform(static_cast<int>(i), local, false);
    changed = true;
  }
  if (changed) {
    b.compound->recalculateLocalAabb();
    world.updateSingleAabb(b.body.get());
  }
}

void PhysicsWorld::Impl::ApplyForces(float dt) {
  for (BodyState* b : bodies) {
    if (!b->inWorld) continue;
    btRigidBody& body = *b->body;
    if (b->owner->isKinematic_) {
      ClearPending(*b);
      continue;
    }
    if (b->pending) {
      btScalar invMass = body.getInvMass();
      // With mass 2 and a step of 0.02, a push of 10 adds 0.1 as Force, 0.2 as Acceleration, 5 as
      // Impulse and 10 as VelocityChange.
      Vector3 dv = b->force * (invMass * dt) + b->accel * dt + b->impulse * invMass + b->velChange;
      btVector3 dw = body.getInvInertiaTensorWorld() * ToBt(b->torque * dt + b->angImpulse) +
                     ToBt(b->angAccel * dt + b->angVelChange);
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(dv));
      body.setAngularVelocity(body.getAngularVelocity() + dw);
      ClampAngular(*b);
      body.activate(true);
      ClearPending(*b);
    }
    b->preStepVelocity = FromBt(body.getLinearVelocity());
  }
}

void PhysicsWorld::Impl::ClearPending(BodyState& b) {
  b.pending = false;
  b.force = b.accel = b.impulse = b.velChange = Vector3{};
  b.torque = b.angAccel = b.angImpulse = b.angVelChange = Vector3{};
}

void PhysicsWorld::Impl::ClampAngular(BodyState& b) {
  btVector3 w = b.body->getAngularVelocity();
  btScalar max = b.owner->maxAngularVelocity_;
  // Lengths are compared squared, and a zero spin never reaches the normalisation, even with a
  // limit of 0.
  if (w.length2() > max * max) b.body->setAngularVelocity(w.normalized() * max);
}

void PhysicsWorld::Impl::WriteBack() {
  TransformChanges& changes = Runtime::Current().transformChanges();
  for (BodyState* b : bodies) {
    if (!b->inWorld) continue;
    Rigidbody& rb = *b->owner;
    Transform& t = rb.transform();
    if (rb.isKinematic_) {
      if (b->hasMovePos || b->hasMoveRot) {
        if (b->hasMovePos) t.set_position(b->movePos);
        if (b->hasMoveRot) t.set_rotation(b->moveRot);
        b->pos = t.position();
        b->rot = t.rotation();
        changes.Unqueue(t, TransformChanges::kPhysics);  // the world's own write
        FollowBody(*b);
      }
      b->hasMovePos = b->hasMoveRot = false;
      continue;
    }
    b->hasMovePos = b->hasMoveRot = false;
    // A sleeping body has not moved, so its Transform is left alone.
    if (!b->body->isActive()) continue;
    ClampAngular(*b);
    const btTransform& frame = b->body->getWorldTransform();
    Quaternion rot = FromBt(frame.getRotation());
    Vector3 pos = FromBt(frame.getOrigin()) - rot * b->com;
    t.SetPositionAndRotation(pos, rot);
    b->pos = pos;
    b->rot = rot;
    changes.Unqueue(t, TransformChanges::kPhysics);  // the world's own write
    FollowBody(*b);
  }
}

// The world's write of a pose is not reported as a change, so the body's triggers (separate
// objects that follow their transforms) are moved with it here.
void PhysicsWorld::Impl::FollowBody(BodyState& b) {
  for (ColliderState* trigger : b.triggers) ColliderMoved(*trigger);
}

bool PhysicsWorld::Impl::AnythingToSimulate() const {
  // One trigger object keeps the world stepping even when every body sleeps.
  if (triggerObjects > 0) return true;
  for (const BodyState* b : bodies)
    if (b->inWorld && b->body->isActive()) return true;
  return false;
}

void PhysicsWorld::Impl::Step(float dt) {
  // A burst of new bodies (a collapse) starts joining one step later, so the frame that made
  // them does not also build the first batch.
  joinBudget = bodiesAddedSinceStep > kJoinsPerStep ? 0 : kJoinWorkPerStep;
  bodiesAddedSinceStep = 0;
  DetectChanges();
  SyncStructure();
  SyncBodies();
  SyncStructure(/*again=*/true);  // bodies whose members moved relative to them
  ApplyForces(dt);
  if (!AnythingToSimulate()) return;
  // With 0 substeps Bullet advances by exactly dt in one go and carries no remainder to the next
  // call.
  world.stepSimulation(dt, 0, dt);
  if (batchedBroadphase) {
    // Pair finding was deferred to the step; proxies added from here on look for their pairs at
    // once again.
    broadphase.m_deferedcollide = false;
    batchedBroadphase = false;
  }
  WriteBack();
  GatherContacts(dt);
}

}  // namespace engine
