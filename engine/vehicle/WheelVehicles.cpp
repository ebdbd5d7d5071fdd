/*
 * Runs registered wheels through Bullet's raycast vehicle. A callback before each simulation step
 * groups the wheels by body, builds a Bullet vehicle where the stored body or wheels differ from
 * the group, and steps it. Stepping copies wheel settings in, lets Bullet push the body, and
 * copies contact, rpm and pose back to the wheels.
 */
#include "engine/vehicle/WheelVehicles.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletState.h"
#include "engine/physics/detail/RayCast.h"
#include "engine/vehicle/WheelCollider.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

namespace {

// Wheel rays see solid colliders on layers the car collides with, never the car itself.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(btCollisionWorld& world, const btCollisionObject& chassis, std::uint32_t mask)
      : world_(world), chassis_(chassis), mask_(mask) {}

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    // The object test passes a body that shares any layer with the mask; the collider test then
    // decides by the collider's own layer. Its range check also keeps the shift within 32 bits.
    auto hits = detail::CastRay(
        world_, from, to,
        [this](const btCollisionObject& o) {
          const detail::ObjectInfo* info = detail::InfoOf(&o);
          return &o != &chassis_ && info && info->kind != detail::ObjectKind::Trigger &&
                 (info->layerBits & mask_) != 0;
        },
        [this](const detail::ColliderState& c) {
          return !c.trigger && c.layer >= 0 && c.layer < 32 && ((mask_ >> c.layer) & 1u);
        });
    auto best = std::min_element(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
      // Equal distances are settled by serial, so the choice does not depend on the order of the
      // hits.
      return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->serial < b.collider->serial;
    });
    if (best == hits.end()) return nullptr;
    auto* body = const_cast<btRigidBody*>(btRigidBody::upcast(best->object));
    // Null tells Bullet that the wheel is in the air. Only the nearest hit is considered; nothing
    // behind it is tried.
    if (!body || !body->hasContactResponse()) return nullptr;
    result.m_hitPointInWorld = from.lerp(to, best->fraction);
    result.m_hitNormalInWorld = best->normal;
    result.m_distFraction = best->fraction;
    return body;
  }

 private:
  btCollisionWorld& world_;
  const btCollisionObject& chassis_;
  std::uint32_t mask_;
};

}  // namespace

struct WheelVehicles::Impl {
  // body and wheels record what the Bullet vehicle was built from, for comparison at each step.
  // The vehicle points to the raycaster, which is declared earlier and so is destroyed after it.
  struct Vehicle {
    Ref<Rigidbody> chassis;
    btRigidBody* body = nullptr;
    std::vector<WheelCollider*> wheels;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    bool seen = false;
  };

  // Wheels act at the start of each simulation step, so the velocities read after a step
  // already include the suspension's push.
  explicit Impl(PhysicsWorld& w) : physics(w), world(detail::BulletWorld(w)) {
    // This takes the world's user info pointer, which PreTick casts back to Impl, so no other code
    // may replace it. The last argument asks for the call before the step.
    world.setInternalTickCallback(&PreTick, this, true);
  }
  // Unhooks the callback, which would otherwise run on a destroyed object; the world must still
  // exist here.
  ~Impl() { world.setInternalTickCallback(nullptr, nullptr, true); }

  static void PreTick(btDynamicsWorld* w, btScalar dt) {
    static_cast<Impl*>(w->getWorldUserInfo())->Update(dt);
  }

  void Update(btScalar dt) {
    // Vehicles that no group claims during this pass keep the false mark and are erased at the
    // end.
    for (Vehicle& v : vehicles) v.seen = false;
    // Group the wheels by their body, keeping the order in which wheels were added.
    std::vector<std::pair<Rigidbody*, std::vector<WheelCollider*>>> groups;
    for (WheelCollider* w : wheels) {
      Rigidbody* rb = w->attachedRigidbody();
      // Wheels without a body that forces can move are left out of this step.
      if (!rb || rb->isKinematic() || !detail::BulletBody(*rb)) continue;
      auto it = std::find_if(groups.begin(), groups.end(), [rb](auto& g) { return g.first == rb; });
      if (it == groups.end()) groups.push_back({rb, {w}});
      else it->second.push_back(w);
    }
    for (auto& [rb, list] : groups) {
      auto it = std::find_if(vehicles.begin(), vehicles.end(),
                             [rb = rb](Vehicle& v) { return v.chassis.get() == rb; });
      if (it == vehicles.end()) {
        vehicles.emplace_back();
        it = std::prev(vehicles.end());
        it->chassis = rb;
      }
      Vehicle& v = *it;
      v.seen = true;
      btRigidBody* body = detail::BulletBody(*rb);
      // Comparing the lists covers order as well, since Step reaches Bullet's wheels by index.
      if (v.body != body || v.wheels != list || !v.vehicle) Build(v, *rb, body, list);
      Step(v, *rb, static_cast<float>(dt));
    }
    std::erase_if(vehicles, [](const Vehicle& v) { return !v.seen; });
  }

