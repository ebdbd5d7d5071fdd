// PhysicsWorld: which colliders make up which body, and the Bullet objects that follow.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TransformChanges.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

using detail::BodyState;
using detail::ColliderState;
using detail::ObjectKind;
using detail::ToBt;

namespace {

// Counts the ancestors, 0 for a root. SyncStructure sorts bodies by it so that parents come before
// their children.
int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

// Unity-style damping (v *= 1 / (1 + c·dt) per step) as Bullet's (v *= (1 - d)^dt).
btScalar BulletDamping(float drag, float dt) {
  // Solving (1 - d)^dt = 1 / (1 + c·dt) gives d = 1 - (1 + c·dt)^(-1/dt). For drag 1 and dt 0.02,
  // 1.02^-50 is about 0.372, so d is about 0.628, and 0.372^0.02 returns 1 / 1.02. The early
  // return avoids dividing by a zero dt.
  if (drag <= 0 || dt <= 0) return 0;
  return std::clamp(1.0 - std::pow(1.0 + drag * dt, -1.0 / dt), 0.0, 1.0);
}

}  // namespace

// Registered bodies are watched with their Transform, so the search needs no component lookups.
PhysicsWorld::Impl::BodyState* PhysicsWorld::Impl::FindBody(const Collider& c) const {
  // The walk starts at the collider's own Transform and goes up, so the nearest registered body
  // wins. A negative slot means the Transform is not watched and can hold no body.
  for (Transform* t = &c.transform(); t; t = t->parent()) {
    const int slot = t->watchSlot(TransformChanges::kPhysics);
    if (slot < 0) continue;
    BodyState* body = watched[static_cast<size_t>(slot)].body;
    if (body && body->registered) return body;
  }
  return nullptr;
}

void PhysicsWorld::Impl::Detach(ColliderState& c) {
  if (c.body) {
    // c.trigger is the value stored by the last Attach and names the list the collider really sits
    // in, whatever the component says now. Losing a member changes the body's shape and queues a
    // rebuild; losing a trigger does not.
    auto& list = c.trigger ? c.body->triggers : c.body->members;
    auto it = std::find(list.begin(), list.end(), &c);
    if (it != list.end()) {
      list.erase(it);
      if (!c.trigger) Queue(*c.body);
    }
    c.body = nullptr;
  }
  if (c.object) {
    if (c.info.kind == ObjectKind::Trigger) --triggerObjects;
    // Bullet gives an object a broadphase handle only while it is in a world, so the test tells
    // whether there is anything to remove.
    if (c.object->getBroadphaseHandle()) world.removeCollisionObject(c.object.get());
    c.object.reset();
  }
}

// Ends in one of three ways. A solid collider under a body joins its members and gets no Bullet
// object of its own; a trigger gets a plain collision object even under a body; a solid collider
// with no body becomes a static one. It expects Detach to have run, since it pushes to the body's
// lists without looking for duplicates.
void PhysicsWorld::Impl::Attach(ColliderState& c) {
  Collider& col = *c.owner;
  c.trigger = col.isTrigger();
  c.layer = col.gameObject().layer();
  BodyState* body = FindBody(col);
  bool forBody = body && !c.trigger;
  // Only a mesh is built differently for a body (its hull) than standing alone.
  if (c.shapeDirty || !c.shape || (c.meshShape && c.builtForBody != forBody)) BuildShape(c, forBody);
  c.body = body;
  if (forBody) {
    body->members.push_back(&c);
    Queue(*body);
    return;
  }
  if (c.trigger) {
    c.object = std::make_unique<btCollisionObject>();
    // With this flag Bullet still reports contacts but does not push anything apart. Settle uses
    // the same flag to leave triggers out.
    c.object->setCollisionFlags(c.object->getCollisionFlags() |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
    c.info.kind = ObjectKind::Trigger;
    ++triggerObjects;
    if (body) body->triggers.push_back(&c);
  } else {
    // Mass 0 is how Bullet marks a rigid body as static.
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, c.shape.get());
    c.object = std::make_unique<btRigidBody>(ci);
    c.info.kind = ObjectKind::Static;
  }
  c.object->setCollisionShape(c.shape.get());
  ApplyMaterial(*c.object, col);
  c.info.collider = &c;
  c.info.body = body;
  c.info.heardAt = 0;
  c.info.dynamic = false;
  c.info.layerBits = Bit(c.layer);
  c.info.collideMask = Row(c.layer);
  c.object->setUserPointer(&c.info);
  // The pose is set before the object enters the world, because Bullet computes the bounds for the
  // broadphase on insertion.
  ColliderWorldPose(c, c.pos, c.rot);
  c.object->setWorldTransform(ToBt(c.pos, c.rot));
  // upcast gives null for the plain object of a trigger, which then goes in through the general
  // call.
  if (auto* rb = btRigidBody::upcast(c.object.get()))
    world.addRigidBody(rb, FilterGroup(c.info), FilterMask(c.info));
  else
    world.addCollisionObject(c.object.get(), FilterGroup(c.info), FilterMask(c.info));
}

