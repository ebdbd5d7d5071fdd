#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btEmptyCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletState.h"
#include "engine/physics/detail/RayCast.h"
#include "engine/render/Mesh.h"

namespace engine {

using detail::BodyState;
using detail::ColliderState;
using detail::FromBt;
using detail::ObjectInfo;
using detail::ObjectKind;
using detail::ToBt;

namespace {

// Trigger pairs count as touching only when the shapes overlap; solid pairs while their
// manifold holds any point, so resting contacts do not flicker.
constexpr btScalar kTriggerTouch = 0;
constexpr float kPoseEpsilon = 1e-5f;

bool SameVector(Vector3 a, Vector3 b) {
  return std::fabs(a.x - b.x) < kPoseEpsilon && std::fabs(a.y - b.y) < kPoseEpsilon &&
         std::fabs(a.z - b.z) < kPoseEpsilon;
}

bool SameRotation(Quaternion a, Quaternion b) {
  auto close = [](Quaternion p, Quaternion q, float sign) {
    return std::fabs(p.x - sign * q.x) < kPoseEpsilon && std::fabs(p.y - sign * q.y) < kPoseEpsilon &&
           std::fabs(p.z - sign * q.z) < kPoseEpsilon && std::fabs(p.w - sign * q.w) < kPoseEpsilon;
  };
  return close(a, b, 1) || close(a, b, -1);
}

bool SamePose(Vector3 a, Quaternion qa, Vector3 b, Quaternion qb) {
  return SameVector(a, b) && SameRotation(qa, qb);
}

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Unity-style damping (v *= 1 / (1 + c·dt) per step) as Bullet's (v *= (1 - d)^dt).
btScalar BulletDamping(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  return std::clamp(1.0 - std::pow(1.0 + drag * dt, -1.0 / dt), 0.0, 1.0);
}

btScalar AverageCombine(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

void ComponentsOf(GameObject& go, std::vector<Ref<Component>>& out) {
  for (Component* c : go.GetComponents<Component>()) out.emplace_back(c);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

struct PhysicsWorld::Impl {
  // Filters colliders of compound children by their own layers (the broadphase only sees the
  // union of a body's layers).
  class Dispatcher : public btCollisionDispatcher {
   public:
    Dispatcher(btCollisionConfiguration* config, Impl& impl)
        : btCollisionDispatcher(config), impl_(impl) {}
    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a,
                                        const btCollisionObjectWrapper* b,
                                        btPersistentManifold* manifold,
                                        ebtDispatcherQueryType type) override {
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

   private:
    Impl& impl_;
  };

  struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      const ObjectInfo* a = detail::InfoOf(static_cast<btCollisionObject*>(p0->m_clientObject));
      const ObjectInfo* b = detail::InfoOf(static_cast<btCollisionObject*>(p1->m_clientObject));
      if (!a || !b) return true;
      return PairAllowed(*a, *b);
    }
  };

  // The contact rules: a body on at least one side, never a body with itself, solid pairs
  // only when one side is dynamic, and the layer matrix.
  static bool PairAllowed(const ObjectInfo& a, const ObjectInfo& b) {
    if (a.body && a.body == b.body) return false;
    if (!a.body && !b.body) return false;
    bool triggers = a.kind == ObjectKind::Trigger || b.kind == ObjectKind::Trigger;
    if (!triggers && !a.dynamic && !b.dynamic) return false;
    return (a.layerBits & b.collideMask) != 0 && (b.layerBits & a.collideMask) != 0;
  }

  struct PairRecord {
    Ref<Collider> a, b;
    ColliderState* sa = nullptr;
    ColliderState* sb = nullptr;
    bool trigger = false;
    Collision forA, forB;  // contact data of solid pairs
  };
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;
  enum class EventType { Enter, Stay, Exit };
  struct Event {
    EventType type;
    PairRecord pair;
  };

  explicit Impl(PhysicsWorld& o) : owner(o) {
    // Bullet keeps its combine rules process-wide; every world installs the same pure functions
    // so touching surfaces average their materials.
    gCalculateCombinedFrictionCallback = &AverageCombine;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static and sleeping objects keep their bounds; moved ones are updated where they move.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(ToBt(o.gravity_));
    matrix.fill(~0u);
    layerNames[0] = "Default";
    layerNames[1] = "TransparentFX";
    layerNames[2] = "Ignore Raycast";
    layerNames[4] = "Water";
    layerNames[5] = "UI";
  }

  ~Impl() {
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

  bool LayersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return true;
    return (matrix[static_cast<size_t>(a)] >> b) & 1u;
  }
  std::uint32_t Row(int layer) const {
    return layer >= 0 && layer < kLayerCount ? matrix[static_cast<size_t>(layer)] : ~0u;
  }
  static std::uint32_t Bit(int layer) {
    return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u;
  }

  void Queue(ColliderState& c) {
    if (c.queued) return;
    c.queued = true;
    dirtyColliders.push_back(&c);
  }
  void Queue(BodyState& b) {
    if (b.queued) return;
    b.queued = true;
    dirtyBodies.push_back(&b);
  }

  // ---- shapes ----

  void BuildShape(ColliderState& c, bool forBody) {
    ColliderShape d = c.owner->DescribeShape();
    Vector3 sc = Abs(c.owner->transform().lossyScale());
    c.scale = c.owner->transform().lossyScale();
    c.center = d.center;
    c.mesh.reset();
    std::unique_ptr<btCollisionShape> shape;
    switch (d.kind) {
      case ColliderShape::Kind::Box: {
        Vector3 half = Abs(Vector3::Scale(d.size, sc)) * 0.5f;
        half = Vector3::Max(half, Vector3{1e-4f, 1e-4f, 1e-4f});
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        shape = std::move(box);
        break;
      }
      case ColliderShape::Kind::Sphere: {
        float r = std::fabs(d.radius) * std::max({sc.x, sc.y, sc.z});
        shape = std::make_unique<btSphereShape>(std::max(r, 1e-4f));
        break;
      }
      case ColliderShape::Kind::Capsule: {
        int axis = d.direction;
        float across = 0;
        for (int i = 0; i < 3; ++i)
          if (i != axis) across = std::max(across, sc[i]);
        float r = std::max(std::fabs(d.radius) * across, 1e-4f);
        float cylinder = std::max(0.0f, std::fabs(d.height) * sc[axis] - 2 * r);
        if (axis == 0)
          shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 2)
          shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        else
          shape = std::make_unique<btCapsuleShape>(r, cylinder);
        break;
      }
      case ColliderShape::Kind::Mesh: shape = BuildMeshShape(c, d, sc, forBody); break;
    }
    shape->setUserPointer(&c);
    c.shape = std::move(shape);
    c.builtForBody = forBody;
    c.shapeDirty = false;
  }

