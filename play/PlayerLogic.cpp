/*
 * Drives the player's car from activation to removal. ActivePlayer starts a routine that waits a
 * second and then starts the engine; from then on trigger contacts decide what happens, from
 * camera switches and stunts to hits. A hit goes through DoReceiveDamage, which either spends a
 * fitted item or ends in PlayerDied, and that shuts the car down, reports the death and destroys
 * the object after a delay. Forced brake and boost inputs are timed routines, each with its own
 * handle so that it can be restarted. Update handles the wheel trails and the protection blink,
 * LateUpdate the trailing cars.
 */
#include "play/PlayerLogic.h"

#include <cmath>
#include <numbers>
#include <string>

#include "data/GameConfigManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "destruction/AreaTriggers.h"
#include "destruction/BlockDestructionChild.h"
#include "destruction/BlockDestructionTrigger.h"
#include "destruction/DamageTrigger.h"
#include "destruction/VoxelChunkDataMono.h"
#include "engine/camera/CameraFollow.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/vehicle/Tolvek.h"
#include "play/AssembleItemBase.h"
#include "play/AssembleItemGun.h"
#include "play/CarSettings.h"
#include "play/CollectableBase.h"
#include "play/CustomLockCameraTransform.h"
#include "play/GameLogic.h"
#include "play/GamePlayLogic.h"
#include "play/IngameManager.h"
#include "play/ItemAudioManager.h"
#include "play/Launcher.h"
#include "play/Missile.h"
#include "play/ObstacleBase.h"
#include "play/PlayerAssembleItemSystem.h"
#include "play/PlayerNox.h"
#include "play/PlayerYRotate.h"
#include "play/PlayerZRotate.h"
#include "play/SpineNodeManager.h"
#include "play/TNTTrigger.h"
#include "play/TNTTrigger2.h"
#include "play/Tank.h"
#include "play/Tolvek_CarControllerV3.h"
#include "play/Tolvek_Trailer.h"
#include "play/TouchInputManager.h"
#include "play/TrackMarkers.h"

ENGINE_COMPONENT(PlayerLogic);

using Korvane::GamePlayLogic;

namespace {

// Item ids that change the car's own behaviour: the first adds a boost launch on activation in
// item mode, the second receives picked-up bullets.
constexpr int kRocketID = 1;
constexpr int kGunID = 4;

void Show(engine::GameObject* object, bool on) {
  if (object) object->SetActive(on);
}

template <class T>
void ShowCamera(const engine::Ref<T>& camera, bool on) {
  if (T* c = camera.get()) c->gameObject().SetActive(on);
}

}  // namespace

void PlayerLogic::Serialize(engine::Fields& f) {
  f("NormalCamera", NormalCamera);
  f("SkillCamera", SkillCamera);
  f("AssembleCamera", AssembleCamera);
  f("ExplosionEffect", ExplosionEffect);
  f("carController", carController);
  f("StunParticle", StunParticle);
  f("PlayerDamageTrigger", PlayerDamageTrigger);
  f("WheelTrialTemplate", WheelTrialTemplate);
  f("WheelTrialRootLeft", WheelTrialRootLeft);
  f("WheelTrialRootRight", WheelTrialRootRight);
  f("ExhaustRoots", ExhaustRoots);
  f("installPss", installPss);
  f("BodyRenderersRoot", BodyRenderersRoot);
  f("SpineNodeMgr", SpineNodeMgr);
}

