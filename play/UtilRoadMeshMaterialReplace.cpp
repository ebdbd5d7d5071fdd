/*
 * Dresses a road mesh once at Start with the materials the level names, turns off its shadow
 * casting and probe lighting, and then destroys itself.
 */
#include "play/UtilRoadMeshMaterialReplace.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Renderer.h"
#include "play/GameLogic.h"

ENGINE_COMPONENT(UtilRoadMeshMaterialReplace);

void UtilRoadMeshMaterialReplace::Start() {
  GameLogic* logic = GameLogic::Instance();
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
    // Without a level object or a road material the mesh keeps its own material, but the three
    // switches below still apply.
    if (engine::MaterialPtr road = logic ? logic->GetRoadMaterial() : nullptr) renderer->set_sharedMaterial(road);
    renderer->shadowCastingMode = engine::ShadowCastingMode::Off;
    renderer->lightProbeUsage = engine::LightProbeUsage::Off;
    renderer->reflectionProbeUsage = engine::ReflectionProbeUsage::Off;
  }
  // An empty name, or one that loads nothing, leaves the collider's material as it was.
  if (auto* collider = GetComponent<engine::MeshCollider>(); collider && logic && !logic->RoadPhysicMaterial.empty())
    if (auto material = engine::Resources::Load<engine::PhysicMaterial>("PhysicMaterials/" + logic->RoadPhysicMaterial))
      collider->set_sharedMaterial(material);
  engine::Destroy(this);
}