  std::unique_ptr<btCollisionShape> BuildMeshShape(ColliderState& c, const ColliderShape& d,
                                                   Vector3 sc, bool forBody) {
    const Mesh* mesh = d.mesh.get();
    Vector3 scale = c.owner->transform().lossyScale();
    (void)sc;
    if (!mesh || mesh->vertices().empty() || mesh->triangles().size() < 3) {
      Log::Warning("MeshCollider on '" + c.owner->gameObject().name() +
                   "' has no triangles; it collides with nothing");
      return std::make_unique<btEmptyShape>();
    }
    const auto& v = mesh->vertices();
    if (forBody || d.convex) {
      // Moving bodies cannot carry concave meshes: they use the hull of the vertices.
      auto hull = std::make_unique<btConvexHullShape>();
      for (Vector3 p : v) hull->addPoint(ToBt(Vector3::Scale(p, scale)), false);
      hull->recalcLocalAabb();
      return hull;
    }
    auto tm = std::make_unique<btTriangleMesh>();
    const auto& idx = mesh->triangles();
    for (size_t i = 0; i + 2 < idx.size(); i += 3)
      tm->addTriangle(ToBt(Vector3::Scale(v[idx[i]], scale)),
                      ToBt(Vector3::Scale(v[idx[i + 1]], scale)),
                      ToBt(Vector3::Scale(v[idx[i + 2]], scale)), true);
    auto shape = std::make_unique<btBvhTriangleMeshShape>(tm.get(), true);
    c.mesh = std::move(tm);
    return shape;
  }

  static void ColliderWorldPose(const ColliderState& c, Vector3& pos, Quaternion& rot) {
    const Transform& t = c.owner->transform();
    pos = t.TransformPoint(c.center);
    rot = t.rotation();
  }

