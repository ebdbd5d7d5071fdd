/*
 * Runs a level from load to result. Once a chapter has loaded, it applies the level's unlocks,
 * spawns the cars parked and resets the counters; GameStart then activates a car or the plane, and
 * a death of the active car moves control forward through PlayerLogicList until no car is left.
 * The win, loss and star-score routines share gameWin and gameOver, which settle the outcome when
 * several are pending, and they report through GameLogicCommunicationManager. Unlocking must come
 * before spawning, because the spawn step reads the newly unlocked item that AssemblePlayerRoutine
 * fits later.
 */
#include "play/GamePlayLogic.h"

#include <algorithm>
#include <string>

#include "core/flow/GameLogicCommunicationManager.h"
#include "core/kit/RZUtilities.h"
#include "data/GameConfigManager.h"
#include "data/GameDataSerializationManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "destruction/BlockDestructionConditionManager.h"
#include "destruction/BlockDestructionHost.h"
#include "destruction/LevelServices.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/vehicle/Tolvek.h"
#include "engine/vehicle/Tolvek_CarControllerV3.h"
#include "play/AssembleItemBase.h"
#include "play/Helicopter.h"
#include "play/IngameManager.h"
#include "play/PlayerLogic.h"
#include "play/Warplane.h"

namespace Korvane {

ENGINE_COMPONENT(GamePlayLogic);

void GamePlayLogic::Serialize(engine::Fields& f) {
  f("LaunchCamera", LaunchCamera);
  f("PrepareCamera", PrepareCamera);
  f("TargetGroup", TargetGroup);
  f("SpawnTransform", SpawnTransform);
  f("CarControllerTemplateList", CarControllerTemplateList);
  f("Giant", Giant);
  f("TankSpawnTransform", TankSpawnTransform);
  f("TankControllerTemplate", TankControllerTemplate);
  f("PlaneTemplate", PlaneTemplate);
  f("enableReplaceUnlockCar", enableReplaceUnlockCar);
}

namespace {

KorvaneGameCommercializationManager* Root() { return KorvaneGameCommercializationManager::Instance(); }

GameConfigManager* Config() { return KorvaneGameCommercializationManager::ConfigOrNull(); }

GameDataSerializationManager* Save() { return KorvaneGameCommercializationManager::SaveOrNull(); }

int CurrentVirtualLevel() {
  IngameManager* ingame = IngameManager::Instance();
  return ingame ? ingame->CurrentVirtualLevel() : 0;
}

// A missing table or a row past its end gives -1, which callers must test before they unlock or
// spawn anything.
std::int32_t VehicleRowID(std::size_t row) {
  GameConfigManager* config = Config();
  if (!config || row >= config->VehiclesConfig.ConfigVehicles.size()) return -1;
  return config->VehiclesConfig.ConfigVehicles[row].ID;
}

// The slots read the live instance (a reference that empties itself with its object).
void FillLevelServices() {
  auto& slots = Quillmoor::Brakka::LevelServices::Current().play;
  slots.giant = [] {
    GamePlayLogic* play = GamePlayLogic::Instance();
    return play ? play->Giant.get() : nullptr;
  };
  slots.winLevel = [] {
    if (GamePlayLogic* play = GamePlayLogic::Instance()) play->GameWin();
  };
}

}  // namespace

void GamePlayLogic::Awake() {
  instance_ = this;
  FillLevelServices();
}

void GamePlayLogic::OnEnable() {
  loadFinishedHandle_ =
      GameManager::loadFinished.Add([this](GameManager::Load load, GameManager::CharacterType) { OnLoadFinished(load); });
}

void GamePlayLogic::OnDisable() { GameManager::loadFinished.Remove(loadFinishedHandle_); }

void GamePlayLogic::OnDestroy() {
  GameManager::loadFinished.Remove(loadFinishedHandle_);
  // A later play logic may already have taken over in its own Awake, so only the current one
  // clears the instance and the slots its successor would need.
  if (instance_.get() == this) {
    instance_.reset();
    Quillmoor::Brakka::LevelServices::Current().play = {};
  }
}

void GamePlayLogic::OnLoadFinished(GameManager::Load load) {
  if (load != GameManager::Load::Chapter) return;
  if (SpawnTransform.size() != CarControllerTemplateList.size())
    engine::Log::Error("SpawnTransform.Count != CarControllers.Count");
  UnlockByLevel();
  SpawnCars();
  // Counters are set after spawning, since the parked cars have not been used yet. Remaining cars
  // are preset plus extra minus cost: 3 spawn points, 1 tank and 2 activations leave 3 + 1 - 2 =
  // 2.
  presetPlayerCount = static_cast<int>(SpawnTransform.size());
  extraPlayerCount = costPlayerCount = dropPlayerCount = 0;
  ActiveLaunchCamera(false);
  // Raised last so that listeners find the cars in the list and the counters reset.
  RZUtilities::SafeExecute(OnLevelLoadFinised);
}

void GamePlayLogic::UnlockByLevel() {
  KorvaneGameCommercializationManager* root = Root();
  GameConfigManager* config = Config();
  if (!root || !config) return;
  const int level = CurrentVirtualLevel();
  if (config->EnablePlayerAssemble()) {
    // The levels covered are 1 to 38 and the query takes a zero-based index, so level 1 asks for 0
    // and level 38 for 37.
    if (level < 1 || level > 38) return;
    const UnlockProgress unlock = root->GetLevelUnlockAssembleItemInfos(level - 1);
    // The item unlocks only when this level brings its progress to exactly 100: a start of 60 with
    // a delta of 40 does, 60 with 30 does not.
    if (unlock.ID != -1 && unlock.progressStart + unlock.progressDelta == 100) {
      root->OnUnlockAssembleItem(unlock.ID);
      // Remembering the ID tells SpawnCars to leave the item off the cars and
      // AssemblePlayerRoutine to fit it in view.
      if (GameDataSerializationManager* save = Save()) save->SetUnlockIDAtLevelInit(unlock.ID);
    }
    return;
  }
  if (level == 2) {
    if (const std::int32_t id = VehicleRowID(0); id != -1) root->OnUnlockVehicle(id);
  } else if (level == 5) {
    if (const std::int32_t id = VehicleRowID(1); id != -1) root->OnUnlockVehicle(id);
  } else if (level == 6) {
    // The saved count saturates rather than wrapping.
    if (const std::int32_t id = VehicleRowID(1); id != -1) root->OnUseVehicleSuper(id, 65535);
  }
}

void GamePlayLogic::SpawnCars() {
  const std::size_t templates = CarControllerTemplateList.size();
  // A template without a spawn point (or the reverse) is left out.
  const std::size_t pairs = std::min(templates, SpawnTransform.size());
  auto spawnTemplatesFrom = [&](std::size_t first) {
    for (std::size_t i = first; i < pairs; ++i)
      SpawnPlayer(CarControllerTemplateList[i], SpawnTransform[i].get(), false);
  };

  KorvaneGameCommercializationManager* root = Root();
  GameConfigManager* config = Config();
  std::vector<int> items;
  bool assemble = false;
  if (!root || !config) {
    spawnTemplatesFrom(0);
  } else if (config->EnablePlayerAssemble()) {
    spawnTemplatesFrom(0);
    items = root->GetUnlockAssembleItemIDs();
    assemble = true;
  } else if (!root->IsGameModeEdit() && root->IsEnableVehicleUseStrategy() && root->IsUnlockAnyVehicle() &&
             enableReplaceUnlockCar) {
    // From level 6 the root chooses the vehicle; level 5 uses table row 1 and levels 2 to 4 use
    // row 0. Level 1, or 0 without an in-game manager, leaves the ID list empty, and every
    // template is used.
    const int level = CurrentVirtualLevel();
    std::vector<std::int32_t> ids;
    if (level >= 6) {
      ids = root->GetLevelVehicleIDs(1);
    } else if (level == 5) {
      if (const std::int32_t id = VehicleRowID(1); id != -1) ids.push_back(id);
    } else if (level >= 2) {
      if (const std::int32_t id = VehicleRowID(0); id != -1) ids.push_back(id);
    }
    // Index of the first template still to spawn. With a single ID placed it becomes 1, so
    // template 0 is skipped and template 1 keeps spawn point 1; it stays 0 when no vehicle was
    // placed.
    std::size_t replaced = 0;
    if (!ids.empty()) {
      std::vector<engine::GameObject*> cars = root->GetVehicleGameObjects(ids);
      if (!cars.empty() && !SpawnTransform.empty()) {
        SpawnPlayer(cars.front(), SpawnTransform[0].get(), false);
        replaced = ids.size();
      }
      // Only the first vehicle takes a place; the others are not kept.
      for (std::size_t i = 1; i < cars.size(); ++i) engine::Destroy(cars[i]);
      root->OnUseVehicles(ids);
    }
    spawnTemplatesFrom(replaced);
  } else {
    spawnTemplatesFrom(0);
  }

  if (GameDataSerializationManager* save = Save(); save && save->UnlockIDAtLevelInit() != -1) {
    const std::int32_t newItem = save->UnlockIDAtLevelInit();
    // The new item leaves the list before the position search, or the search could match the item
    // itself. One other item at the same position is then dropped as well, which keeps that place
    // free for the new one.
    std::erase(items, newItem);
    const std::int32_t pos = root->GetAssembleItemPos(newItem);
    auto samePos = std::find_if(items.begin(), items.end(),
                                [&](int id) { return root->GetAssembleItemPos(id) == pos; });
    if (samePos != items.end()) items.erase(samePos);
  }
  // Init waits until the cars are in the list and the item list is final. The car list can be
  // shorter than the templates, since a failed spawn adds no entry.
  const std::size_t inits = std::min(templates, PlayerLogicList.size());
  for (std::size_t i = 0; i < inits; ++i)
    if (PlayerLogic* car = PlayerLogicList[i].get()) car->Init(assemble, items);
}

namespace {

// Places a car made from a template or the vehicle table: not the player's vehicle, not
// controllable, engine off, under the play logic at the spawn point.
PlayerLogic* PlaceCar(engine::GameObject* car, engine::Transform* spawnPoint, engine::Transform& parent) {
  const engine::Vector3 pos = spawnPoint ? spawnPoint->position() : engine::Vector3{};
  const engine::Quaternion rot = spawnPoint ? spawnPoint->rotation() : engine::Quaternion::identity();
  if (auto* controller = car->GetComponent<engine::Tolvek_CarControllerV3>())
    engine::Tolvek::SpawnVehicle(controller, pos, rot, false, false, false);
  else
    car->SetActive(true);
  car->transform().SetParent(&parent, true);
  // The pose is set again after parenting, so both kinds of car end at the spawn point; for a car
  // without the controller this is the only placement.
  car->transform().SetPositionAndRotation(pos, rot);
  PlayerLogic* logic = car->GetComponent<PlayerLogic>();
  if (!logic) engine::Log::Error("GamePlayLogic: the car \"" + car->name() + "\" has no PlayerLogic");
  return logic;
}

// The item fitted at set-up; a car without it (no item system, unknown ID) is logged.
void InstallAssembleItem(AssembleItemBase* item, engine::Vector3 offset, bool scale) {
  if (!item) {
    engine::Log::Warning("GamePlayLogic: the unlocked item is not on car 0, nothing to fit");
    return;
  }
  item->DoInstall(offset, scale);
}

}  // namespace

PlayerLogic* GamePlayLogic::SpawnPlayer(const engine::ResourceRef& car, engine::Transform* spawnPoint, bool active) {
  const engine::Template t = engine::Resources::LoadTemplate(car);
  if (!t) {
    engine::Log::Error("GamePlayLogic: no car template at \"" + car.path + "\"");
    return nullptr;
  }
  return SpawnPlayer(engine::Instantiate(t), spawnPoint, active);
}

PlayerLogic* GamePlayLogic::SpawnPlayer(engine::GameObject* car, engine::Transform* spawnPoint, bool active) {
  if (!car) return nullptr;
  PlayerLogic* logic = PlaceCar(car, spawnPoint, transform());
  if (!logic) return nullptr;
  logic->DeActivePlayer();
  if (active) {
    logic->ActivePlayer();
    ++costPlayerCount;
  }
  PlayerLogicList.emplace_back(logic);
  return logic;
}

void GamePlayLogic::GameStart() {
  if (ownPlane) {
    ActivePlane();
    return;
  }
  if (engine::GameObject* camera = PrepareCamera.get()) camera->SetActive(false);
  ActivePlayer(0);
}

void GamePlayLogic::GameRevive() {
  // Both flags must be cleared, or GameWin would refuse a win in the revived run.
  gameWin = gameOver = false;
  // Without a plane the last car in the list is used, which is where SpawnTank appends. An empty
  // list gives max(0 - 1, 0) = 0, an index ActivePlayer then rejects as out of range.
  if (ownPlane)
    ActivePlane();
  else
    ActivePlayer(std::max(static_cast<int>(PlayerLogicList.size()) - 1, 0));
  ActiveLaunchCamera(false);
}

void GamePlayLogic::ActivePlayer(int playerIndex) {
  if (playerIndex < 0 || playerIndex >= static_cast<int>(PlayerLogicList.size())) {
    engine::Log::Error("carIndex Error : " + std::to_string(playerIndex));
    return;
  }
  PlayerLogic* car = PlayerLogicList[static_cast<std::size_t>(playerIndex)].get();
  // A lost car's object goes a while after the hand-over; it is never brought back.
  if (!car || car->died) {
    engine::Log::Error("carIndex Error : " + std::to_string(playerIndex) + " (the car is gone)");
    return;
  }
  ++costPlayerCount;
  curPlayer_ = car;
  curPlayerIndex = playerIndex;
  car->ActivePlayer();
  // Entry 1 is written, so the group needs at least two entries; with fewer, the camera's aim is
  // left as it was.
  if (engine::CameraTargetGroup* group = TargetGroup.get(); group && group->targets.size() > 1) {
    group->targets[1].target = &car->transform();
    if (engine::VirtualCamera* cam = car->NormalCamera.get()) cam->lookAt = &group->transform();
  }
  RZUtilities::SafeExecute(OnActivePlayer, curPlayerIndex);
}

void GamePlayLogic::ActivePlane() {
  ++costPlayerCount;
  engine::GameObject* planeObject = plane.get();
  if (!planeObject) return;
  // A Warplane only takes off here; the giant's root parent is not removed on this path.
  if (Warplane* warplane = planeObject->GetComponent<Warplane>()) {
    warplane->StartFly();
    return;
  }
  // A helicopter brings the giant down at once.
  if (Helicopter* helicopter = planeObject->GetComponent<Helicopter>()) helicopter->Fire();
  if (auto* giant = Giant.get()) giant->RemoveRootParent();
}

// Hands control on when the active car dies. With cars 0, 1 and 2, if car 1 was lost while parked
// and car 0 now dies, car 2 takes over. With no car left, the configuration picks a star score or
// a plain loss.
void GamePlayLogic::OnPlayerDied(PlayerLogic* car) {
  if (gameWin || !car) return;
  const auto it = std::find_if(PlayerLogicList.begin(), PlayerLogicList.end(),
                               [car](const engine::Ref<PlayerLogic>& r) { return r.get() == car; });
  // A parked car caught by a hazard, or a car not of this level, hands nothing over.
  if (it == PlayerLogicList.end() || car != curPlayer_.get()) return;
  // The next car still standing takes over; one lost while parked is passed over.
  for (auto next = it + 1; next != PlayerLogicList.end(); ++next) {
    PlayerLogic* candidate = next->get();
    if (!candidate || candidate->died) continue;
    ActivePlayer(static_cast<int>(next - PlayerLogicList.begin()));
    ActiveLaunchCamera(false);
    return;
  }
  GameConfigManager* config = Config();
  if (Root() && config && config->EnableStandardWeakness())
    WaitStarScore();
  else
    GameOver();
}

void GamePlayLogic::GameWin() {
  // Taken once: later breaks of the same run, and any break after a loss, change nothing.
  if (gameOver || gameWin) return;
  // Set before the routine starts, so a loss or star-score routine still waiting sees the win and
  // stops.
  gameWin = true;
  engine::Log::Info("GamePlayLogic: level won");
  StartRoutine(CompletedLevelRoutine());
}

void GamePlayLogic::GameOver() { StartRoutine(GameOverRoutine()); }

void GamePlayLogic::WaitStarScore() { StartRoutine(StarScoreRoutine()); }

engine::Routine GamePlayLogic::CompletedLevelRoutine() {
  co_await engine::WaitForSecondsRealtime{1.0f};
  ActiveLaunchCamera(true);
  co_await engine::WaitForSecondsRealtime{3.0f};
  if (GameLogicCommunicationManager* bridge = GameLogicCommunicationManager::instance()) bridge->HandleCompletedLevel();
}

// The loss is not final for 3 seconds: a win in that time makes this routine end without a report.
// Once gameOver is set, GameWin refuses a late win.
engine::Routine GamePlayLogic::GameOverRoutine() {
  co_await engine::WaitForSecondsRealtime{3.0f};
  if (gameWin) co_return;
  gameOver = true;
  if (GameLogicCommunicationManager* bridge = GameLogicCommunicationManager::instance()) bridge->HandlePlayerDied();
  ActiveLaunchCamera(true);
}

// Settles a run that has no cars left by its weak-point progress, after the same 3-second wait. At
// least one star turns it into a win; no star, or no services root, makes it a loss.
engine::Routine GamePlayLogic::StarScoreRoutine() {
  co_await engine::WaitForSecondsRealtime{3.0f};
  if (gameWin) co_return;
  KorvaneGameCommercializationManager* root = Root();
  const StarScore stars = root ? root->GetStarScore(GetStarScoreProgression()) : StarScore::Zero;
  GameLogicCommunicationManager* bridge = GameLogicCommunicationManager::instance();
  if (static_cast<int>(stars) >= 1) {
    // Setting the flag directly, not through GameWin, avoids starting CompletedLevelRoutine and
    // reporting the win a second time.
    gameWin = true;
    ActiveLaunchCamera(true);
    if (bridge) bridge->HandleCompletedLevel();
  } else {
    gameOver = true;
    if (bridge) bridge->HandlePlayerDied();
    ActiveLaunchCamera(true);
  }
}

void GamePlayLogic::PlayerHitBlockChild(PlayerLogic*) { RZUtilities::SafeExecute(OnPlayerHitBlockChild, curPlayerIndex); }

// The tank joins the end of PlayerLogicList, so it comes last in the hand-over and is the car
// GameRevive picks.
void GamePlayLogic::SpawnTank(bool active) {
  ++extraPlayerCount;
  SpawnPlayer(TankControllerTemplate, TankSpawnTransform.get(), active);
}

void GamePlayLogic::SpawnPlane() {
  ownPlane = true;
  ++extraPlayerCount;
  for (const engine::Ref<PlayerLogic>& car : PlayerLogicList)
    if (PlayerLogic* c = car.get()) c->DeActivePlayer();
  const engine::Template t = engine::Resources::LoadTemplate(PlaneTemplate);
  if (!t) {
    engine::Log::Error("GamePlayLogic: no plane template at \"" + PlaneTemplate.path + "\"");
    return;
  }
  engine::GameObject* made = engine::Instantiate(t, &transform());
  if (auto* giant = Giant.get()) {
    const engine::Transform& g = giant->transform();
    // The offset is added in world axes and does not turn with the giant: a giant at (10, 0, 100)
    // puts the plane at (10, 50, 80).
    made->transform().SetPositionAndRotation(g.position() + engine::Vector3{0, 50, -20}, g.rotation());
  }
  plane = made;
}

void GamePlayLogic::ReplacePlayer(int playerIndex, engine::GameObject* car) {
  if (!car || playerIndex < 0 || playerIndex >= static_cast<int>(PlayerLogicList.size())) {
    engine::Log::Error("carIndex Error : " + std::to_string(playerIndex));
    return;
  }
  // Slots past the spawn points, such as an appended tank's, have no spawn point; PlaceCar then
  // uses the origin.
  engine::Transform* spawn =
      playerIndex < static_cast<int>(SpawnTransform.size()) ? SpawnTransform[playerIndex].get() : nullptr;
  PlayerLogic* logic = PlaceCar(car, spawn, transform());
  if (!logic) return;
  logic->DeActivePlayer();
  // The old car is kept aside until its slot holds the new one and is then destroyed, so the slot
  // does not refer to a destroyed car.
  engine::Ref<PlayerLogic> old = PlayerLogicList[static_cast<std::size_t>(playerIndex)];
  PlayerLogicList[static_cast<std::size_t>(playerIndex)] = logic;
  if (PlayerLogic* o = old.get()) engine::Destroy(&o->gameObject());
}

void GamePlayLogic::DoAssemblePlayer() { crAssemblePlayer_ = StartRoutine(AssemblePlayerRoutine()); }

// Shows the new item being fitted to car 0, then gives it to the other template cars, over four
// 1-second waits. The first car is looked up again after each wait, because it may be gone by
// then.
engine::Routine GamePlayLogic::AssemblePlayerRoutine() {
  auto first = [this]() -> PlayerLogic* { return PlayerLogicList.empty() ? nullptr : PlayerLogicList[0].get(); };
  if (PlayerLogic* car = first()) car->EnableAssembleCamera(true);
  co_await engine::WaitForSeconds{1.0f};
  GameDataSerializationManager* save = Save();
  const int id = save ? save->UnlockIDAtLevelInit() : -1;
  if (PlayerLogic* car = first(); car && id != -1) {
    car->AddAssembleItem(id);
    KorvaneGameCommercializationManager* root = Root();
    const int pos = root ? root->GetAssembleItemPos(id) : -1;
    engine::Vector3 offset{};
    bool scale = false;
    // A missing table row gives position -1, which has no install offset.
    if (pos != -1) car->GetAssembleItemInstallInfo(pos, offset, scale);
    InstallAssembleItem(car->GetAssembleItem(id), offset, scale);
  }
  co_await engine::WaitForSeconds{1.0f};
  if (PlayerLogic* car = first()) car->PlayInstallPss();
  const std::size_t templates = std::min(CarControllerTemplateList.size(), PlayerLogicList.size());
  if (id != -1)
    for (std::size_t i = 1; i < templates; ++i)
      if (PlayerLogic* car = PlayerLogicList[i].get()) car->AddAssembleItem(id);
  co_await engine::WaitForSeconds{1.0f};
  if (PlayerLogic* car = first()) car->EnableAssembleCamera(false);
  co_await engine::WaitForSeconds{1.0f};
  // Reached even when there was no car or no new item, so the assembly screen does not stay up.
  if (IngameManager* ingame = IngameManager::Instance()) ingame->AssembleFinish();
  crAssemblePlayer_ = {};
}

void GamePlayLogic::ActiveLaunchCamera(bool active) {
  if (engine::GameObject* camera = LaunchCamera.get()) camera->SetActive(active);
}

float GamePlayLogic::GetGiantLoseHPRatio() const {
  auto* host = Giant.get();
  auto* rule = host ? host->ConditionMgr() : nullptr;
  return rule ? rule->GetLoseHPRatio() : 0.0f;
}

float GamePlayLogic::GetStarScoreProgression() const {
  auto* host = Giant.get();
  auto* rule = host ? host->ConditionMgr() : nullptr;
  return rule ? rule->GetStartScoreProgress() : 0.0f;
}

}  // namespace Korvane
