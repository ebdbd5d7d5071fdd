/*
 * Forwards the static physics and layer calls to the PhysicsWorld service of the current runtime.
 * Nothing is stored here: settings, the layer matrix and layer names live in that world, so each
 * runtime has its own. Only RaycastAll and GetMask add work, the first by supplying a result
 * buffer and the second by joining layer numbers into bits.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
// Looked up on every call instead of kept, so the calls follow whichever runtime is current.
PhysicsWorld& World() { return Runtime::Current().Service<PhysicsWorld>(); }
}  // namespace

Vector3 Physics::gravity() { return World().gravity(); }
void Physics::set_gravity(Vector3 g) { World().set_gravity(g); }
bool Physics::autoSimulation() { return World().autoSimulation; }
void Physics::set_autoSimulation(bool on) { World().autoSimulation = on; }
// Steps the world whether or not autoSimulation is on; a step that is not above zero only logs a
// warning.
void Physics::Simulate(float step) { World().Simulate(step); }
bool Physics::queriesHitTriggers() { return World().queriesHitTriggers; }
void Physics::set_queriesHitTriggers(bool on) { World().queriesHitTriggers = on; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  World().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  return World().GetIgnoreLayerCollision(layer1, layer2);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  // The null pointer tells the world that the caller wants no hit details, only the answer.
  return World().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  return World().Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

int Physics::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                             float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  return World().RaycastNonAlloc(origin, direction, results, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
  // The buffer is also the limit: at most 256 colliders are reported, one hit each, nearest first.
  std::vector<RaycastHit> hits(256);
  int n = World().RaycastNonAlloc(origin, direction, hits, maxDistance, layerMask, triggers);
  // Drops the unfilled entries, so the vector's size is the number of hits.
  hits.resize(static_cast<size_t>(n));
  return hits;
}

int Physics::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents,
                                std::span<Ref<Collider>> results, Quaternion orientation,
                                int layerMask, QueryTriggerInteraction triggers) {
  return World().OverlapBoxNonAlloc(center, halfExtents, results, orientation, layerMask, triggers);
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius,
                                   std::span<Ref<Collider>> results, int layerMask,
                                   QueryTriggerInteraction triggers) {
  return World().OverlapSphereNonAlloc(position, radius, results, layerMask, triggers);
}

int LayerMask::NameToLayer(const std::string& name) { return World().NameToLayer(name); }
std::string LayerMask::LayerToName(int layer) { return World().LayerToName(layer); }
void LayerMask::SetLayerName(int layer, std::string name) {
  World().SetLayerName(layer, std::move(name));
}

// Sets one bit per known name. With the world's initial names, "Default" (layer 0) and "Water"
// (layer 4) give 1 | 16 = 17. An empty list gives 0, which selects no layer.
int LayerMask::GetMask(std::initializer_list<std::string> names) {
  int mask = 0;
  for (const std::string& n : names) {
    int layer = World().NameToLayer(n);
    // An unknown or empty name comes back as -1 and is skipped, since shifting by it would be
    // undefined.
    if (layer >= 0) mask |= 1 << layer;
  }
  return mask;
}

}  // namespace engine
