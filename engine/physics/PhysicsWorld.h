#pragma once
// The runtime's physics simulation (a RuntimeService): bodies, colliders, contacts, queries.
// Game code uses the static Physics API; this class is what it forwards to.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RuntimeService.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld : public RuntimeService {
 public:
  static constexpr int kLayerCount = 32;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void OnFixedStep(float dt) override;
  // One simulation step of `dt` seconds: transforms in, forces, step, poses out, callbacks.
  void Simulate(float dt);

  bool autoSimulation = true;
  bool queriesHitTriggers = true;
  Vector3 gravity() const { return gravity_; }
  void set_gravity(Vector3 g);

  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  // Bit j set when layer `layer` collides with layer j.
  std::uint32_t LayerCollisionMask(int layer) const;

  std::string LayerToName(int layer) const;
  int NameToLayer(const std::string& name) const;
  void SetLayerName(int layer, std::string name);

  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
               int layerMask, QueryTriggerInteraction triggers);
  // Every collider along the ray (one hit each, nearest first), up to results.size().
  int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers);
  int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Ref<Collider>> results,
                         Quaternion orientation, int layerMask, QueryTriggerInteraction triggers);
  int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Ref<Collider>> results,
                            int layerMask, QueryTriggerInteraction triggers);

  // Called by the components.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ColliderChanged(Collider& c);
  // Its object moved under another parent: it is looked at again (another body may own it),
  // and its shape rebuilt only if its world scale changed with the move.
  void ColliderReparented(Collider& c);
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);
  void BodyChanged(Rigidbody& b);

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  Vector3 gravity_{0, -9.81f, 0};  // before impl_, which reads it when made
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
