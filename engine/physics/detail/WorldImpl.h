#pragma once
// PhysicsWorld's internals, shared by its sections (shapes, membership, step, contacts,
// queries). Private to engine/physics.

#include <BulletCollision/CollisionDispatch/btEmptyCollisionAlgorithm.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/detail/BulletState.h"
#include "engine/physics/detail/GroupedSolverWorld.h"
#include "engine/physics/detail/LayeredBroadphase.h"

namespace engine {

class Component;
class Transform;

namespace detail {

inline constexpr float kPoseEpsilon = 1e-5f;

inline bool SameVector(Vector3 a, Vector3 b) {
  return std::fabs(a.x - b.x) < kPoseEpsilon && std::fabs(a.y - b.y) < kPoseEpsilon &&
         std::fabs(a.z - b.z) < kPoseEpsilon;
}

inline bool SameRotation(Quaternion a, Quaternion b) {
  auto close = [](Quaternion p, Quaternion q, float sign) {
    return std::fabs(p.x - sign * q.x) < kPoseEpsilon && std::fabs(p.y - sign * q.y) < kPoseEpsilon &&
           std::fabs(p.z - sign * q.z) < kPoseEpsilon && std::fabs(p.w - sign * q.w) < kPoseEpsilon;
  };
  return close(a, b, 1) || close(a, b, -1);
}

inline bool SamePose(Vector3 a, Quaternion qa, Vector3 b, Quaternion qb) {
  return SameVector(a, b) && SameRotation(qa, qb);
}

inline Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace detail

struct PhysicsWorld::Impl {
  using BodyState = detail::BodyState;
  using ColliderState = detail::ColliderState;
  using ObjectInfo = detail::ObjectInfo;

  // Filters colliders of compound children by their own layers (the broadphase only sees the
  // union of a body's layers).
  class Dispatcher : public btCollisionDispatcher {
   public:
    Dispatcher(btCollisionConfiguration* config, Impl& impl)
        : btCollisionDispatcher(config), impl_(impl) {}
    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a,
                                        const btCollisionObjectWrapper* b,
                                        btPersistentManifold* manifold,
                                        ebtDispatcherQueryType type) override;

   private:
    Impl& impl_;
  };

  struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };

