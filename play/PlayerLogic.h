#pragma once
// The player's car: parks and activates it, routes its track contacts, absorbs hits with its
// add-on items, dies and hands over, and switches its three virtual cameras.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ResourceRef.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace engine {
class CameraFollow;
class Collider;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class VirtualCamera;
}  // namespace engine

namespace Quillmoor::Global {
class DamageTrigger;
}

namespace Korvane {
class PlayerYRotate;
class SpineNodeManager;
class Tolvek_CarControllerV3;
}  // namespace Korvane

class AssembleItemBase;
class CustomLockCameraTransform;
class PlayerAssembleItemSystem;
class PlayerNox;
class PlayerZRotate;
class Tank;

class PlayerLogic : public engine::Component {
 public:
  static constexpr float timeThresholdBetweenReceiveDamage = 1.0f;  // s of real time
  static constexpr float VehicleInitSpeed = 30.0f;                  // km/h, handed to StartEngine
  // When any car last took a hit in item mode (real time); -1 until then and after Init.
  static inline float lastTimeReceiveDamage = -1.0f;

  // ---- template data ----
  engine::Ref<engine::VirtualCamera> NormalCamera;
  engine::Ref<engine::VirtualCamera> SkillCamera;
  engine::Ref<engine::VirtualCamera> AssembleCamera;
  engine::Ref<engine::GameObject> ExplosionEffect;
  engine::Ref<Korvane::Tolvek_CarControllerV3> carController;
  engine::Ref<engine::GameObject> StunParticle;
  engine::Ref<Quillmoor::Global::DamageTrigger> PlayerDamageTrigger;
  engine::ResourceRef WheelTrialTemplate;
  engine::Ref<engine::GameObject> WheelTrialRootLeft;
  engine::Ref<engine::GameObject> WheelTrialRootRight;
  std::vector<engine::Ref<engine::GameObject>> ExhaustRoots;
  engine::Ref<engine::ParticleSystem> installPss;
  engine::Ref<engine::GameObject> BodyRenderersRoot;
  engine::Ref<Korvane::SpineNodeManager> SpineNodeMgr;

  // ---- run time ----
  engine::Ref<engine::Rigidbody> rigid;
  bool died = false;
  bool launched = false;
  engine::Ref<Tank> tankController;
  engine::Ref<PlayerNox> playerNox;
  engine::Ref<Korvane::PlayerYRotate> playerYRoll;
  engine::Ref<PlayerZRotate> playerZRoll;
  engine::Ref<PlayerAssembleItemSystem> playerAssembleItemSystem;
  engine::RoutineHandle crActivatePlayer, crBrakeCarController, crNosAccelerate, crBoostLaunch;
  engine::Ref<engine::CameraFollow> normalCameraFollow, skillCameraFollow;
  engine::Ref<CustomLockCameraTransform> customLockCameraTransform;
  std::vector<engine::Ref<engine::GameObject>> SpineCars;
  float timeActivatePlayer = 65535.0f;  // real time the activation started
  bool isDamageProtectionCD = false;
  std::vector<engine::Ref<engine::MeshRenderer>> bodyRenderers;

  // ---- activation and parking ----
  void ActivePlayer();
  void DeActivePlayer();
  // True from activation until death (the activation handle stays set after it ran).
  bool IsActive() const { return activated_; }

  // ---- damage and death ----
  void PlayerDied(bool bomb);
  void DoReceiveDamage(bool bomb);
  bool IsDamageProtectionCD() const;

  // ---- forced inputs ----
  void DoNosAccelerate();
  void DoBoostLaunch();
  void DoBrakeCarController();
  void DoLaunch();

  // ---- cameras and effects ----
  void EnableNormalCamera();
  void EnableSkillCamera();
  void EnableAssembleCamera(bool enable);
  void DisableAllCamera();
  void EnableStun();
  void PlayInstallPss();
  void UpdateVisual(bool isDamageProtection, float transparency);

  // ---- add-on items ----
  void Init(bool initAssemble, const std::vector<int>& itemIDs);
  void AddAssembleItem(int itemID);
  AssembleItemBase* GetAssembleItem(int itemID) const;
  void InitAssembleItems(const std::vector<int>& itemIDs);
  void DisableAssembleItemsFunction();
  void GetAssembleItemInstallInfo(int itemPos, engine::Vector3& offset, bool& isScale) const;
  void DoPickupBullet(const engine::ResourceRef& bulletTemplate);

  // ---- read-outs ----
  float GetSpeed() const;  // m/s
  bool SpeedLineNeedShow() const;

  // ---- trailing cars ----
  void AddSplineCars(int count, const engine::ResourceRef& carTemplate);
  void UpdateSplineCars();

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Routine CRActivatePlayer();
  engine::Routine CRBrakeCarController();
  engine::Routine CRNosAccelerate();
  engine::Routine CRBoostLaunch();
  engine::Routine NnotifyPlayerDiedDelay();
  void StopCarRoutines();

  bool activated_ = false;
  engine::RoutineHandle notifyDied_;
};