// Detach must come first: it relies on the old trigger flag and body, which Attach overwrites. An
// unregistered collider is left detached.
void PhysicsWorld::Impl::RefreshCollider(ColliderState& c) {
  Detach(c);
  if (c.registered) Attach(c);
}

// Builds the Bullet side of a body afresh from its members: pose, centre of mass, shape, mass,
// then filters. The body leaves the world first and returns last, so that Bullet derives its
// bounds and filters from the finished state. An unregistered body stays out.
void PhysicsWorld::Impl::RebuildBody(BodyState& b) {
  Rigidbody& rb = *b.owner;
  btRigidBody& body = b.Bullet();
  if (b.inWorld) {
    world.removeRigidBody(&body);
    b.inWorld = false;
  }
  if (!b.registered) return;
  // Members arrive in whatever order they were queued. Sorting by serial gives the same compound
  // each time and fixes which one is members[0], whose material serves the whole body.
  std::sort(b.members.begin(), b.members.end(),
            [](const ColliderState* x, const ColliderState* y) { return x->serial < y->serial; });
  Transform& t = rb.transform();
  b.pos = t.position();
  b.rot = t.rotation();
  b.depth = Depth(t);
  orderDirty = true;

  Quaternion inv = Quaternion::Inverse(b.rot);
  // World poses of the members, found once (a body part has thousands).
  std::vector<std::pair<Vector3, Quaternion>> poses(b.members.size());
  for (std::size_t i = 0; i < b.members.size(); ++i) ColliderWorldPose(*b.members[i], poses[i].first, poses[i].second);
  // Skipped when comSet says the centre is already given. Volumes are those of each shape's own
  // unrotated bounding box. With a volume of 1 at x = 0 and one of 3 at x = 4, the centre is (0 +
  // 12) / 4 = 3.
  if (!b.comSet) {
    // Volume-weighted centre of the colliders, like an evenly dense body.
    Vector3 sum;
    float total = 0;
    for (std::size_t i = 0; i < b.members.size(); ++i) {
      ColliderState* m = b.members[i];
      const Vector3& p = poses[i].first;
      btVector3 lo, hi;
      m->shape->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 ext = hi - lo;
      // The floor keeps a flat collider from weighing nothing, so total is above zero whenever
      // there is a member.
      float vol = std::max(1e-6f, static_cast<float>(ext.x() * ext.y() * ext.z()));
      sum += (inv * (p - b.pos)) * vol;
      total += vol;
    }
    b.com = total > 0 ? sum / total : Vector3{};
  }
  // Bullet puts a body's origin at its centre of mass, so the body's transform is this frame and
  // not the Transform's pose. Each member's local pose is taken relative to it.
  btTransform comFrame = ToBt(b.pos + b.rot * b.com, b.rot);
  btTransform invCom = comFrame.inverse();

  b.compound.reset();
  b.useCompound = false;
  btCollisionShape* shape = &b.empty;
  if (!b.members.empty()) {
    for (std::size_t i = 0; i < b.members.size(); ++i)
      b.members[i]->local = invCom * ToBt(poses[i].first, poses[i].second);
    const btTransform& first = b.members[0]->local;
    // A single member sitting within 1e-5 of the centre and unrotated can lend its shape directly,
    // without a compound. The absolute value is needed because a quaternion and its negative are
    // the same rotation.
    bool identity = b.members.size() == 1 && first.getOrigin().length2() < 1e-10 &&
                    std::fabs(first.getRotation().w()) > 1 - 1e-7;
    if (identity) {
      shape = b.members[0]->shape.get();
    } else {
      b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.members.size()));
      for (ColliderState* m : b.members) b.compound->addChildShape(m->local, m->shape.get());
      shape = b.compound.get();
      b.useCompound = true;
    }
  }
  body.setCollisionShape(shape);

  // Read before setMassProps and written back after it: Bullet raises the static flag when given
  // mass 0, and a kinematic body must not keep that flag.
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (rb.isKinematic_) {
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setActivationState(DISABLE_DEACTIVATION);
  } else {
    // Mass 0 would make Bullet treat the body as static, hence the tiny lower bound.
    btScalar mass = std::max(rb.mass_, 1e-7f);
    // The starting value serves a body without colliders, whose empty shape has no inertia to
    // offer; with zero inertia it could not be turned.
    btVector3 inertia(mass, mass, mass);
    if (shape != &b.empty) shape->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    // A body spinning with equal inertia about every axis (a cube) has no gyroscopic torque:
    // computing it is a matrix solve per body and step for nothing.
    const int gyro = body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    body.setFlags(inertia.x() == inertia.y() && inertia.y() == inertia.z() ? gyro
                                                                           : gyro | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    body.setCollisionFlags(flags);
    // The forced call is needed for a body that was kinematic, since plain setActivationState
    // leaves DISABLE_DEACTIVATION in place. A rebuilt body starts awake with its sleep clock at
    // zero.
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  body.updateInertiaTensor();
  body.setWorldTransform(comFrame);
  body.setInterpolationWorldTransform(comFrame);
  ApplyBodySettings(b);
  if (!b.members.empty()) ApplyMaterial(body, *b.members[0]->owner);
  // The group and mask passed to addRigidBody are computed from b.info, so it must be filled in
  // first.
  UpdateBodyInfo(b);
  body.setUserPointer(&b.info);
  world.addRigidBody(&body, FilterGroup(b.info), FilterMask(b.info));
  if (!rb.useGravity_) body.setGravity(btVector3(0, 0, 0));
  b.inWorld = true;
}

// Runs after the mass is set, because Bullet's setGravity turns the acceleration into a force
// using the current mass and does nothing for mass 0.
void PhysicsWorld::Impl::ApplyBodySettings(BodyState& b) {
  Rigidbody& rb = *b.owner;
  btRigidBody& body = *b.body;
  float dt = rb.gameObject().runtime().time().fixedDeltaTime;
  body.setDamping(BulletDamping(rb.drag_, dt), BulletDamping(rb.angularDrag_, dt));
  // Unity's threshold is an energy per unit mass (v²/2); Bullet's are speeds.
  btScalar speed = std::sqrt(2.0f * std::max(0.0f, rb.sleepThreshold_));
  body.setSleepingThresholds(speed, speed);
  body.setUserIndex(rb.solverIterations());
  int flags = body.getFlags();
  if (rb.useGravity_) {
    body.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    if (!rb.isKinematic_) body.setGravity(world.getGravity());
  } else {
    body.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

// Group and mask are the union over all members, so a body with colliders on layers 0 and 3
// answers to both. Queries must therefore check the single collider again afterwards.
void PhysicsWorld::Impl::UpdateBodyInfo(BodyState& b) {
  b.info.kind = ObjectKind::Body;
  b.info.body = &b;
  b.info.heardAt = 0;
  b.info.collider = nullptr;
  b.info.dynamic = !b.owner->isKinematic_;
  b.info.layerBits = 0;
  b.info.collideMask = 0;
  for (ColliderState* m : b.members) {
    b.info.layerBits |= Bit(m->layer);
    b.info.collideMask |= Row(m->layer);
  }
}

// Brings Bullet in line with the queued colliders and bodies. Queries call it too, so a ray cast
// sees changes made since the last step, apart from those the budget puts off.
void PhysicsWorld::Impl::SyncStructure(bool again) {
  if (matrixChanged) {
    matrixChanged = false;
    // Layer masks are stored in each info, so a changed matrix reaches them only by attaching
    // every collider again.
    for (ColliderState* c : colliders) Queue(*c);
  }
  // New bodies enter within a work budget per step (a collapse of thousands would otherwise
  // spend one frame building them all); the rest, and the colliders that will be theirs, follow
  // in the next steps (those colliders keep standing meanwhile). A body once let in takes all
  // its colliders, however many.
  ++syncSerial;
  auto admit = [&](BodyState& b) {
    if (b.inWorld || !b.registered || b.admittedIn == syncSerial) return true;
    if (joinBudget == 0) return false;
    b.admittedIn = syncSerial;
    --joinBudget;
    return true;
  };
  // A joining body costs one unit for itself and one per collider. With 10 left, a body of 4
  // colliders leaves 5; one of 20 brings the budget to 0 but still gets all 20, because admittedIn
  // keeps it admitted for this call.
  auto charge = [&](const BodyState& b) {
    if (!b.inWorld && joinBudget > 0) --joinBudget;
  };
  std::vector<ColliderState*> laterColliders;
  std::vector<BodyState*> laterBodies;
  // A collapse defers thousands; looking each up again would find the same.
  if (again && joinBudget == 0) {
    // Entries put off by the last call stand at the front, since the lists were refilled with them
    // at its end and new ones are appended. They are set aside unexamined.
    auto keep = [](auto& dirty, std::size_t kept, auto& later) {
      kept = std::min(kept, dirty.size());
      later.assign(dirty.begin(), dirty.begin() + static_cast<std::ptrdiff_t>(kept));
      dirty.erase(dirty.begin(), dirty.begin() + static_cast<std::ptrdiff_t>(kept));
    };
    keep(dirtyColliders, deferredColliders, laterColliders);
    keep(dirtyBodies, deferredBodies, laterBodies);
  }
  // Colliders go before bodies so that member lists are settled when RebuildBody reads them.
  // Attaching and detaching queue bodies in turn, hence the loop, and the lists are swapped out so
  // that such additions do not disturb the iteration.
  while (!dirtyColliders.empty() || !dirtyBodies.empty()) {
    std::vector<ColliderState*> cs;
    cs.swap(dirtyColliders);
    for (ColliderState* c : cs) {
      BodyState* target = c->registered && !c->owner->isTrigger() ? FindBody(*c->owner) : nullptr;
      if (target && !admit(*target)) {
        // It keeps standing where it is until its body joins, on the layer it has now.
        const int layer = c->owner->gameObject().layer();
        if (c->object && (c->layer != layer || c->info.layerBits != Bit(layer))) {
          c->layer = layer;
          c->info.layerBits = Bit(c->layer);
          c->info.collideMask = Row(c->layer);
          if (btBroadphaseProxy* proxy = c->object->getBroadphaseHandle()) {
            proxy->m_collisionFilterGroup = FilterGroup(c->info);
            proxy->m_collisionFilterMask = FilterMask(c->info);
          }
        }
        // queued stays true, because the collider goes back into dirtyColliders below.
        laterColliders.push_back(c);
        continue;
      }
      if (target) charge(*target);
      c->queued = false;
      RefreshCollider(*c);
    }
    std::vector<BodyState*> bs;
    bs.swap(dirtyBodies);
    // Many bodies at once: each new proxy would search the broadphase on its own; instead the
    // step's pair search finds them all in one pass.
    if (bs.size() >= kBodyBatch && !broadphase.m_deferedcollide) {
      broadphase.m_deferedcollide = true;
      batchedBroadphase = true;
    }
    for (BodyState* b : bs) {
      if (!admit(*b)) {
        laterBodies.push_back(b);
        continue;
      }
      b->queued = false;
      RebuildBody(*b);
    }
  }
  dirtyColliders = std::move(laterColliders);
  dirtyBodies = std::move(laterBodies);
  deferredColliders = dirtyColliders.size();
  deferredBodies = dirtyBodies.size();
  if (orderDirty) {
    orderDirty = false;
    // On keys copied out: comparing through the pointers cost a cache miss per comparison
    // once a collapse had added thousands of bodies.
    orderKeys.clear();
    orderKeys.reserve(bodies.size());
    // Shallower bodies come first and equal depths go by serial, so the order does not depend on
    // how the list was filled.
    for (BodyState* b : bodies) orderKeys.push_back({b->depth, b->serial, b});
    std::sort(orderKeys.begin(), orderKeys.end(), [](const OrderKey& x, const OrderKey& y) {
      return x.depth != y.depth ? x.depth < y.depth : x.serial < y.serial;
    });
    for (size_t i = 0; i < bodies.size(); ++i) {
      bodies[i] = orderKeys[i].body;
      // index mirrors the body's place in the list and must follow each reordering.
      bodies[i]->index = i;
    }
  }
}


// ---- registration by the components ----

void PhysicsWorld::AddCollider(Collider& c) {
  ColliderState& s = *c.state_;
  if (s.registered) return;
  s.registered = true;
  // Every registration takes a new serial, from the counter that bodies share, so a collider that
  // is removed and added again sorts as the newest.
  s.serial = impl_->nextSerial++;
  s.shapeDirty = true;
  Impl::Append(impl_->colliders, s);
  impl_->Watch(c.transform(), &s, nullptr);
  impl_->Queue(s);
}

// Takes effect at once and does not wait for SyncStructure. The exits come last because they run
// callbacks, which then find the collider already out of the lists and the world.
void PhysicsWorld::RemoveCollider(Collider& c) {
  ColliderState& s = *c.state_;
  if (!s.registered) return;
  s.registered = false;
  Impl::Remove(impl_->colliders, s);
  impl_->Unwatch(c.transform(), &s, nullptr);
  if (s.queued) {
    // The list holds raw pointers, so a removed collider must not linger in it.
    std::erase(impl_->dirtyColliders, &s);
    s.queued = false;
  }
  impl_->Detach(s);
  impl_->EndPairsOf(s);
}

void PhysicsWorld::ColliderReparented(Collider& c) {
  ColliderState& s = *c.state_;
  // A move to another parent that leaves the world scale unchanged keeps the built shape; only the
  // search for a body is done again.
  if (!s.shape || !detail::SameVector(c.transform().lossyScale(), s.scale)) s.shapeDirty = true;
  if (s.registered) impl_->Queue(s);
}

void PhysicsWorld::ColliderChanged(Collider& c) {
  ColliderState& s = *c.state_;
  s.shapeDirty = true;
  if (s.registered) impl_->Queue(s);
}

// Visits the whole subtree with its own stack, so a deep hierarchy costs no recursion. Colliders
// that have a nearer body are queued too and simply find that body again.
void PhysicsWorld::Impl::QueueCollidersBelow(Transform& root) {
  auto queue = [this](const Transform& t) {
    const int slot = t.watchSlot(TransformChanges::kPhysics);
    if (slot >= 0)
      for (ColliderState* c : watched[static_cast<size_t>(slot)].colliders) Queue(*c);
  };
  queue(root);
  if (root.childCount() == 0) return;
  std::vector<Transform*> pending(root.children().begin(), root.children().end());
  while (!pending.empty()) {
    Transform* t = pending.back();
    pending.pop_back();
    queue(*t);
    for (Transform* c : t->children()) pending.push_back(c);
  }
}

void PhysicsWorld::AddBody(Rigidbody& b) {
  BodyState& s = *b.state_;
  if (s.registered) return;
  s.registered = true;
  s.serial = impl_->nextSerial++;
  ++impl_->bodiesAddedSinceStep;
  Impl::Append(impl_->bodies, s);
  impl_->Watch(b.transform(), nullptr, &s);
  impl_->orderDirty = true;
  impl_->Queue(s);
  // Colliders at and below it now belong to it (unless a nearer body claims them); registered
  // colliders are watched with their Transforms.
  impl_->QueueCollidersBelow(b.transform());
}

// Takes the body out of the world immediately. Its colliders are queued, and the next sync either
// gives them to a body further up or lets them stand alone.
void PhysicsWorld::RemoveBody(Rigidbody& b) {
  BodyState& s = *b.state_;
  if (!s.registered) return;
  s.registered = false;
  Impl::Remove(impl_->bodies, s);
  impl_->orderDirty = true;
  impl_->Unwatch(b.transform(), nullptr, &s);
  if (s.queued) {
    std::erase(impl_->dirtyBodies, &s);
    s.queued = false;
  }
  if (s.inWorld) {
    impl_->world.removeRigidBody(s.body.get());
    s.inWorld = false;
  }
  std::vector<ColliderState*> orphans = s.members;
  orphans.insert(orphans.end(), s.triggers.begin(), s.triggers.end());
  for (ColliderState* c : orphans) {
    // Cleared here so that a later Detach does not search this body's lists or queue a body that
    // is gone.
    c->body = nullptr;
    impl_->Queue(*c);
  }
  s.members.clear();
  s.triggers.clear();
  s.compound.reset();
  // The Bullet body may still point at the compound just freed, so it is given the empty shape.
  if (s.body) s.body->setCollisionShape(&s.empty);
}

void PhysicsWorld::BodyChanged(Rigidbody& b) {
  BodyState& s = *b.state_;
  if (s.registered) impl_->Queue(s);
}

}  // namespace engine
