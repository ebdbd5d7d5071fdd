#pragma once
// Bullet-side state of colliders and bodies. Only engine/physics and engine/vehicle include
// this header; game code never sees Bullet types.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {
class PhysicsWorld;
class Rigidbody;
}

namespace engine::detail {

struct BodyState;
struct ColliderState;

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) {
  return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
          static_cast<float>(q.w())};
}
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

enum class ObjectKind { Static, Trigger, Body };

// User pointer of every Bullet collision object the world owns; read by filters and queries.
struct ObjectInfo {
  ObjectKind kind = ObjectKind::Static;
  ColliderState* collider = nullptr;  // Static and Trigger objects
  BodyState* body = nullptr;          // Body objects; the attached body of a Trigger
  std::uint32_t layerBits = 0;        // layers of the object's colliders
  std::uint32_t collideMask = 0;      // layers those colliders collide with
  bool dynamic = false;               // a non-kinematic body
  // Whether anyone hears this one-collider object's contacts, as of a version of the runtime's
  // listeners (0: not known); kept because the contact scan asks it of every touching pair.
  std::uint64_t heardAt = 0;
  bool hearsCollisions = false;
  bool hearsTriggers = false;
};

struct ColliderState {
  explicit ColliderState(Collider& c) : owner(&c) {}

  Collider* owner;
  std::uint64_t serial = 0;
  std::size_t index = 0;  // place in the world's list
  bool registered = false;
  bool queued = false;
  bool shapeDirty = true;
  bool builtForBody = false;
  bool meshShape = false;
  bool trigger = false;  // as attached (the flag may change before the next sync)
  std::unique_ptr<btStridingMeshInterface> mesh;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // own object when static or a trigger
  BodyState* body = nullptr;                  // compound member, or attachment of a trigger
  int layer = 0;
  Vector3 scale{1, 1, 1};
  Vector3 center;
  Vector3 pos;
  Quaternion rot;
  btTransform local = btTransform::getIdentity();  // pose in the body's centre-of-mass frame
  int pairCount = 0;
  ObjectInfo info;
};

struct BodyState {
  explicit BodyState(Rigidbody& r) : owner(&r) {}
  // The Bullet body, made on first use (most are made when the body joins the simulation,
  // so adding thousands of Rigidbodies at once stays cheap).
  btRigidBody& Bullet();

  Rigidbody* owner;
  std::uint64_t serial = 0;
  std::size_t index = 0;  // place in the world's list
  bool registered = false;
  bool inWorld = false;
  bool queued = false;
  btEmptyShape empty;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;  // null until first used
  std::vector<ColliderState*> members;  // solid colliders, in shape order
  std::vector<ColliderState*> triggers;
  bool useCompound = false;
  bool comSet = false;
  Vector3 com;  // centre of mass, body-local (rotated, unscaled)
  Vector3 pos;  // Transform pose as last synchronised
  Quaternion rot;
  bool hasMovePos = false, hasMoveRot = false;
  Vector3 movePos;
  Quaternion moveRot;
  bool pending = false;
  Vector3 force, accel, impulse, velChange, torque, angAccel, angImpulse, angVelChange;
  Vector3 preStepVelocity;
  std::uint64_t admittedIn = 0;  // the structure sync that let it join the simulation
  std::uint64_t settledIn = 0;   // the contact step that last counted it as resting
  bool moved = false;         // its Transform changed since the last step (maybe moved)
  bool membersMoved = false;  // a member's Transform changed
  int depth = 0;
  ObjectInfo info;
};

// Accessors for engine/vehicle.
btDiscreteDynamicsWorld& BulletWorld(PhysicsWorld& world);
// The body's Bullet object while it takes part in the simulation, else null.
btRigidBody* BulletBody(const Rigidbody& body);
ObjectInfo* InfoOf(const btCollisionObject* object);
// The collider a contact or ray hit on `object` belongs to (`index` is the compound child).
ColliderState* ColliderAt(const btCollisionObject* object, int index);
std::uint32_t LayerRow(const PhysicsWorld& world, int layer);

}  // namespace engine::detail