void PlayerLogic::Awake() {
  if (!carController) carController = GetComponent<Korvane::Tolvek_CarControllerV3>();
  rigid = GetComponent<engine::Rigidbody>();
  if (rigid) rigid->set_drag(0);
  SpineCars.clear();
  tankController = GetComponent<Tank>();

  playerNox = GetComponent<PlayerNox>();
  // The three stunt components are added when the template lacks them, and an added one stays
  // disabled until a trigger contact enables it.
  if (!playerNox) {
    playerNox = gameObject().AddComponent<PlayerNox>();
    playerNox->set_enabled(false);
  }
  playerYRoll = GetComponent<Korvane::PlayerYRotate>();
  if (!playerYRoll) {
    playerYRoll = gameObject().AddComponent<Korvane::PlayerYRotate>();
    playerYRoll->set_enabled(false);
  }
  playerZRoll = GetComponent<PlayerZRotate>();
  if (!playerZRoll) {
    playerZRoll = gameObject().AddComponent<PlayerZRotate>();
    playerZRoll->set_enabled(false);
  }
  playerAssembleItemSystem = GetComponent<PlayerAssembleItemSystem>();

  if (engine::VirtualCamera* normal = NormalCamera.get()) {
    normalCameraFollow = normal->GetComponent<engine::CameraFollow>();
    customLockCameraTransform = normal->GetComponent<CustomLockCameraTransform>();
    // Kept off until EnableSkillCamera picks the locked view instead of the skill camera.
    if (customLockCameraTransform) customLockCameraTransform->set_enabled(false);
  }
  if (engine::VirtualCamera* skill = SkillCamera.get()) skillCameraFollow = skill->GetComponent<engine::CameraFollow>();

  StopCarRoutines();

  // The left root decides for both sides: without it the right one gets no trail either, and
  // Update tests the left one alone before showing the pair.
  if (WheelTrialRootLeft) {
    engine::Template trail = engine::Resources::LoadTemplate(WheelTrialTemplate);
    if (trail) {
      engine::Instantiate(trail, &WheelTrialRootLeft->transform());
      if (WheelTrialRootRight) engine::Instantiate(trail, &WheelTrialRootRight->transform());
    }
    Show(WheelTrialRootLeft.get(), false);
    Show(WheelTrialRootRight.get(), false);
  }
  if (!ExhaustRoots.empty()) {
    GameLogic* logic = GameLogic::Instance();
    engine::Template exhaust;
    if (engine::ResourceRef path = logic ? logic->GetVehicleExhaustTemplate() : engine::ResourceRef{}; path)
      exhaust = engine::Resources::LoadTemplate(path);
    for (auto& root : ExhaustRoots) {
      if (!root) continue;
      if (exhaust) engine::Instantiate(exhaust, &root->transform());
      // Hidden whether or not an exhaust was found; CRActivatePlayer shows the roots once the
      // engine has been started.
      root->SetActive(false);
    }
  }
  bodyRenderers.clear();
  // Collected once here, so a renderer added to the body later takes no part in the protection
  // blink.
  if (BodyRenderersRoot) bodyRenderers = ActiveRenderersUnder(*BodyRenderersRoot);
  isDamageProtectionCD = false;
  // A start time far in the future keeps the three-second test in Update false until the car is
  // activated.
  timeActivatePlayer = 65535.0f;
}

void PlayerLogic::OnDestroy() { StopCarRoutines(); }

// Leaves notifyDied_ out, because a death has to be reported even though the car's other routines
// end. Clearing activated_ also makes Update stop switching the wheel trails.
void PlayerLogic::StopCarRoutines() {
  StopRoutine(crActivatePlayer);
  StopRoutine(crBrakeCarController);
  StopRoutine(crNosAccelerate);
  StopRoutine(crBoostLaunch);
  activated_ = false;
}

// ---- activation and parking ----

void PlayerLogic::ActivePlayer() {
  // Set before the routine runs, so contacts already count during its one-second wait.
  activated_ = true;
  crActivatePlayer = StartRoutine(CRActivatePlayer());
}

engine::Routine PlayerLogic::CRActivatePlayer() {
  // Update counts three seconds from this stamp before it reports ground contact to the items,
  // which is about two seconds after the engine starts.
  timeActivatePlayer = CarSettings::Now();
  EnableNormalCamera();
  // Real time, so a changed time scale does not stretch or shorten the wait.
  co_await engine::WaitForSecondsRealtime{1};
  Korvane::Tolvek_CarControllerV3* car = carController.get();
  if (car) {
    car->EnableCarController(true);
    if (Korvane::KorvaneGameCommercializationManager::Instance()) {
      // Needs the commercialization manager as well as item mode; without the manager the engine
      // starts with its default arguments and there is no boost launch.
      if (CarSettings::ItemMode()) {
        car->StartEngine(VehicleInitSpeed, false);
        if (GetAssembleItem(kRocketID)) DoBoostLaunch();
      } else {
        car->StartEngine(VehicleInitSpeed, true);
      }
    } else {
      car->StartEngine();
    }
    engine::Tolvek::SetControl(car, true);
  }
  if (Tank* tank = tankController.get()) tank->StartShot();
  for (auto& root : ExhaustRoots) Show(root.get(), true);
  if (playerAssembleItemSystem) playerAssembleItemSystem->DoActivatePlayer();
}

