#pragma once
// Base of the collision shapes: trigger flag, surface material and membership in a body.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Mesh;
class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderState;
}

// Plain description of a collider's shape in its own (unscaled) local space.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vector3 center;
  Vector3 size{1, 1, 1};  // box
  float radius = 0.5f;    // sphere, capsule
  float height = 2.0f;    // capsule, end to end
  int direction = 1;      // capsule axis: 0 x, 1 y, 2 z
  std::shared_ptr<const Mesh> mesh;
  bool convex = false;
};

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void set_isTrigger(bool trigger);

  const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return material_; }
  void set_sharedMaterial(std::shared_ptr<PhysicMaterial> material);

  // The body this collider moves with: the nearest Rigidbody on this object or above it.
  Rigidbody* attachedRigidbody() const;

  virtual ColliderShape DescribeShape() const = 0;

  void Serialize(Fields& f) override;

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;

 protected:
  // Derived colliders call this when a dimension changes.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  std::shared_ptr<PhysicMaterial> material_;
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<detail::ColliderState> state_;
};

}  // namespace engine
