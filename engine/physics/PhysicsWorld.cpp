#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

// The world's sections live beside this file: PhysicsWorldShapes, PhysicsWorldMembership,
// PhysicsWorldStep, PhysicsWorldContacts and PhysicsWorldQueries.

namespace engine {

using detail::BodyState;
using detail::ColliderState;
using detail::ObjectInfo;
using detail::ObjectKind;
using detail::ToBt;

namespace {

btScalar AverageCombine(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  // Bullet keeps its combine rules process-wide; every world installs the same pure functions
  // so touching surfaces average their materials.
  gCalculateCombinedFrictionCallback = &AverageCombine;
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
  // A body rests after a second below its sleep threshold. The library's 2 s keeps a landed
  // pile of debris awake and costly; much less would put a block to sleep in the air, since a
  // debris threshold of 10 allows 4.5 m/s, slower than a drop's first half second.
  gDeactivationTime = 1.0f;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Static and sleeping objects keep their bounds; moved ones are updated where they move.
  world.setForceUpdateAllAabbs(false);
  // Moving leaves are fattened along their motion by half their size, so a falling crowd is
  // re-sorted every few steps instead of every step.
  broadphase.m_prediction = 0.5f;
  world.setGravity(ToBt(o.gravity_));
  matrix.fill(~0u);
  layerNames[0] = "Default";
  layerNames[1] = "TransparentFX";
  layerNames[2] = "Ignore Raycast";
  layerNames[4] = "Water";
  layerNames[5] = "UI";
}

PhysicsWorld::Impl::~Impl() {
  for (ColliderState* c : colliders) {
    if (c->object && c->object->getBroadphaseHandle()) world.removeCollisionObject(c->object.get());
    c->registered = false;
    c->body = nullptr;
  }
  for (BodyState* b : bodies) {
    if (b->inWorld) world.removeRigidBody(b->body.get());
    b->inWorld = b->registered = false;
    b->members.clear();
    b->triggers.clear();
  }
}

btCollisionAlgorithm* PhysicsWorld::Impl::Dispatcher::findAlgorithm(
    const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
    btPersistentManifold* manifold, ebtDispatcherQueryType type) {
  auto* ca = static_cast<ColliderState*>(a->getCollisionShape()->getUserPointer());
  auto* cb = static_cast<ColliderState*>(b->getCollisionShape()->getUserPointer());
  if (ca && cb && !impl_.LayersCollide(ca->layer, cb->layer)) {
    btCollisionAlgorithmConstructionInfo ci;
    ci.m_dispatcher1 = this;
    void* mem = allocateCollisionAlgorithm(sizeof(btEmptyAlgorithm));
    return new (mem) btEmptyAlgorithm(ci);
  }
  return btCollisionDispatcher::findAlgorithm(a, b, manifold, type);
}

bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                             btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  const ObjectInfo* a = detail::InfoOf(static_cast<btCollisionObject*>(p0->m_clientObject));
  const ObjectInfo* b = detail::InfoOf(static_cast<btCollisionObject*>(p1->m_clientObject));
  if (!a || !b) return true;
  return PairAllowed(*a, *b);
}

int PhysicsWorld::Impl::SolverIterationsOf(const btCollisionObject& body) {
  // A body's count rides on the Bullet object (set with its settings), which the island is
  // reading anyway; other objects keep Bullet's -1.
  return std::max(1, body.getUserIndex());
}

bool PhysicsWorld::Impl::PairAllowed(const ObjectInfo& a, const ObjectInfo& b) {
  if (a.body && a.body == b.body) return false;
  if (!a.body && !b.body) return false;
  bool triggers = a.kind == ObjectKind::Trigger || b.kind == ObjectKind::Trigger;
  if (!triggers && !a.dynamic && !b.dynamic) return false;
  return (a.layerBits & b.collideMask) != 0 && (b.layerBits & a.collideMask) != 0;
}

// ---------------------------------------------------------------------------------------------

namespace detail {

btRigidBody& BodyState::Bullet() {
  if (!body) {
    btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, &empty, btVector3(1, 1, 1));
    body = std::make_unique<btRigidBody>(ci);
    body->setUserPointer(&info);
    info.kind = ObjectKind::Body;
    info.body = this;
  }
  return *body;
}

btDiscreteDynamicsWorld& BulletWorld(PhysicsWorld& world) { return world.impl().world; }

btRigidBody* BulletBody(const Rigidbody& body) {
  const BodyState* s = body.state_.get();
  return s && s->inWorld ? s->body.get() : nullptr;
}

ObjectInfo* InfoOf(const btCollisionObject* object) {
  return object ? static_cast<ObjectInfo*>(object->getUserPointer()) : nullptr;
}

ColliderState* ColliderAt(const btCollisionObject* object, int index) {
  ObjectInfo* info = InfoOf(object);
  if (!info) return nullptr;
  if (info->kind != ObjectKind::Body) return info->collider;
  const BodyState* b = info->body;
  if (b->members.empty()) return nullptr;
  if (!b->useCompound) return b->members[0];
  if (index < 0 || static_cast<size_t>(index) >= b->members.size()) return nullptr;
  return b->members[static_cast<size_t>(index)];
}

std::uint32_t LayerRow(const PhysicsWorld& world, int layer) {
  return const_cast<PhysicsWorld&>(world).impl().Row(layer);
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnFixedStep(float dt) {
  if (autoSimulation) impl_->Step(dt);
}

void PhysicsWorld::Simulate(float dt) {
  if (!(dt > 0)) {
    Log::Warning("Physics.Simulate: the step must be positive, got " + std::to_string(dt));
    return;
  }
  impl_->Step(dt);
}

void PhysicsWorld::set_gravity(Vector3 g) {
  gravity_ = g;
  impl_->world.setGravity(ToBt(g));
  for (BodyState* b : impl_->bodies)
    if (b->inWorld && b->owner->useGravity() && !b->owner->isKinematic()) {
      b->body->setGravity(ToBt(g));
      b->body->activate(true);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    Log::Error("Physics.IgnoreLayerCollision: layer numbers must be 0 to 31, got " +
               std::to_string(a) + " and " + std::to_string(b));
    return;
  }
  auto& m = impl_->matrix;
  if (ignore) {
    m[static_cast<size_t>(a)] &= ~(1u << b);
    m[static_cast<size_t>(b)] &= ~(1u << a);
  } else {
    m[static_cast<size_t>(a)] |= 1u << b;
    m[static_cast<size_t>(b)] |= 1u << a;
  }
  impl_->matrixChanged = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return !impl_->LayersCollide(a, b);
}

std::uint32_t PhysicsWorld::LayerCollisionMask(int layer) const { return impl_->Row(layer); }

std::string PhysicsWorld::LayerToName(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return "";
  return impl_->layerNames[static_cast<size_t>(layer)];
}

int PhysicsWorld::NameToLayer(const std::string& name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (impl_->layerNames[static_cast<size_t>(i)] == name) return i;
  return -1;
}

void PhysicsWorld::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) {
    Log::Error("LayerMask.SetLayerName: layer numbers must be 0 to 31, got " + std::to_string(layer));
    return;
  }
  impl_->layerNames[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace engine
