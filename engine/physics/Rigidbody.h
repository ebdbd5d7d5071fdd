#pragma once
// A simulated body: the colliders on its object and below it move with it as one.

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct BodyState;
btRigidBody* BulletBody(const Rigidbody& body);
}

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void set_mass(float mass);
  // Unity-style linear damping per second (0 = none).
  float drag() const { return drag_; }
  void set_drag(float drag);
  float angularDrag() const { return angularDrag_; }
  void set_angularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void set_useGravity(bool on);
  // Kinematic bodies follow their Transform (or MovePosition) and push dynamic ones.
  bool isKinematic() const { return isKinematic_; }
  void set_isKinematic(bool on);
  // Mass-normalised kinetic energy below which the body may fall asleep (0 = never sleeps).
  float sleepThreshold() const { return sleepThreshold_; }
  void set_sleepThreshold(float threshold);
  // Solver iterations: a simulation island is solved with the most any of its bodies asks.
  int solverIterations() const { return solverIterations_; }
  void set_solverIterations(int n);
  int solverVelocityIterations() const { return solverVelocityIterations_; }
  void set_solverVelocityIterations(int n) { solverVelocityIterations_ = n < 1 ? 1 : n; }
  // Angular speeds are clamped to this (rad/s) after every step.
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void set_maxAngularVelocity(float w) { maxAngularVelocity_ = w < 0 ? 0 : w; }

  // Local offset of the centre of mass; computed from the colliders until set.
  Vector3 centerOfMass() const;
  void set_centerOfMass(Vector3 local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  Vector3 velocity() const;
  void set_velocity(Vector3 v);
  Vector3 angularVelocity() const;
  void set_angularVelocity(Vector3 w);
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  // The body's pose as the simulation sees it (same as the Transform after a step).
  Vector3 position() const;
  Quaternion rotation() const;
  // Kinematic bodies move there during the next step; dynamic ones are placed there.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  // Forces act during the next physics step (Force and Acceleration over that one step).
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  // Pushes the body away from `position` (lowered by `upwardsModifier` along -y) with the
  // full `force` when its centre of mass lies within `radius`; radius 0 reaches any distance.
  void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  void Serialize(Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;

 private:
  friend class PhysicsWorld;
  friend struct detail::BodyState;
  friend btRigidBody* detail::BulletBody(const Rigidbody& body);
  void Push(Vector3 linear, Vector3 angular, ForceMode mode);

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  float sleepThreshold_ = 0.005f;
  int solverIterations_ = 6;
  int solverVelocityIterations_ = 1;
  float maxAngularVelocity_ = 7.0f;
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<detail::BodyState> state_;
};

}  // namespace engine