void PlayerLogic::DeActivePlayer() {
  if (Korvane::Tolvek_CarControllerV3* car = carController.get()) {
    car->KillEngine();
    car->canControl = false;
    engine::Tolvek::SetControl(car, false);
    car->EnableCarController(false);
  }
  DisableAllCamera();
}

// ---- per frame ----

void PlayerLogic::Update() {
  // May be null, in which case the trails are left alone and the items are told the car is not
  // grounded.
  Korvane::Tolvek_CarControllerV3* car = carController.get();
  if (activated_ && WheelTrialRootLeft && car) {
    const bool onGround = car->isAtLeastOneWheelGrounded;
    Show(WheelTrialRootLeft.get(), onGround);
    Show(WheelTrialRootRight.get(), onGround);
  }
  // Ground reports and the protection blink belong to item mode only.
  if (!CarSettings::ItemMode()) return;
  const float t = CarSettings::Now();
  if (playerAssembleItemSystem && t - timeActivatePlayer > 3)
    playerAssembleItemSystem->EnablePlayerOnGround(car && car->isGrounded);
  if (isDamageProtectionCD) {
    // The hit time is static and shared by all cars, while the protection flag belongs to this
    // one.
    const float d = t - lastTimeReceiveDamage;
    if (d >= timeThresholdBetweenReceiveDamage) {
      isDamageProtectionCD = false;
      // Runs once as the protection ends and puts the normal look back at full value.
      UpdateVisual(false, 1);
    } else {
      const float k = std::clamp(d, 0.0f, 1.0f);
      // Two full blinks in the protected second: the value is 1 at 0 s, 0 at 0.25 s, 1 at 0.5 s, 0
      // at 0.75 s and 1 again at 1 s.
      UpdateVisual(true, (std::cos(4 * std::numbers::pi_v<float> * k) + 1) / 2);
    }
  }
}

void PlayerLogic::UpdateVisual(bool isDamageProtection, float transparency) {
  PaintProtectionBlink(bodyRenderers, isDamageProtection, transparency);
  if (playerAssembleItemSystem)
    playerAssembleItemSystem->UpdateCurrentAssembleItemsVisual(isDamageProtection, transparency);
}

void PlayerLogic::LateUpdate() { UpdateSplineCars(); }

// ---- contacts ----

