/*
 * Sets up what a level's other code shares: the main camera, layer indices and masks, parent
 * objects for broken-off pieces, and the callbacks through which the destruction code reads them.
 * Awake does nearly all of it, and Start only retries the camera. One instance is current at a
 * time, the newest, and the callbacks are tied to it. The remaining methods switch material modes,
 * choose road and exhaust looks and toggle the speed line.
 */
#include "play/GameLogic.h"

#include "core/flow/CameraManager.h"
#include "data/GameConfigManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "destruction/LevelServices.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "sdk/KorvaneSDKManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "play/ItemAudioManager.h"
#include "play/ProjectLayers.h"
#include "play/VehicleSpeedLine.h"

ENGINE_COMPONENT(GameLogic);

namespace {

// A name without a layer gives index -1 and mask 0 (and a log line), never a shifted -1.
void FillLayer(const std::string& name, int* index, int& mask) {
  // Layer 8, for example, gives index 8 and mask 256.
  const int layer = engine::LayerMask::NameToLayer(name);
  if (layer < 0) engine::Log::Error("GameLogic: no physics layer is named \"" + name + "\"");
  if (index) *index = layer;
  mask = layer < 0 ? 0 : static_cast<int>(1u << layer);
}

// Filled and emptied with instance_, so the slots never outlive the component.
void FillLevelServices(GameLogic& logic) {
  // The callbacks read the fields when they are called, not now, so filling them before Awake has
  // found the layers and made the roots is fine. They hold a reference to the component and must
  // be cleared when it goes.
  auto& scene = Quillmoor::Brakka::LevelServices::Current().scene;
  scene.partBreakawayRoot = [&logic] { return logic.LimbBreakawayRootParent.get(); };
  scene.blockBreakawayRoot = [&logic] { return logic.LimbBreakawayRootBlock.get(); };
  scene.breakLayer = [&logic] { return logic.GiantBreakLayer; };
  scene.giantLayerMask = [&logic] { return logic.GiantLayerMask; };
  scene.deactivatedMaterial = [&logic]() -> std::optional<engine::MaterialPtr> {
    // No value says that blocks keep their material. It differs from a value holding a null
    // material, which is what comes back when switching is on but no template is set.
    if (!logic.SwitchBlockMaterial) return std::nullopt;
    return logic.BlockDeactiveMaterialTemplate;
  };
  scene.weakPointShader = [&logic] { return logic.BreathShader; };
  scene.glassSound = [&logic](engine::Vector3 position, float seconds) {
    if (ItemAudioManager* audio = logic.ItemAudioMgr.get()) audio->PlayGlassAudiosSequence(position, seconds);
  };
}

engine::Transform* MakeRoot(const std::string& name, engine::Transform& parent) {
  engine::GameObject* o = engine::GameObject::Create(name);
  o->transform().SetParent(&parent, false);
  return &o->transform();
}

}  // namespace

void GameLogic::Serialize(engine::Fields& f) {
  f("SwitchBlockMaterial", SwitchBlockMaterial);
  f("BreathShader", BreathShader);
  f("vehicleExhaustTemplates", vehicleExhaustTemplates);
  f("MainCameraTemplate", MainCameraTemplate);
  f("RoadPhysicMaterial", RoadPhysicMaterial);
}