  void ApplyMaterial(btCollisionObject& o, const Collider& c) {
    const auto& m = c.sharedMaterial();
    o.setFriction(m ? m->dynamicFriction : 0.6f);
    o.setRestitution(m ? m->bounciness : 0.0f);
  }

  // ---- membership ----

  BodyState* FindBody(const Collider& c) const {
    for (Transform* t = &c.transform(); t; t = t->parent())
      for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
        if (rb->state_->registered) return rb->state_.get();
    return nullptr;
  }

  void Detach(ColliderState& c) {
    if (c.body) {
      auto& list = c.trigger ? c.body->triggers : c.body->members;
      auto it = std::find(list.begin(), list.end(), &c);
      if (it != list.end()) {
        list.erase(it);
        if (!c.trigger) Queue(*c.body);
      }
      c.body = nullptr;
    }
    if (c.object) {
      if (c.object->getBroadphaseHandle()) world.removeCollisionObject(c.object.get());
      c.object.reset();
    }
  }

  void Attach(ColliderState& c) {
    Collider& col = *c.owner;
    c.trigger = col.isTrigger();
    c.layer = col.gameObject().layer();
    BodyState* body = FindBody(col);
    bool forBody = body && !c.trigger;
    if (c.shapeDirty || c.builtForBody != forBody || !c.shape) BuildShape(c, forBody);
    c.body = body;
    if (forBody) {
      body->members.push_back(&c);
      Queue(*body);
      return;
    }
    if (c.trigger) {
      c.object = std::make_unique<btCollisionObject>();
      c.object->setCollisionFlags(c.object->getCollisionFlags() |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
      c.info.kind = ObjectKind::Trigger;
      if (body) body->triggers.push_back(&c);
    } else {
      btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, c.shape.get());
      c.object = std::make_unique<btRigidBody>(ci);
      c.info.kind = ObjectKind::Static;
    }
    c.object->setCollisionShape(c.shape.get());
    ApplyMaterial(*c.object, col);
    c.info.collider = &c;
    c.info.body = body;
    c.info.dynamic = false;
    c.info.layerBits = Bit(c.layer);
    c.info.collideMask = Row(c.layer);
    c.object->setUserPointer(&c.info);
    ColliderWorldPose(c, c.pos, c.rot);
    c.object->setWorldTransform(ToBt(c.pos, c.rot));
    if (auto* rb = btRigidBody::upcast(c.object.get()))
      world.addRigidBody(rb, -1, -1);
    else
      world.addCollisionObject(c.object.get(), -1, -1);
  }

  void RefreshCollider(ColliderState& c) {
    Detach(c);
    if (c.registered) Attach(c);
  }