void PlayerLogic::OnTriggerEnter(engine::Collider& other) {
  // A parked car's contacts would feed the hand-over of the car being driven.
  if (!activated_ && !died) return;
  // A wreck still gets this far, since death clears activated_ but sets died. It can go on setting
  // off launchers, blocks, pickups and obstacles, while the branches that test died are closed to
  // it.
  engine::GameObject& o = other.gameObject();
  // Nothing here clears launched again, so only the first launcher a car touches has this effect.
  if (o.GetComponent<Launcher>() && !launched) {
    launched = true;
    EnableSkillCamera();
    if (playerAssembleItemSystem) playerAssembleItemSystem->DoLaunch();
  }
  if (auto* trigger = o.GetComponent<BlockDestructionTrigger>()) trigger->Break();
  // One contact takes at most one of these branches, even if the object carries several of the
  // components.
  if (!died) {
    if (o.GetComponent<Quillmoor::Brakka::BlockDestructionChild>()) {
      if (GameLogic* logic = GameLogic::Instance(); logic && logic->ItemAudioMgr)
        logic->ItemAudioMgr->PlayGlassAudiosSequence(transform().position(), 5);
      PlayerDied(false);
      if (GamePlayLogic* play = GamePlayLogic::Instance()) play->PlayerHitBlockChild(this);
    } else if (o.GetComponent<DamageAreaTrigger>()) {
      PlayerDied(false);
      if (GamePlayLogic* play = GamePlayLogic::Instance()) play->PlayerDroped();
    } else if (o.GetComponent<Missile>()) {
      // Under protection the missile is ignored and stays active; otherwise it is used up by the
      // hit.
      if (!(CarSettings::ItemMode() && isDamageProtectionCD)) {
        DoReceiveDamage(true);
        o.SetActive(false);
      }
    } else if (o.GetComponent<VoxelChunkDataMono>()) {
      PlayerDied(false);
    }
  }
  Korvane::Tolvek_CarControllerV3* car = carController.get();
  // died is tested again because the branches above may just have killed the car.
  if (!died && o.GetComponent<NoxTrigger>() && car && playerNox) {
    playerNox->set_enabled(true);
    // enterTrigger stays set until OnTriggerExit clears it, so several car colliders entering the
    // same zone start the effect once.
    if (!playerNox->enterTrigger) {
      playerNox->enterTrigger = true;
      playerNox->EnableNox(*car);
    }
  }
  if (o.GetComponent<YRotateTrigger>()) EnableSkillCamera();
  if (o.GetComponent<ZRotateTrigger>()) EnableSkillCamera();
  // Raises the camera to the height of its own distance: an offset z of -8 gives y 8, a view from
  // 45 degrees above.
  if (o.GetComponent<StuntCameraTrigger>() && normalCameraFollow)
    normalCameraFollow->followOffset.y = std::abs(normalCameraFollow->followOffset.z);
  if (auto* pickup = o.GetComponent<Korvane::CollectableBase>()) pickup->OnCollect(*this);
  // The explosion is cast even for a wreck, but PlayerDied returns at once on a second call, so
  // the car dies only once.
  if (auto* tnt = o.GetComponent<TNTTrigger>()) {
    tnt->DoCastExplosion();
    PlayerDied(true);
  }
  if (auto* tnt2 = o.GetComponent<TNTTrigger2>()) {
    tnt2->DoCastExplosion();
    PlayerDied(true);
  }
  if (auto* obstacle = o.GetComponent<ObstacleBase>()) obstacle->OnHit(this);
}

void PlayerLogic::OnTriggerExit(engine::Collider& other) {
  // Leaving a zone means nothing to a wreck or a parked car, so no stunt starts for them.
  if (died || !activated_) return;
  Korvane::Tolvek_CarControllerV3* car = carController.get();
  if (!car) return;
  engine::GameObject& o = other.gameObject();
  if (o.GetComponent<NoxTrigger>() && playerNox) playerNox->enterTrigger = false;
  // Both rotation stunts begin when the car leaves the trigger; entering it only switches the
  // camera.
  if (auto* y = o.GetComponent<YRotateTrigger>(); y && playerYRoll) {
    playerYRoll->set_enabled(true);
    playerYRoll->ExitTrigger(*car, PlayerDamageTrigger.get(), nullptr, *y);
    EnableSkillCamera();
  }
  if (auto* z = o.GetComponent<ZRotateTrigger>(); z && playerZRoll) {
    playerZRoll->set_enabled(true);
    // Allows a single start per latch; nothing in this class clears exitTriggered.
    if (!playerZRoll->exitTriggered) {
      playerZRoll->exitTriggered = true;
      playerZRoll->EnableZRoll(*car, PlayerDamageTrigger.get(), nullptr, *z);
    }
    EnableSkillCamera();
  }
}

// ---- damage and death ----

bool PlayerLogic::IsDamageProtectionCD() const { return CarSettings::ItemMode() && isDamageProtectionCD; }

