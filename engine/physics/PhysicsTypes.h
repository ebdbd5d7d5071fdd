#pragma once
// Small value types shared by the physics API: force modes, trigger switch, surface material.

#include <string>

namespace engine {

class Fields;

// How AddForce and AddTorque read their vector.
enum class ForceMode {
  Force,           // mass-dependent, over the step (N)
  Acceleration,    // mass-independent, over the step (m/s²)
  Impulse,         // mass-dependent, at once (N·s)
  VelocityChange,  // mass-independent, at once (m/s)
};

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Surface properties of a collider; shared between colliders by pointer.
// Two touching surfaces use the average of their values.
struct PhysicMaterial {
  std::string name;
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;

  // Its fields in a resource file "PhysicMaterials/<name>.json" (see Resources).
  void Serialize(Fields& f);
};

}  // namespace engine
