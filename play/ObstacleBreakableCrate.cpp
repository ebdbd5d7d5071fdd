/*
 * Cuts the crate into frozen pieces up front and lets them fly when a suitable car hits it. Awake
 * slices the mesh and gives the pieces a collider and a kinematic body; OnHit checks the car, and
 * Break releases the pieces and pushes them by the car's speed. The root collider's enabled flag
 * doubles as the record of being broken.
 */
#include "play/ObstacleBreakableCrate.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/slicing/MeshSlicer.h"
#include "play/GameLogic.h"
#include "play/PlayerLogic.h"
#include "play/ProjectLayers.h"

ENGINE_COMPONENT(ObstacleBreakableCrate);

void ObstacleBreakableCrate::Serialize(engine::Fields& f) {
  ObstacleBase::Serialize(f);
  engine::Resources::Field(f, "crossSectionMaterial", crossSectionMaterial);
}

void ObstacleBreakableCrate::Awake() {
  rootBoxCollider = GetComponent<engine::BoxCollider>();
  rootRigidBody = GetComponent<engine::Rigidbody>();
  engine::MeshSlicer* slicer = GetComponent<engine::MeshSlicer>();
  if (!slicer) slicer = gameObject().AddComponent<engine::MeshSlicer>();
  meshSlicer = slicer;

  const GameLogic* logic = GameLogic::Instance();
  // A missing GameLogic or a negative layer falls back to the project constant.
  const int layer = logic && logic->ObstacleBrickLayer >= 0 ? logic->ObstacleBrickLayer : ProjectLayers::ObstacleBrick;
  rbFragments.clear();
  for (engine::GameObject* fragment : slicer->Slice(kFragments, crossSectionMaterial)) {
    fragment->set_layer(layer);
    auto* box = fragment->AddComponent<engine::BoxCollider>();
    if (const auto* filter = fragment->GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh) {
      const engine::Bounds& bounds = filter->sharedMesh->bounds();
      box->set_center(bounds.center);
      // Extents are half sizes: (0.5, 1, 0.5) gives a box of (1, 2, 1).
      box->set_size(bounds.extents * 2);
    }
    auto* body = fragment->AddComponent<engine::Rigidbody>();
    body->set_isKinematic(true);
    rbFragments.emplace_back(body);
  }
}

void ObstacleBreakableCrate::OnHit(PlayerLogic* player) {
  // Without the kShovel2ID item the crate stays whole. Unlike the base version, this one deals no
  // damage to the car.
  if (!player || player->IsDamageProtectionCD() || !player->GetAssembleItem(kShovel2ID)) return;
  Break(player->GetSpeed(), player->transform().position());
}

void ObstacleBreakableCrate::Break(float speed, engine::Vector3 carPosition) {
  engine::BoxCollider* own = rootBoxCollider.get();
  // Broken already: its trigger is off, yet a contact of the same step may still arrive.
  if (own && !own->enabled()) return;
  PlayDestructPS();
  // A car at z = 20 puts the centre of the push at z = 19.
  const engine::Vector3 centre = carPosition - engine::Vector3{0, 0, 1};
  for (auto& fragment : rbFragments)
    if (engine::Rigidbody* body = fragment.get()) {
      // Must come before the push, as a kinematic body does not respond to forces.
      body->set_isKinematic(false);
      body->AddExplosionForce(speed, centre, 0, kUpwardsModifier, engine::ForceMode::VelocityChange);
    }
  // Marks the crate as broken for the check above; the object itself stays active, unlike the base
  // obstacle.
  if (own) own->set_enabled(false);
}