  // A touching pair that someone hears (a listener on either side), kept across steps.
  struct PairRecord {
    Ref<Collider> a, b;
    ColliderState* sa = nullptr;
    ColliderState* sb = nullptr;
    bool trigger = false;
    bool entered = false;    // its Enter has been raised
    std::uint64_t seen = 0;  // the last step it touched in
    Collision forA, forB;    // contact data of solid pairs, this step's
  };
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;  // collider serials, lower first
  struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const noexcept {
      return static_cast<std::size_t>((k.first * 0x9E3779B97F4A7C15ull) ^ k.second);
    }
  };
  enum class EventType { Enter, Stay, Exit };
  struct Event {
    EventType type;
    PairRecord pair;
  };

  explicit Impl(PhysicsWorld& o);
  ~Impl();

  // What a Bullet body's Rigidbody asks of the solver (the world's islands take the most).
  static int SolverIterationsOf(const btCollisionObject& body);

  // The contact rules: a body on at least one side, never a body with itself, solid pairs
  // only when one side is dynamic, and the layer matrix.
  static bool PairAllowed(const ObjectInfo& a, const ObjectInfo& b);

  // Each broadphase proxy carries its layers and the layers they collide with, so the pair
  // filter rejects most pairs without looking anything up.
  static int FilterGroup(const ObjectInfo& info) { return static_cast<int>(info.layerBits); }
  static int FilterMask(const ObjectInfo& info) { return static_cast<int>(info.collideMask); }
  void RefreshProxy(btCollisionObject& object, const ObjectInfo& info);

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

  // The world's lists of colliders and bodies: constant-time removal (each knows its place).
  template <class T>
  static void Append(std::vector<T*>& list, T& item) {
    item.index = list.size();
    list.push_back(&item);
  }
  template <class T>
  static void Remove(std::vector<T*>& list, T& item) {
    T* last = list.back();
    list[item.index] = last;
    last->index = item.index;
    list.pop_back();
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

  // ---- shapes (PhysicsWorldShapes.cpp) ----
  void BuildShape(ColliderState& c, bool forBody);
  std::unique_ptr<btCollisionShape> BuildMeshShape(ColliderState& c, const ColliderShape& d,
                                                   bool forBody);
  static void ColliderWorldPose(const ColliderState& c, Vector3& pos, Quaternion& rot);
  static void ApplyMaterial(btCollisionObject& o, const Collider& c);

  // ---- membership (PhysicsWorldMembership.cpp) ----
  BodyState* FindBody(const Collider& c) const;
  void Detach(ColliderState& c);
  void Attach(ColliderState& c);
  void RefreshCollider(ColliderState& c);
  void RebuildBody(BodyState& b);
  void QueueCollidersBelow(Transform& root);
  void ApplyBodySettings(BodyState& b);
  void UpdateBodyInfo(BodyState& b);
  // Applies queued collider and body changes, then orders bodies parents first.
  // `again`: a second pass in the same step, which passes over what the first deferred (the
  // budget those wait for is still spent).
  void SyncStructure(bool again = false);

  // ---- the step (PhysicsWorldStep.cpp) ----
  // The Transforms of colliders and bodies are watched: a step looks only at those that changed.
  void Watch(Transform& t, ColliderState* collider, BodyState* body);
  void Unwatch(Transform& t, ColliderState* collider, BodyState* body);
  void DetectChanges();
  void ColliderMoved(ColliderState& c);
  void SyncBodies();
  // Colliders on child objects may move relative to their body (a block nudged by a script).
  void SyncMembers(BodyState& b, const btTransform& frame);
  void ApplyForces(float dt);
  static void ClearPending(BodyState& b);
  static void ClampAngular(BodyState& b);
  void WriteBack();
  void FollowBody(BodyState& b);
  // Whether a step can change anything: some body is awake, or a trigger may overlap one.
  bool AnythingToSimulate() const;
  void Step(float dt);

  // ---- contacts (PhysicsWorldContacts.cpp) ----
  // Enter, stay and exit for the touching pairs that a trigger or collision listener hears.
  void GatherContacts(float dt);
  // A calm body resting against something (a manifold with points) counts the step twice
  // toward its sleep.
  void Settle(const btPersistentManifold& m, std::uint64_t step, float dt);
  static bool Hears(const ColliderState& c, bool trigger);
  static bool OneCollider(const btCollisionObject* object);
  // Hears() of a one-collider object's collider, kept on its info per listener version.
  static bool HeardAt(ObjectInfo& info, bool trigger, std::uint64_t version);
  // Sleeping bodies do not report staying contacts.
  static bool Awake(const ColliderState& c);
  void Dispatch(std::vector<Event> events);
  void Deliver(const Event& e);
  // Pairs of a collider that leaves the simulation end at once.
  void EndPairsOf(ColliderState& c);
  Vector3 VelocityOf(const ColliderState& c) const;

  // ---- queries (PhysicsWorldQueries.cpp) ----
  // One hit per collider, nearest first (ties in creation order).
  std::vector<RaycastHit> Ray(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                              bool triggers);
  int CollectOverlaps(btCollisionShape& shape, const btTransform& pose,
                      std::span<Ref<Collider>> results, int layerMask, bool triggers);

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config, *this};
  detail::LayeredBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  detail::GroupedSolverWorld world{&dispatcher, &broadphase, &solver, &config, &SolverIterationsOf};
  PairFilter filter;

  std::array<std::uint32_t, kLayerCount> matrix{};
  std::array<std::string, kLayerCount> layerNames;
  bool matrixChanged = false;
  std::uint64_t nextSerial = 1;
  std::vector<ColliderState*> colliders;
  std::vector<BodyState*> bodies;
  std::vector<ColliderState*> dirtyColliders;
  std::vector<BodyState*> dirtyBodies;
  // How many of each dirty list's first entries the last structure sync deferred.
  std::size_t deferredColliders = 0;
  std::size_t deferredBodies = 0;
  bool orderDirty = false;
  struct OrderKey {
    int depth;
    std::uint64_t serial;
    BodyState* body;
  };
  std::vector<OrderKey> orderKeys;  // kept between sorts
  struct Watched {
    std::vector<ColliderState*> colliders;
    BodyState* body = nullptr;
  };
  std::vector<Watched> watched;  // by watch slot
  std::vector<int> freeWatchSlots;
  std::vector<Transform*> changed;
  int triggerObjects = 0;
  static constexpr std::size_t kBodyBatch = 64;
  static constexpr std::size_t kJoinsPerStep = 512;
  // A joining body and each collider it takes cost one unit: 512 one-box blocks a step, or one
  // large body part.
  static constexpr std::size_t kJoinWorkPerStep = 2 * kJoinsPerStep;
  std::size_t joinBudget = kJoinWorkPerStep;  // join work left before the next step
  std::size_t bodiesAddedSinceStep = 0;
  std::uint64_t syncSerial = 0;
  bool batchedBroadphase = false;  // a large batch of bodies went in: pairs found once, in the step
  std::unordered_map<PairKey, PairRecord, PairKeyHash> pairs;
  std::uint64_t contactStep = 0;
  std::vector<Event> queue;
  bool dispatching = false;
};

}  // namespace engine
