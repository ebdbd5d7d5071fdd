/*
 * Holds a body's settings and turns calls from game code into work for the physics world. Setters
 * limit their value and, where the world must react, report the body through BodyChanged. Pushes
 * and move targets are only stored in the shared BodyState until the next step uses them.
 * Velocities go straight to the Bullet body, which the setters create on first use and the getters
 * report as zero while it is missing. OnEnable sets the world pointer and OnDisable keeps it, so
 * setters still report while the component is disabled.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletState.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

ENGINE_COMPONENT(Rigidbody);

Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>(*this)) {}

Rigidbody::~Rigidbody() {
  // The world pointer outlives OnDisable, so `registered` tells whether there is still something
  // to remove.
  if (world_ && state_->registered) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  world_ = &gameObject().runtime().Service<PhysicsWorld>();
  world_->AddBody(*this);
}

void Rigidbody::Serialize(Fields& f) {
  // Through the setters, so authored values get the same checks as code.
  auto property = [&](const char* name, auto get, auto set) {
    f(name, (this->*get)(), [&](auto value) { (this->*set)(value); });
  };
  property("mass", &Rigidbody::mass, &Rigidbody::set_mass);
  property("drag", &Rigidbody::drag, &Rigidbody::set_drag);
  property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::set_angularDrag);
  property("useGravity", &Rigidbody::useGravity, &Rigidbody::set_useGravity);
  property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::set_isKinematic);
  property("sleepThreshold", &Rigidbody::sleepThreshold, &Rigidbody::set_sleepThreshold);
  property("solverIterations", &Rigidbody::solverIterations, &Rigidbody::set_solverIterations);
  property("solverVelocityIterations", &Rigidbody::solverVelocityIterations,
           &Rigidbody::set_solverVelocityIterations);
  property("maxAngularVelocity", &Rigidbody::maxAngularVelocity, &Rigidbody::set_maxAngularVelocity);
  // Only a centre of mass set by hand is authored; otherwise it follows the colliders.
  if (f.writing()) {
    if (state_->comSet) f("centerOfMass", state_->com);
    return;
  }
  // NaN marks a field that was not read. Zero could not, because (0, 0, 0) is a valid authored
  // centre.
  constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();
  Vector3 com{kUnset, kUnset, kUnset};
  f("centerOfMass", com);
  if (std::isfinite(com.x) && std::isfinite(com.y) && std::isfinite(com.z)) set_centerOfMass(com);
}

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnTransformParentChanged() {
  if (world_) world_->BodyChanged(*this);
}

void Rigidbody::set_mass(float mass) {
  // NaN, infinity, zero and negative masses all become 1e-7, which keeps the inverse mass finite.
  mass_ = std::isfinite(mass) && mass > 1e-7f ? mass : 1e-7f;
  if (world_) world_->BodyChanged(*this);
}

void Rigidbody::set_drag(float drag) {
  drag_ = drag < 0 ? 0 : drag;
  if (world_) world_->BodyChanged(*this);
}

void Rigidbody::set_angularDrag(float drag) {
  angularDrag_ = drag < 0 ? 0 : drag;
  if (world_) world_->BodyChanged(*this);
}

void Rigidbody::set_useGravity(bool on) {
  if (on == useGravity_) return;
  useGravity_ = on;
  if (world_) world_->BodyChanged(*this);
}

void Rigidbody::set_isKinematic(bool on) {
  if (on == isKinematic_) return;
  isKinematic_ = on;
  if (world_) world_->BodyChanged(*this);
}

void Rigidbody::set_solverIterations(int n) {
  solverIterations_ = n < 1 ? 1 : n;
  if (btRigidBody* body = state_->body.get()) body->setUserIndex(solverIterations_);
}

void Rigidbody::set_sleepThreshold(float threshold) {
  sleepThreshold_ = threshold < 0 ? 0 : threshold;
  // A body not made yet takes it when it joins the simulation.
  if (btRigidBody* body = state_->body.get()) {
    // Energy per mass is half the speed squared, so the default 0.005 gives a speed of 0.1, used
    // for both m/s and rad/s. At 0 no speed is below the limit.
    btScalar speed = std::sqrt(2.0f * sleepThreshold_);
    body->setSleepingThresholds(speed, speed);
  }
}

Vector3 Rigidbody::centerOfMass() const { return state_->com; }

void Rigidbody::set_centerOfMass(Vector3 local) {
  state_->comSet = true;
  state_->com = local;
  if (world_) world_->BodyChanged(*this);
}

void Rigidbody::ResetCenterOfMass() {
  // Only the flag is cleared; this line leaves the old com in place.
  state_->comSet = false;
  if (world_) world_->BodyChanged(*this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  // The offset is rotated but not scaled, so the object's scale does not shift it.
  return transform().position() + transform().rotation() * state_->com;
}

Vector3 Rigidbody::velocity() const {
  return state_->body ? FromBt(state_->body->getLinearVelocity()) : Vector3{};
}

void Rigidbody::set_velocity(Vector3 v) {
  if (isKinematic_) return;
  state_->Bullet().setLinearVelocity(ToBt(v));
  state_->Bullet().activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  return state_->body ? FromBt(state_->body->getAngularVelocity()) : Vector3{};
}

void Rigidbody::set_angularVelocity(Vector3 w) {
  if (isKinematic_) return;
  float max = maxAngularVelocity_;
  if (w.SqrMagnitude() > max * max) w = w.Normalized() * max;
  state_->Bullet().setAngularVelocity(ToBt(w));
  state_->Bullet().activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  // Spin adds to the linear velocity: turning at (0, 0, 2), a point 1 along x from the centre
  // gains (0, 2, 0).
  return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::position() const {
  if (!state_->inWorld) return transform().position();
  const btTransform& f = state_->body->getWorldTransform();
  // Bullet's origin is the centre of mass, so the rotated offset is taken off to get the object's
  // position.
  return FromBt(f.getOrigin()) - FromBt(f.getRotation()) * state_->com;
}

Quaternion Rigidbody::rotation() const {
  if (!state_->inWorld) return transform().rotation();
  return FromBt(state_->body->getWorldTransform().getRotation());
}

void Rigidbody::MovePosition(Vector3 p) {
  state_->hasMovePos = true;
  // Kept until the next step; a second call before then replaces the first.
  state_->movePos = p;
}

void Rigidbody::MoveRotation(Quaternion r) {
  state_->hasMoveRot = true;
  state_->moveRot = r.Normalized();
}

void Rigidbody::Push(Vector3 linear, Vector3 angular, ForceMode mode) {
  if (isKinematic_) return;
  detail::BodyState& s = *state_;
  switch (mode) {
    // Each mode has its own sums, because mass and step length are applied only in ApplyForces.
    case ForceMode::Force: s.force += linear; s.torque += angular; break;
    case ForceMode::Acceleration: s.accel += linear; s.angAccel += angular; break;
    case ForceMode::Impulse: s.impulse += linear; s.angImpulse += angular; break;
    case ForceMode::VelocityChange: s.velChange += linear; s.angVelChange += angular; break;
  }
  s.pending = true;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) { Push(force, {}, mode); }

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
  Push(rotation() * force, {}, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) { Push({}, torque, mode); }

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
  Push({}, rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  Vector3 arm = position - worldCenterOfMass();
  // Mass-independent modes turn into their mass-scaled twins so the torque has a unit.
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    ForceMode twin = mode == ForceMode::Acceleration ? ForceMode::Force : ForceMode::Impulse;
    Push(force, {}, mode);
    // With mass 2, an Acceleration of 3 at right angles to an arm of 1 speeds the body up by 3 and
    // adds a torque of 1 * 3 * 2 = 6.
    Push({}, Vector3::Cross(arm, force * mass_), twin);
    return;
  }
  Push(force, Vector3::Cross(arm, force), mode);
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius,
                                  float upwardsModifier, ForceMode mode) {
  Vector3 center = worldCenterOfMass();
  if (radius > 0 && Vector3::Distance(center, position) > radius) return;
  // Only the direction uses the lowered point; the radius test above uses the real one. With the
  // blast at the origin, the body at (4, 0, 0) and a modifier of 3, the direction is (4, 3, 0) / 5
  // = (0.8, 0.6, 0).
  Vector3 from = position - Vector3::up() * upwardsModifier;
  Vector3 dir = (center - from).Normalized();
  // A centre exactly on the lowered point has no direction, so the push goes straight up.
  if (dir.SqrMagnitude() == 0) dir = Vector3::up();
  Push(dir * force, {}, mode);
}

bool Rigidbody::IsSleeping() const {
  return state_->inWorld && !isKinematic_ && !state_->body->isActive();
}

void Rigidbody::WakeUp() {
  if (state_->inWorld) state_->body->activate(true);
}

void Rigidbody::Sleep() {
  if (!state_->inWorld || isKinematic_) return;
  state_->body->setLinearVelocity(btVector3(0, 0, 0));
  state_->body->setAngularVelocity(btVector3(0, 0, 0));
  // Pushes still pending are not dropped: the next ApplyForces wakes the body again.
  state_->body->setActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
