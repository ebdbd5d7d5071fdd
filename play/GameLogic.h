#pragma once
// The level scene's shared services: physics layers and masks, recycle roots for broken pieces,
// the broken-block and weak-point materials, and the registered service components.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ResourceRef.h"
#include "engine/render/Material.h"

namespace engine {
class Camera;
class GameObject;
struct PhysicMaterial;
}  // namespace engine

class ItemAudioManager;
namespace Korvane {
class LevelMgr;
}
class TaskManager;

class GameLogic : public engine::Component {
 public:
  static inline const std::string giantLayerName = "Giant";
  static inline const std::string receiveEnemyAttackLayerName = "ReceiveEnemyAttack";
  static inline const std::string vehicleBodyDiedLayerName = "VehicleBodyDied";
  static inline const std::string roadLayerName = "Road";
  static inline const std::string giantBreakLayerName = "GiantBreak";
  static inline const std::string itemInteractiveLayerName = "ItemInteractive";
  static inline const std::string obstacleBrickLayerName = "ObstacleBrick";

  static inline const std::string PROP_ZWRITE = "_ZWrite";
  static inline const std::string PROP_BLEND_SRC = "_SrcBlend";
  static inline const std::string PROP_BLEND_DST = "_DstBlend";

  // The live instance, or null outside a level scene.
  static GameLogic* Instance() { return instance_; }

  // Scene values.
  engine::MaterialPtr BlockDeactiveMaterialTemplate;  // a block broken by damage, with SwitchBlockMaterial
  bool SwitchBlockMaterial = false;
  std::string BreathShader = "BreathShader";  // the weak-point blocks' shader
  std::vector<engine::MaterialPtr> RoadMaterialTemplates;  // one per art style
  std::vector<engine::ResourceRef> vehicleExhaustTemplates;  // one per art style
  engine::ResourceRef MainCameraTemplate;  // made when no main camera exists yet
  std::string RoadPhysicMaterial;  // the road meshes' physics material, by name

  // Set at creation.
  engine::Ref<engine::Camera> Main;
  engine::Ref<engine::GameObject> VehicleSpeedLine;
  int GiantLayerMask = 0;
  int ReceiveEnemyAttackLayer = -1;
  int ReceiveEnemyAttackLayerMask = 0;
  int VehicleBodyDiedLayer = -1;
  int VehicleBodyDiedLayerMask = 0;
  int RoadLayer = -1;
  int RoadLayerMask = 0;
  int GiantBreakLayer = -1;
  int GiantBreakLayerMask = 0;
  int ItemInteractiveLayer = -1;
  int ItemInteractiveLayerMask = 0;
  int ObstacleBrickLayer = -1;
  int ObstacleBrickLayerMask = 0;
  int ToonyShaderID_BaseColor = 0;

  // Recycle roots under "RecycleRoot".
  engine::Ref<engine::Transform> LimbBreakawayRootParent;  // broken-away body parts
  engine::Ref<engine::Transform> LimbBreakawayRootBlock;   // broken blocks
  engine::Ref<engine::Transform> MiscRoot;                 // shells, bombs, missiles, bullets

  // Registration slots, filled by the registering components at their creation.
  engine::Ref<ItemAudioManager> ItemAudioMgr;
  engine::Ref<Korvane::LevelMgr> levelMgr;
  engine::Ref<TaskManager> taskMgr;

  // The road material of the art style under test, or none (the road keeps its own).
  engine::MaterialPtr GetRoadMaterial() const;
  // The exhaust of the configured art style (the first when there is no second).
  engine::ResourceRef GetVehicleExhaustTemplate() const;
  void EnableSpeedLine(bool enable);

  // Opaque: the shader's own queue, depth writes, no blending; transparent: premultiplied
  // alpha without depth writes.
  static void SwitchMaterialRenderingMode(engine::Material& mat, bool opaque);

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline GameLogic* instance_ = nullptr;
};
