// PhysicsWorld: one simulation step, from the Transforms in to the poses out.

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

using detail::FromBt;
using detail::SamePose;
using detail::SameVector;
using detail::ToBt;

void PhysicsWorld::Impl::DetectChanges() {
  for (ColliderState* c : colliders) {
    Collider& col = *c->owner;
    if (c->queued) continue;
    if (col.isTrigger() != c->trigger || !SameVector(col.transform().lossyScale(), c->scale)) {
      c->shapeDirty = !SameVector(col.transform().lossyScale(), c->scale) || c->shapeDirty;
      Queue(*c);
      continue;
    }
    int layer = col.gameObject().layer();
    if (layer != c->layer) {
      c->layer = layer;
      if (c->object) {
        c->info.layerBits = Bit(layer);
        c->info.collideMask = Row(layer);
        world.refreshBroadphaseProxy(c->object.get());
      } else if (c->body && c->body->inWorld) {
        UpdateBodyInfo(*c->body);
        world.refreshBroadphaseProxy(c->body->body.get());
      }
    }
    if (c->object) {
      Vector3 p;
      Quaternion q;
      ColliderWorldPose(*c, p, q);
      if (!SamePose(p, q, c->pos, c->rot)) {
        c->pos = p;
        c->rot = q;
        c->object->setWorldTransform(ToBt(p, q));
        world.updateSingleAabb(c->object.get());
      }
    }
  }
}

void PhysicsWorld::Impl::SyncBodies() {
  for (BodyState* b : bodies) {
    if (!b->inWorld) continue;
    Rigidbody& rb = *b->owner;
    btRigidBody& body = *b->body;
    Transform& t = rb.transform();
    Vector3 pos = t.position();
    Quaternion rot = t.rotation();
    bool moved = !SamePose(pos, rot, b->pos, b->rot);
    if (b->hasMovePos) pos = b->movePos;
    if (b->hasMoveRot) rot = b->moveRot;
    btTransform frame = ToBt(pos + rot * b->com, rot);
    if (rb.isKinematic_) {
      body.setWorldTransform(frame);
    } else if (moved || b->hasMovePos || b->hasMoveRot) {
      body.setWorldTransform(frame);
      body.setInterpolationWorldTransform(frame);
      body.updateInertiaTensor();
      body.activate(true);
      world.updateSingleAabb(&body);
    }
    if (moved) {
      b->pos = t.position();
      b->rot = t.rotation();
    }
    SyncMembers(*b, frame);
  }
}

void PhysicsWorld::Impl::SyncMembers(BodyState& b, const btTransform& frame) {
  bool changed = false;
  btTransform invFrame = frame.inverse();
  for (size_t i = 0; i < b.members.size(); ++i) {
    ColliderState& m = *b.members[i];
    if (&m.owner->transform() == &b.owner->transform()) continue;
    Vector3 p;
    Quaternion q;
    ColliderWorldPose(m, p, q);
    btTransform local = invFrame * ToBt(p, q);
    if (SamePose(FromBt(local.getOrigin()), FromBt(local.getRotation()),
                 FromBt(m.local.getOrigin()), FromBt(m.local.getRotation())))
      continue;
    m.local = local;
    if (!b.useCompound) {
      Queue(b);
      return;
    }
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
  if (w.length2() > max * max) b.body->setAngularVelocity(w.normalized() * max);
}

void PhysicsWorld::Impl::WriteBack() {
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
      }
      b->hasMovePos = b->hasMoveRot = false;
      continue;
    }
    b->hasMovePos = b->hasMoveRot = false;
    if (!b->body->isActive()) continue;
    ClampAngular(*b);
    const btTransform& frame = b->body->getWorldTransform();
    Quaternion rot = FromBt(frame.getRotation());
    Vector3 pos = FromBt(frame.getOrigin()) - rot * b->com;
    t.SetPositionAndRotation(pos, rot);
    b->pos = t.position();
    b->rot = t.rotation();
  }
}

void PhysicsWorld::Impl::Step(float dt) {
  DetectChanges();
  SyncStructure();
  SyncBodies();
  SyncStructure();  // bodies whose members moved relative to them
  ApplyForces(dt);
  world.stepSimulation(dt, 0, dt);
  WriteBack();
  GatherContacts();
}

}  // namespace engine
