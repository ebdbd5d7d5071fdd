/*
 * Declares the static entry points through which game code sets up, steps and queries the current
 * runtime's physics world. Queries take a layer mask with one bit per layer, which LayerMask
 * builds from names, and a trigger choice that falls back to queriesHitTriggers by default. The
 * NonAlloc forms fill the caller's span and return how many entries they wrote.
 */
#pragma once
// Static physics API of the current runtime: settings, layer matrix, simulation and queries.

#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
 public:
  // A mask, not a layer number: bit 2 stands for layer 2, so the value is 4.
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  // Every bit except bit 2, so rays pass layer 2 unless the caller gives another mask.
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  // As an int, -1 has all 32 bits set.
  static constexpr int AllLayers = -1;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static Vector3 gravity();
  // Also wakes the non-kinematic bodies in the world that use gravity, so sleeping ones react to
  // the new value.
  static void set_gravity(Vector3 g);
  // When off, nothing moves until Simulate is called.
  static bool autoSimulation();
  static void set_autoSimulation(bool on);
  static void Simulate(float step);
  static bool queriesHitTriggers();
  static void set_queriesHitTriggers(bool on);

  // Works both ways, so the order of the layers does not matter; passing false lets them collide
  // again. A number outside 0 to 31 logs an error and changes nothing.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  // False for layer numbers outside 0 to 31.
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                             float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(
      Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
      int layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Unlike the ray queries, the overlap queries default to AllLayers and so include layer 2.
  static int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents,
                                std::span<Ref<Collider>> results,
                                Quaternion orientation = Quaternion::identity(),
                                int layerMask = AllLayers,
                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static int OverlapSphereNonAlloc(Vector3 position, float radius,
                                   std::span<Ref<Collider>> results, int layerMask = AllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

// Layer names and masks (32 layers; names are project settings of the runtime).
class LayerMask {
 public:
  // If several layers share a name, the lowest number is returned.
  static int NameToLayer(const std::string& name);  // -1 when no layer has that name
  static std::string LayerToName(int layer);        // "" for an unnamed or invalid layer
  static int GetMask(std::initializer_list<std::string> names);
  static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