  void RebuildBody(BodyState& b) {
    Rigidbody& rb = *b.owner;
    btRigidBody& body = *b.body;
    if (b.inWorld) {
      world.removeRigidBody(&body);
      b.inWorld = false;
    }
    if (!b.registered) return;
    std::sort(b.members.begin(), b.members.end(),
              [](const ColliderState* x, const ColliderState* y) { return x->serial < y->serial; });
    Transform& t = rb.transform();
    b.pos = t.position();
    b.rot = t.rotation();
    b.depth = Depth(t);
    orderDirty = true;

    Quaternion inv = Quaternion::Inverse(b.rot);
    if (!b.comSet) {
      // Volume-weighted centre of the colliders, like an evenly dense body.
      Vector3 sum;
      float total = 0;
      for (ColliderState* m : b.members) {
        Vector3 p;
        Quaternion q;
        ColliderWorldPose(*m, p, q);
        btVector3 lo, hi;
        m->shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 ext = hi - lo;
        float vol = std::max(1e-6f, static_cast<float>(ext.x() * ext.y() * ext.z()));
        sum += (inv * (p - b.pos)) * vol;
        total += vol;
      }
      b.com = total > 0 ? sum / total : Vector3{};
    }
    btTransform comFrame = ToBt(b.pos + b.rot * b.com, b.rot);
    btTransform invCom = comFrame.inverse();

    b.compound.reset();
    b.useCompound = false;
    btCollisionShape* shape = &b.empty;
    if (!b.members.empty()) {
      for (ColliderState* m : b.members) {
        Vector3 p;
        Quaternion q;
        ColliderWorldPose(*m, p, q);
        m->local = invCom * ToBt(p, q);
      }
      const btTransform& first = b.members[0]->local;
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

    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (rb.isKinematic_) {
      body.setMassProps(0, btVector3(0, 0, 0));
      body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setActivationState(DISABLE_DEACTIVATION);
    } else {
      btScalar mass = std::max(rb.mass_, 1e-7f);
      btVector3 inertia(mass, mass, mass);
      if (shape != &b.empty) shape->calculateLocalInertia(mass, inertia);
      body.setMassProps(mass, inertia);
      body.setCollisionFlags(flags);
      body.forceActivationState(ACTIVE_TAG);
      body.setDeactivationTime(0);
    }
    body.updateInertiaTensor();
    body.setWorldTransform(comFrame);
    body.setInterpolationWorldTransform(comFrame);
    ApplyBodySettings(b);
    if (!b.members.empty()) ApplyMaterial(body, *b.members[0]->owner);
    UpdateBodyInfo(b);
    body.setUserPointer(&b.info);
    world.addRigidBody(&body, -1, -1);
    if (!rb.useGravity_) body.setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
  }

  void ApplyBodySettings(BodyState& b) {
    Rigidbody& rb = *b.owner;
    btRigidBody& body = *b.body;
    float dt = rb.gameObject().runtime().time().fixedDeltaTime;
    body.setDamping(BulletDamping(rb.drag_, dt), BulletDamping(rb.angularDrag_, dt));
    // Unity's threshold is an energy per unit mass (v²/2); Bullet's are speeds.
    btScalar speed = std::sqrt(2.0f * std::max(0.0f, rb.sleepThreshold_));
    body.setSleepingThresholds(speed, speed);
    int flags = body.getFlags();
    if (rb.useGravity_) {
      body.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
      if (!rb.isKinematic_) body.setGravity(world.getGravity());
    } else {
      body.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
  }

  void UpdateBodyInfo(BodyState& b) {
    b.info.kind = ObjectKind::Body;
    b.info.body = &b;
    b.info.collider = nullptr;
    b.info.dynamic = !b.owner->isKinematic_;
    b.info.layerBits = 0;
    b.info.collideMask = 0;
    for (ColliderState* m : b.members) {
      b.info.layerBits |= Bit(m->layer);
      b.info.collideMask |= Row(m->layer);
    }
  }

  void SyncStructure() {
    if (matrixChanged) {
      matrixChanged = false;
      for (ColliderState* c : colliders) Queue(*c);
    }
    while (!dirtyColliders.empty() || !dirtyBodies.empty()) {
      std::vector<ColliderState*> cs;
      cs.swap(dirtyColliders);
      for (ColliderState* c : cs) {
        c->queued = false;
        RefreshCollider(*c);
      }
      std::vector<BodyState*> bs;
      bs.swap(dirtyBodies);
      for (BodyState* b : bs) {
        b->queued = false;
        RebuildBody(*b);
      }
    }
    if (orderDirty) {
      orderDirty = false;
      std::sort(bodies.begin(), bodies.end(), [](const BodyState* x, const BodyState* y) {
        return x->depth != y->depth ? x->depth < y->depth : x->serial < y->serial;
      });
    }
  }

  // ---- the step ----

  void DetectChanges() {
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

  void SyncBodies() {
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

  // Colliders on child objects may move relative to their body (a block nudged by a script).
  void SyncMembers(BodyState& b, const btTransform& frame) {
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

  void ApplyForces(float dt) {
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

  static void ClearPending(BodyState& b) {
    b.pending = false;
    b.force = b.accel = b.impulse = b.velChange = Vector3{};
    b.torque = b.angAccel = b.angImpulse = b.angVelChange = Vector3{};
  }

  static void ClampAngular(BodyState& b) {
    btVector3 w = b.body->getAngularVelocity();
    btScalar max = b.owner->maxAngularVelocity_;
    if (w.length2() > max * max) b.body->setAngularVelocity(w.normalized() * max);
  }

  void WriteBack() {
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

  void Step(float dt) {
    DetectChanges();
    SyncStructure();
    SyncBodies();
    SyncStructure();  // bodies whose members moved relative to them
    ApplyForces(dt);
    world.stepSimulation(dt, 0, dt);
    WriteBack();
    GatherContacts();
  }

  // ---- queries ----

  // One hit per collider, nearest first (ties in creation order).
  std::vector<RaycastHit> Ray(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                              bool triggers) {
    std::vector<RaycastHit> out;
    Vector3 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0 || !(maxDistance > 0)) return out;
    SyncStructure();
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
    std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) {
      return x.fraction != y.fraction ? x.fraction < y.fraction : x.collider->serial < y.collider->serial;
    });
    for (const auto& h : hits) {
      RaycastHit r;
      r.distance = static_cast<float>(h.fraction) * len;
      r.point = origin + dir * r.distance;
      r.normal = FromBt(h.normal);
      r.collider = h.collider->owner;
      out.push_back(std::move(r));
    }
    return out;
  }

  // ---- contacts ----

  static void AddContact(Collision& c, const Vector3& point, const Vector3& normal, float sep,
                         Collider* self, Collider* other) {
    if (c.contactCount >= Collision::kMaxContacts) return;
    ContactPoint& p = c.contacts[static_cast<size_t>(c.contactCount++)];
    p.point = point;
    p.normal = normal;
    p.separation = sep;
    p.thisCollider = self;
    p.otherCollider = other;
  }

  Vector3 VelocityOf(const ColliderState& c) const {
    if (c.trigger || !c.body) return {};
    return c.body->preStepVelocity;
  }

  void GatherContacts() {
    std::map<PairKey, PairRecord> current;
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      int points = m->getNumContacts();
      if (points == 0) continue;
      for (int j = 0; j < points; ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        ColliderState* s0 = detail::ColliderAt(m->getBody0(), pt.m_index0);
        ColliderState* s1 = detail::ColliderAt(m->getBody1(), pt.m_index1);
        if (!s0 || !s1 || s0 == s1) continue;
        bool trigger = s0->trigger || s1->trigger;
        if (trigger && pt.getDistance() > kTriggerTouch) continue;
        bool swapped = s0->serial > s1->serial;
        ColliderState* sa = swapped ? s1 : s0;
        ColliderState* sb = swapped ? s0 : s1;
        PairKey key{sa->serial, sb->serial};
        auto [it, fresh] = current.try_emplace(key);
        PairRecord& rec = it->second;
        if (fresh) {
          rec.a = sa->owner;
          rec.b = sb->owner;
          rec.sa = sa;
          rec.sb = sb;
          rec.trigger = trigger;
          rec.forA.collider = sb->owner;
          rec.forA.rigidbody = sb->body && !sb->trigger ? sb->body->owner : nullptr;
          rec.forB.collider = sa->owner;
          rec.forB.rigidbody = sa->body && !sa->trigger ? sa->body->owner : nullptr;
          Vector3 va = VelocityOf(*sa), vb = VelocityOf(*sb);
          rec.forA.relativeVelocity = vb - va;
          rec.forB.relativeVelocity = va - vb;
        }
        if (trigger) continue;
        // Bullet's normal points from body 1 towards body 0.
        Vector3 normalTo0 = FromBt(pt.m_normalWorldOnB);
        Vector3 normalToA = swapped ? -normalTo0 : normalTo0;
        Vector3 point = FromBt(pt.getPositionWorldOnB());
        float sep = static_cast<float>(pt.getDistance());
        AddContact(rec.forA, point, normalToA, sep, sa->owner, sb->owner);
        AddContact(rec.forB, point, -normalToA, sep, sb->owner, sa->owner);
        Vector3 imp = normalToA * static_cast<float>(pt.getAppliedImpulse());
        rec.forA.impulse += imp;
        rec.forB.impulse -= imp;
      }
    }

    std::vector<Event> events;
    for (auto& [key, rec] : current) {
      auto prev = pairs.find(key);
      if (prev == pairs.end()) {
        rec.sa->pairCount++;
        rec.sb->pairCount++;
        events.push_back({EventType::Enter, rec});
      } else if (Awake(*rec.sa) || Awake(*rec.sb)) {
        events.push_back({EventType::Stay, rec});
      }
    }
    for (auto& [key, rec] : pairs) {
      if (current.count(key)) continue;
      rec.sa->pairCount--;
      rec.sb->pairCount--;
      events.push_back({EventType::Exit, rec});
    }
    pairs.swap(current);
    Dispatch(std::move(events));
  }

  // Sleeping bodies do not report staying contacts.
  static bool Awake(const ColliderState& c) {
    if (!c.body || !c.body->inWorld) return false;
    return c.body->owner->isKinematic_ || c.body->body->isActive();
  }

  void Dispatch(std::vector<Event> events) {
    bool outer = !dispatching;
    dispatching = true;
    for (Event& e : events) queue.push_back(std::move(e));
    if (!outer) return;
    for (size_t i = 0; i < queue.size(); ++i) {
      Event e = queue[i];  // the queue may grow while callbacks run
      Deliver(e);
    }
    queue.clear();
    dispatching = false;
  }

  void Deliver(const Event& e) {
    Collider* a = e.pair.a.get();
    Collider* b = e.pair.b.get();
    if (!a || !b) return;
    if (e.type != EventType::Exit && (!e.pair.sa->registered || !e.pair.sb->registered)) return;
    if (e.pair.trigger) {
      SendTo(*a, e.pair.sa, [&](Component& c) { Trigger(c, e.type, *b); });
      SendTo(*b, e.pair.sb, [&](Component& c) { Trigger(c, e.type, *a); });
    } else {
      SendTo(*a, e.pair.sa, [&](Component& c) { Collide(c, e.type, e.pair.forA); });
      SendTo(*b, e.pair.sb, [&](Component& c) { Collide(c, e.type, e.pair.forB); });
    }
  }

  static void Trigger(Component& c, EventType t, Collider& other) {
    if (t == EventType::Enter) c.OnTriggerEnter(other);
    else if (t == EventType::Stay) c.OnTriggerStay(other);
    else c.OnTriggerExit(other);
  }
  static void Collide(Component& c, EventType t, const Collision& col) {
    if (t == EventType::Enter) c.OnCollisionEnter(col);
    else if (t == EventType::Stay) c.OnCollisionStay(col);
    else c.OnCollisionExit(col);
  }

  // The collider's own object hears it, and so does its body's object when that differs.
  template <class Fn>
  void SendTo(Collider& self, ColliderState* state, Fn fn) {
    std::vector<Ref<Component>> receivers;
    GameObject& own = self.gameObject();
    if (!own.isDestroying()) ComponentsOf(own, receivers);
    if (state->body && state->body->owner) {
      GameObject& bodyObject = state->body->owner->gameObject();
      if (&bodyObject != &own && !bodyObject.isDestroying()) ComponentsOf(bodyObject, receivers);
    }
    for (auto& r : receivers)
      if (Component* c = r.get(); c && !c->gameObject().isDestroying()) fn(*c);
  }

  // Pairs of a collider that leaves the simulation end at once.
  void EndPairsOf(ColliderState& c) {
    if (c.pairCount <= 0) return;
    std::vector<Event> events;
    for (auto it = pairs.begin(); it != pairs.end();) {
      if (it->first.first == c.serial || it->first.second == c.serial) {
        it->second.sa->pairCount--;
        it->second.sb->pairCount--;
        events.push_back({EventType::Exit, it->second});
        it = pairs.erase(it);
      } else {
        ++it;
      }
    }
    c.pairCount = 0;
    Dispatch(std::move(events));
  }

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config, *this};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

  std::array<std::uint32_t, kLayerCount> matrix{};
  std::array<std::string, kLayerCount> layerNames;
  bool matrixChanged = false;
  std::uint64_t nextSerial = 1;
  std::vector<ColliderState*> colliders;
  std::vector<BodyState*> bodies;
  std::vector<ColliderState*> dirtyColliders;
  std::vector<BodyState*> dirtyBodies;
  bool orderDirty = false;
  std::map<PairKey, PairRecord> pairs;
  std::vector<Event> queue;
  bool dispatching = false;
};

// ---------------------------------------------------------------------------------------------

namespace detail {

BodyState::BodyState(Rigidbody& r) : owner(&r) {
  btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, &empty, btVector3(1, 1, 1));
  body = std::make_unique<btRigidBody>(ci);
  body->setUserPointer(&info);
  info.kind = ObjectKind::Body;
  info.body = this;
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

// ---- registration ----

void PhysicsWorld::AddCollider(Collider& c) {
  ColliderState& s = *c.state_;
  if (s.registered) return;
  s.registered = true;
  s.serial = impl_->nextSerial++;
  s.shapeDirty = true;
  impl_->colliders.push_back(&s);
  impl_->Queue(s);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  ColliderState& s = *c.state_;
  if (!s.registered) return;
  s.registered = false;
  std::erase(impl_->colliders, &s);
  if (s.queued) {
    std::erase(impl_->dirtyColliders, &s);
    s.queued = false;
  }
  impl_->Detach(s);
  impl_->EndPairsOf(s);
}

void PhysicsWorld::ColliderChanged(Collider& c) {
  ColliderState& s = *c.state_;
  s.shapeDirty = true;
  if (s.registered) impl_->Queue(s);
}

void PhysicsWorld::AddBody(Rigidbody& b) {
  BodyState& s = *b.state_;
  if (s.registered) return;
  s.registered = true;
  s.serial = impl_->nextSerial++;
  impl_->bodies.push_back(&s);
  impl_->orderDirty = true;
  impl_->Queue(s);
  // Colliders at and below it now belong to it (unless a nearer body claims them).
  for (Collider* c : b.gameObject().GetComponentsInChildren<Collider>(true))
    if (c->state_->registered) impl_->Queue(*c->state_);
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
  BodyState& s = *b.state_;
  if (!s.registered) return;
  s.registered = false;
  std::erase(impl_->bodies, &s);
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
    c->body = nullptr;
    impl_->Queue(*c);
  }
  s.members.clear();
  s.triggers.clear();
  s.compound.reset();
  s.body->setCollisionShape(&s.empty);
}

void PhysicsWorld::BodyChanged(Rigidbody& b) {
  BodyState& s = *b.state_;
  if (s.registered) impl_->Queue(s);
}

// ---- queries ----

namespace {

bool HitsTriggers(QueryTriggerInteraction q, bool global) {
  return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && global);
}

bool ObjectPasses(const btCollisionObject* obj, std::uint32_t mask, bool triggers) {
  const ObjectInfo* info = detail::InfoOf(obj);
  if (!info) return false;
  if (info->kind == ObjectKind::Trigger && !triggers) return false;
  return (info->layerBits & mask) != 0;
}

bool ColliderPasses(const ColliderState& c, std::uint32_t mask, bool triggers) {
  if (c.trigger && !triggers) return false;
  return c.layer >= 0 && c.layer < PhysicsWorld::kLayerCount && ((mask >> c.layer) & 1u);
}

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const btCollisionObject* q, std::uint32_t m, bool t) : query(q), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectPasses(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    if (cp.getDistance() > 0) return 0;
    bool firstIsQuery = w0->getCollisionObject() == query;
    const btCollisionObjectWrapper* other = firstIsQuery ? w1 : w0;
    int index = firstIsQuery ? i1 : i0;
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

int PhysicsWorld::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                                  float maxDistance, int layerMask, QueryTriggerInteraction q) {
  if (results.empty()) return 0;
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
  if (hit) *hit = hits.front();
  return true;
}

namespace {

int CollectOverlaps(PhysicsWorld::Impl& impl, btCollisionShape& shape, const btTransform& pose,
                    std::span<Ref<Collider>> results, int layerMask, bool triggers) {
  if (results.empty()) return 0;
  impl.SyncStructure();
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(pose);
  OverlapCollector cb(&query, static_cast<std::uint32_t>(layerMask), triggers);
  impl.world.contactTest(&query, cb);
  std::sort(cb.found.begin(), cb.found.end(),
            [](const ColliderState* x, const ColliderState* y) { return x->serial < y->serial; });
  int n = 0;
  for (ColliderState* c : cb.found) {
    if (static_cast<size_t>(n) >= results.size()) break;
    results[static_cast<size_t>(n++)] = c->owner;
  }
  return n;
}

}  // namespace

int PhysicsWorld::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents,
                                     std::span<Ref<Collider>> results, Quaternion orientation,
                                     int layerMask, QueryTriggerInteraction q) {
  Vector3 half = Vector3::Max(Abs(halfExtents), Vector3{1e-4f, 1e-4f, 1e-4f});
  btBoxShape box(ToBt(half));
  box.setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
  return CollectOverlaps(*impl_, box, ToBt(center, orientation.Normalized()), results, layerMask,
                         HitsTriggers(q, queriesHitTriggers));
}

int PhysicsWorld::OverlapSphereNonAlloc(Vector3 center, float radius,
                                        std::span<Ref<Collider>> results, int layerMask,
                                        QueryTriggerInteraction q) {
  btSphereShape sphere(std::max(std::fabs(radius), 1e-4f));
  return CollectOverlaps(*impl_, sphere, ToBt(center, Quaternion::identity()), results, layerMask,
                         HitsTriggers(q, queriesHitTriggers));
}

}  // namespace engine
