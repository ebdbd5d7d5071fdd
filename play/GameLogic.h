#pragma once
// The level scene's shared services: physics layers and masks, recycle roots for broken pieces,
// the broken-block and weak-point materials, and the registered service components.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

class ItemAudioManager;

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

  // Set at creation.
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

  // Opaque: the shader's own queue, depth writes, no blending; transparent: premultiplied
  // alpha without depth writes.
  static void SwitchMaterialRenderingMode(engine::Material& mat, bool opaque);

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline GameLogic* instance_ = nullptr;
};