// Does not test the protection itself: a caller that should respect it asks first, as the missile
// contact and the brick wall do. In item mode a car with two items survives two hits and dies on
// the third; outside item mode the first hit kills.
void PlayerLogic::DoReceiveDamage(bool bomb) {
  if (CarSettings::ItemMode()) {
    // Stamped before the outcome is known, so a fatal hit moves the shared time too.
    lastTimeReceiveDamage = CarSettings::Now();
    if (playerAssembleItemSystem && playerAssembleItemSystem->GetCurrentAssembleCount() > 0) {
      isDamageProtectionCD = true;
      CarSettings::Haptic();
      DoBrakeCarController();
      // The item is already disabled and out of its slot here, so GetAssembleItem no longer finds
      // it while it uninstalls.
      if (AssembleItemBase* item = playerAssembleItemSystem->RemoveItem()) item->DoUninstall();
      return;
    }
    isDamageProtectionCD = false;
  }
  PlayerDied(bomb);
}

void PlayerLogic::PlayerDied(bool bomb) {
  // Several contacts can kill the car in the same moment; all but the first end here, which keeps
  // the blast and the delayed notice single.
  if (died) return;
  // Comes before the notice is started below and ends any activation still waiting, so the engine
  // cannot be started on a wreck.
  StopCarRoutines();
  Korvane::Tolvek_CarControllerV3* car = carController.get();
  // A negative layer means none is set, and the car then keeps its own. An attached trailer moves
  // to the same layer as the car.
  if (GameLogic* logic = GameLogic::Instance(); logic && logic->VehicleBodyDiedLayer >= 0) {
    gameObject().set_layer(logic->VehicleBodyDiedLayer);
    if (car && car->attachedTrailer) car->attachedTrailer->gameObject().set_layer(logic->VehicleBodyDiedLayer);
  }
  CarSettings::Haptic();
  died = true;
  if (bomb) {
    if (ExplosionEffect) ExplosionEffect->SetActive(true);
    else engine::Log::Warning("PlayerLogic on '" + gameObject().name() + "' has no ExplosionEffect");
    // The blast centre lies 3 below the car, so the push throws it upward.
    if (rigid)
      rigid->AddExplosionForce(10, transform().position() - engine::Vector3::up() * 3, 0, 3,
                               engine::ForceMode::VelocityChange);
  }
  if (GameLogic* logic = GameLogic::Instance()) logic->EnableSpeedLine(false);
  Show(WheelTrialRootLeft.get(), false);
  Show(WheelTrialRootRight.get(), false);
  for (auto& root : ExhaustRoots) Show(root.get(), false);
  if (car) {
    // The controller object stays alive until the car is destroyed, so steering, engine and
    // control are each shut off explicitly.
    car->forceDisableSteerInput = true;
    car->KillEngine();
    car->canControl = false;
    engine::Tolvek::SetControl(car, false);
  }
  if (Tank* tank = tankController.get()) tank->EndShot();
  if (playerAssembleItemSystem) playerAssembleItemSystem->DisableItemsFunction();
  // A car lost inside a slow-motion zone never leaves it.
  engine::Time::set_timeScale(1);
  notifyDied_ = StartRoutine(NnotifyPlayerDiedDelay());
}

// Reports the death after 2 s and destroys the car after 4 s, both in real time. Whoever receives
// the pointer in OnPlayerDied has about two seconds before the object goes away.
engine::Routine PlayerLogic::NnotifyPlayerDiedDelay() {
  co_await engine::WaitForSecondsRealtime{2};
  if (GamePlayLogic* play = GamePlayLogic::Instance()) play->OnPlayerDied(this);
  co_await engine::WaitForSecondsRealtime{2};
  engine::Destroy(&gameObject());
}

// ---- forced inputs ----

void PlayerLogic::DoNosAccelerate() {
  // Stopping the earlier run keeps its switch-off from cutting the new one short: a second call
  // 0.3 s after the first ends the boost at 0.8 s, not at 0.5 s. The other two forced inputs
  // restart the same way.
  StopRoutine(crNosAccelerate);
  crNosAccelerate = StartRoutine(CRNosAccelerate());
}

void PlayerLogic::DoBoostLaunch() {
  StopRoutine(crBoostLaunch);
  crBoostLaunch = StartRoutine(CRBoostLaunch());
}

void PlayerLogic::DoBrakeCarController() {
  StopRoutine(crBrakeCarController);
  crBrakeCarController = StartRoutine(CRBrakeCarController());
}