void GameLogic::Awake() {
  // The newcomer wins: an older instance is destroyed with its whole object, and instance_ moves
  // on to this one.
  if (instance_ && instance_ != this) engine::Destroy(&instance_->gameObject());
  instance_ = this;
  FillLevelServices(*this);

  // A camera manager that already exists is reused, so the template is created only when there is
  // none.
  if (!Korvane::CameraManager::instance() && MainCameraTemplate) {
    const engine::Template camera = engine::Resources::LoadTemplate(MainCameraTemplate);
    if (camera)
      engine::Instantiate(camera);
    else
      engine::Log::Error("GameLogic: no main camera template at \"" + MainCameraTemplate.path + "\"");
  }
  // Asked again because the template just created may have brought the manager with it.
  if (Korvane::CameraManager* cameras = Korvane::CameraManager::instance()) Main = cameras->Main;
  // May still find nothing; Start tries once more.
  if (!Main) Main = engine::Camera::main();
  if (engine::Camera* cam = Main.get())
    if (auto* line = cam->GetComponentInChildren<::VehicleSpeedLine>(true)) {
      VehicleSpeedLine = &line->gameObject();
      // Hidden until EnableSpeedLine(true).
      VehicleSpeedLine->SetActive(false);
    }

  ToonyShaderID_BaseColor = engine::ShaderPropertyToID("_BaseColor");

  ProjectLayers::Apply();
  // No index is wanted for this layer, only its mask.
  FillLayer(giantLayerName, nullptr, GiantLayerMask);
  FillLayer(receiveEnemyAttackLayerName, &ReceiveEnemyAttackLayer, ReceiveEnemyAttackLayerMask);
  FillLayer(vehicleBodyDiedLayerName, &VehicleBodyDiedLayer, VehicleBodyDiedLayerMask);
  FillLayer(roadLayerName, &RoadLayer, RoadLayerMask);
  FillLayer(giantBreakLayerName, &GiantBreakLayer, GiantBreakLayerMask);
  FillLayer(itemInteractiveLayerName, &ItemInteractiveLayer, ItemInteractiveLayerMask);
  FillLayer(obstacleBrickLayerName, &ObstacleBrickLayer, ObstacleBrickLayerMask);

  // The three parents below hang under this one object, itself a child of the component, so the
  // pieces collected there belong to the level's hierarchy.
  engine::Transform* recycle = MakeRoot("RecycleRoot", transform());
  LimbBreakawayRootParent = MakeRoot("LimbBreakawayRootParent", *recycle);
  LimbBreakawayRootBlock = MakeRoot("LimbBreakawayRootBlock", *recycle);
  MiscRoot = MakeRoot("MiscRoot", *recycle);
}

// A level's camera may wake after this object: take it once the whole scene is up.
void GameLogic::Start() {
  if (!Main) Main = engine::Camera::main();
}

void GameLogic::OnDestroy() {
  // A replaced instance can be destroyed after its successor has filled the callbacks; without
  // this check it would wipe the successor's.
  if (instance_ == this) {
    instance_ = nullptr;
    Quillmoor::Brakka::LevelServices::Current().scene = {};
  }
}

// Each setting is written for both values of opaque, so one material can be switched back and
// forth. Queue, depth writing, blending, keyword and tag have to change together, or the material
// ends up half in each mode.
void GameLogic::SwitchMaterialRenderingMode(engine::Material& mat, bool opaque) {
  mat.renderQueue = opaque ? -1 : 3000;
  mat.SetInt(PROP_ZWRITE, opaque ? 1 : 0);
  mat.SetInt(PROP_BLEND_SRC, 1);
  mat.SetInt(PROP_BLEND_DST, opaque ? 0 : 10);
  if (opaque)
    mat.DisableKeyword("_ALPHAPREMULTIPLY_ON");
  else
    mat.EnableKeyword("_ALPHAPREMULTIPLY_ON");
  mat.SetOverrideTag("RenderType", opaque ? "" : "Transparent");
}

engine::MaterialPtr GameLogic::GetRoadMaterial() const {
  if (RoadMaterialTemplates.empty()) return nullptr;
  // The test's string result is passed along with the parameter to get a style number.
  const std::int32_t style = Korvane::KorvaneSDKManager::GetABTestResult(
      Korvane::ABTest_DIV_Param::art_style,
      Korvane::KorvaneSDKManager::GetABTestResultStr(Korvane::ABTest_DIV::DIV_ART_STYLE, Korvane::ABTest_DIV_Param::art_style));
  // Styles 1 and 2 pick the entry of that number and others pick entry 0. The remainder keeps a
  // short list in range: style 2 takes entry 2 of three, but entry 0 of two.
  const std::size_t k = style == 2 ? 2 : style == 1 ? 1 : 0;
  return RoadMaterialTemplates[k % RoadMaterialTemplates.size()];
}

engine::ResourceRef GameLogic::GetVehicleExhaustTemplate() const {
  // An empty reference tells the caller there is no exhaust to load.
  if (vehicleExhaustTemplates.empty()) return {};
  Korvane::GameConfigManager* config = Korvane::KorvaneGameCommercializationManager::ConfigOrNull();
  // The second art style's exhaust only where the level has one.
  if (config && config->ArtStyle() == 2 && vehicleExhaustTemplates.size() > 1) return vehicleExhaustTemplates[1];
  // Also the answer without a configuration, or when style 2 is set but the level lists a single
  // exhaust.
  return vehicleExhaustTemplates[0];
}

void GameLogic::EnableSpeedLine(bool enable) {
  // Does nothing when Awake found no speed line under the camera.
  if (engine::GameObject* line = VehicleSpeedLine.get()) line->SetActive(enable);
}