  void Build(Vehicle& v, Rigidbody& rb, btRigidBody* body, const std::vector<WheelCollider*>& list) {
    v.body = body;
    v.wheels = list;
    std::uint32_t mask = detail::LayerRow(physics, rb.gameObject().layer());
    v.raycaster = std::make_unique<WheelRaycaster>(world, *body, mask);
    btRaycastVehicle::btVehicleTuning tuning;
    v.vehicle = std::make_unique<btRaycastVehicle>(tuning, body, v.raycaster.get());
    // Right, up and forward are the x, y and z axes.
    v.vehicle->setCoordinateSystem(0, 1, 2);
    // Step overwrites the zero connection point, the sizes and the tuning before Bullet uses them.
    // The downward ray and the axle direction given here stay.
    for (WheelCollider* w : list)
      v.vehicle->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                          w->suspensionDistance, w->radius, tuning, false);
  }

  void Step(Vehicle& v, Rigidbody& rb, float dt) {
    btRigidBody& body = *v.body;
    bool driven = false;
    for (WheelCollider* w : v.wheels) driven = driven || w->motorTorque != 0;
    // A sleeping car is left asleep, its wheels keeping their last results, until some wheel has
    // motor torque; then the body must be woken for the force to move it.
    if (!body.isActive()) {
      if (!driven) return;
      body.activate(true);
    }
    btTransform invChassis = body.getWorldTransform().inverse();
    float mass = rb.mass();
    for (int i = 0; i < static_cast<int>(v.wheels.size()); ++i) {
      WheelCollider& w = *v.wheels[static_cast<size_t>(i)];
      btWheelInfo& info = v.vehicle->getWheelInfo(i);
      float radius = std::max(w.radius, 0.01f);
      // Recomputed each step in the chassis's space, so moving a wheel object takes effect without
      // a rebuild.
      info.m_chassisConnectionPointCS = invChassis * ToBt(w.transform().position());
      info.m_suspensionRestLength1 = std::max(w.suspensionDistance, 0.001f);
      // Bullet takes travel in centimetres: 0.25 m becomes 25, which lets the spring compress over
      // its whole length.
      info.m_maxSuspensionTravelCm = info.m_suspensionRestLength1 * 100;
      info.m_wheelsRadius = radius;
      info.m_suspensionStiffness = w.suspensionSpring;
      info.m_wheelsDampingCompression = w.suspensionDamper;
      info.m_wheelsDampingRelaxation = w.suspensionRebound;
      info.m_frictionSlip = w.grip;
      info.m_rollInfluence = w.rollInfluence;
      // A cap of 100 times the car's weight, 981,000 N for 1000 kg, leaves ordinary suspension
      // loads unclipped.
      info.m_maxSuspensionForce = mass * 9.81f * 100;
      v.vehicle->setSteeringValue(w.steerAngle * Mathf::Deg2Rad, i);
      // Bullet wants a force at the tyre, so torque is divided by radius: 350 N·m at 0.35 m is
      // 1000 N.
      v.vehicle->applyEngineForce(w.motorTorque / radius, i);
      // The brake value is an impulse per step, hence the factor dt: 1500 N·m at 0.35 m over 0.02
      // s gives about 86 N·s.
      v.vehicle->setBrake(std::max(0.0f, w.brakeTorque) / radius * dt, i);
    }
    // Casts the rays and applies suspension and tyre forces, so the results below can only be read
    // afterwards.
    v.vehicle->updateVehicle(dt);
    for (int i = 0; i < static_cast<int>(v.wheels.size()); ++i) {
      WheelCollider& w = *v.wheels[static_cast<size_t>(i)];
      const btWheelInfo& info = v.vehicle->getWheelInfo(i);
      w.grounded_ = info.m_raycastInfo.m_isInContact;
      // Converts the radians turned in this step to rpm: 0.2 rad in 0.02 s is 10 rad/s, or about
      // 95.5 rpm.
      w.rpm_ = static_cast<float>(info.m_deltaRotation) / dt * 60.0f / (2 * Mathf::PI);
      w.hit_ = {FromBt(info.m_raycastInfo.m_contactPointWS), FromBt(info.m_raycastInfo.m_contactNormalWS)};
      // Passing false uses the body's current transform instead of the one interpolated for
      // display.
      v.vehicle->updateWheelTransform(i, false);
      const btTransform& pose = v.vehicle->getWheelTransformWS(i);
      w.posePosition_ = FromBt(pose.getOrigin());
      w.poseRotation_ = FromBt(pose.getRotation());
      w.hasPose_ = true;
    }
  }

  PhysicsWorld& physics;
  btDiscreteDynamicsWorld& world;
  // Not owned: a wheel has to be removed before it is destroyed, which WheelCollider does in
  // OnDisable.
  std::vector<WheelCollider*> wheels;
  std::vector<Vehicle> vehicles;
};

// Binds to the physics world of whichever runtime is current during construction.
WheelVehicles::WheelVehicles()
    : impl_(std::make_unique<Impl>(Runtime::Current().Service<PhysicsWorld>())) {}
WheelVehicles::~WheelVehicles() = default;

void WheelVehicles::Add(WheelCollider& wheel) {
  // A wheel listed twice would join its group twice and push the car with doubled forces.
  if (std::find(impl_->wheels.begin(), impl_->wheels.end(), &wheel) == impl_->wheels.end())
    impl_->wheels.push_back(&wheel);
}

void WheelVehicles::Remove(WheelCollider& wheel) {
  std::erase(impl_->wheels, &wheel);
  for (auto& v : impl_->vehicles) std::erase(v.wheels, &wheel);
}

}  // namespace engine