void PlayerLogic::DoLaunch() {
  if (playerAssembleItemSystem) playerAssembleItemSystem->DoLaunch();
}

engine::Routine PlayerLogic::CRBrakeCarController() {
  if (carController) carController->forceBrakeInput = true;
  co_await engine::WaitForSecondsRealtime{0.5f};
  // The reference is tested again after the wait, because the controller may be gone by then.
  if (carController) carController->forceBrakeInput = false;
}

engine::Routine PlayerLogic::CRNosAccelerate() {
  if (carController) {
    carController->forceBoostInput = true;
    carController->NosAccelerateCustom(true);
  }
  // The items follow the boost through the same pair of calls, on here and off after the wait.
  if (playerAssembleItemSystem) playerAssembleItemSystem->EnableNosAccelerate(true);
  co_await engine::WaitForSecondsRealtime{0.5f};
  if (carController) {
    carController->forceBoostInput = false;
    carController->NosAccelerateCustom(false);
  }
  if (playerAssembleItemSystem) playerAssembleItemSystem->EnableNosAccelerate(false);
}

engine::Routine PlayerLogic::CRBoostLaunch() {
  if (carController) {
    carController->forceBoostInput = true;
    carController->BoostLaunchCustom(true);
  }
  if (playerAssembleItemSystem) playerAssembleItemSystem->EnableNosAccelerate(true);
  // Twice as long as the nitro boost; the items get the same signal for both.
  co_await engine::WaitForSecondsRealtime{1};
  if (carController) {
    carController->forceBoostInput = false;
    carController->BoostLaunchCustom(false);
  }
  if (playerAssembleItemSystem) playerAssembleItemSystem->EnableNosAccelerate(false);
}

// ---- cameras and effects ----

void PlayerLogic::EnableSkillCamera() {
  // Without a config the follow camera counts as enabled, and without an IngameManager the level
  // counts as 0, so the skill camera is the default.
  const Korvane::GameConfigManager* config = CarSettings::Config();
  const bool follow = config ? config->EnableFollowCamera() : true;
  const Korvane::IngameManager* ingame = Korvane::IngameManager::Instance();
  const int level = ingame ? ingame->CurrentVirtualLevel() : 0;
  // Levels with remainder 27, such as 27, 62 and 97, keep the normal camera and turn on its lock
  // component instead.
  if (level % 35 != 27 && follow) {
    if (SkillCamera) {
      if (skillCameraFollow) skillCameraFollow->bindingMode = engine::FollowBinding::WorldSpace;
      // The new camera goes on before the old one goes off, so one of them is active throughout.
      ShowCamera(SkillCamera, true);
      ShowCamera(NormalCamera, false);
    }
  } else if (customLockCameraTransform) {
    customLockCameraTransform->set_enabled(true);
  }
}

void PlayerLogic::EnableNormalCamera() {
  // Without a normal camera the skill camera is left running, as there would be nothing to replace
  // it.
  if (!NormalCamera) return;
  ShowCamera(NormalCamera, true);
  ShowCamera(SkillCamera, false);
}

void PlayerLogic::EnableAssembleCamera(bool enable) { ShowCamera(AssembleCamera, enable); }

// The assembly camera is not touched; it has its own switch in EnableAssembleCamera.
void PlayerLogic::DisableAllCamera() {
  ShowCamera(NormalCamera, false);
  ShowCamera(SkillCamera, false);
}

void PlayerLogic::EnableStun() { Show(StunParticle.get(), true); }

void PlayerLogic::PlayInstallPss() {
  if (engine::ParticleSystem* ps = installPss.get()) ps->Play(true);
}

// ---- add-on items ----

void PlayerLogic::Init(bool initAssemble, const std::vector<int>& itemIDs) {
  if (initAssemble && playerAssembleItemSystem) playerAssembleItemSystem->Init(itemIDs);
  // The value is static, so this resets the hit time for every car, and it does so even when no
  // items are fitted.
  lastTimeReceiveDamage = -1;
}

void PlayerLogic::AddAssembleItem(int itemID) {
  if (playerAssembleItemSystem) playerAssembleItemSystem->AddItem(itemID);
}

AssembleItemBase* PlayerLogic::GetAssembleItem(int itemID) const {
  // A car without the item system answers null, which callers read as the item not being fitted.
  return playerAssembleItemSystem ? playerAssembleItemSystem->GetCurrentAssembleItem(itemID) : nullptr;
}

void PlayerLogic::InitAssembleItems(const std::vector<int>& itemIDs) {
  if (playerAssembleItemSystem) playerAssembleItemSystem->Init(itemIDs);
}

void PlayerLogic::DisableAssembleItemsFunction() {
  if (playerAssembleItemSystem) playerAssembleItemSystem->DisableItemsFunction();
}

void PlayerLogic::GetAssembleItemInstallInfo(int itemPos, engine::Vector3& offset, bool& isScale) const {
  if (playerAssembleItemSystem) {
    playerAssembleItemSystem->GetItemInstallInfo(itemPos, offset, isScale);
    return;
  }
  offset = {};
  isScale = false;
}

void PlayerLogic::DoPickupBullet(const engine::ResourceRef& bulletTemplate) {
  // The cast gives null both for an empty slot and for an item of another type, and the bullet is
  // then ignored.
  if (auto* gun = dynamic_cast<AssembleItemGun*>(GetAssembleItem(kGunID))) gun->DoLoadBullet(bulletTemplate);
}

// ---- read-outs ----

float PlayerLogic::GetSpeed() const { return carController ? carController->speed / 3.6f : 0.0f; }

bool PlayerLogic::SpeedLineNeedShow() const {
  // Both values come from the controller in the same unit, so no conversion is needed: with a
  // maximum of 200 the lines show from 40.
  return carController && carController->speed >= 0.2f * carController->maxspeed;
}

// ---- trailing cars ----

void PlayerLogic::AddSplineCars(int count, const engine::ResourceRef& carTemplate) {
  // Keeps the rule that SpineCars[i] sits on node i + 1, which UpdateSplineCars relies on; node 0
  // gets no trailing car. With two cars present, a count of 3 uses nodes 3, 4 and 5.
  Korvane::SpineNodeManager* nodes = SpineNodeMgr.get();
  if (!nodes || count <= 0) return;
  engine::Template t = engine::Resources::LoadTemplate(carTemplate);
  if (!t) return;
  const int n = static_cast<int>(SpineCars.size());
  for (int j = 1; j <= count; ++j) {
    const int index = n + j;
    // The first missing node ends the whole call, since skipping it would break the match between
    // car and node indices. Cars added before it stay.
    if (index >= static_cast<int>(nodes->SplineNodes.size()) || !nodes->SplineNodes[static_cast<size_t>(index)]) {
      engine::Log::Warning("PlayerLogic: no spline node " + std::to_string(index) + " for a trailing car");
      return;
    }
    engine::Transform& node = nodes->SplineNodes[static_cast<size_t>(index)]->transform();
    // Made a sibling of the player's car, not a child, so it takes its pose from its node alone.
    engine::GameObject* car = engine::Instantiate(t, transform().parent());
    if (!car) return;
    car->transform().SetPositionAndRotation(node.position(), engine::Quaternion::LookRotation(node.forward(), node.up()));
    SpineCars.emplace_back(car);
  }
}

void PlayerLogic::UpdateSplineCars() {
  Korvane::SpineNodeManager* nodes = SpineNodeMgr.get();
  if (!nodes) return;
  for (size_t i = 0; i < SpineCars.size(); ++i) {
    engine::GameObject* car = SpineCars[i].get();
    // A destroyed car keeps its place in the list. Erasing it would shift the later cars onto the
    // wrong nodes.
    if (!car || i + 1 >= nodes->SplineNodes.size() || !nodes->SplineNodes[i + 1]) continue;
    engine::Transform& node = nodes->SplineNodes[i + 1]->transform();
    car->transform().SetPositionAndRotation(node.position(), engine::Quaternion::LookRotation(node.forward(), node.up()));
  }
}
