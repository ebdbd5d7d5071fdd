/*
 * Fills the debug link's slots with small functions that reach into the running game. They capture
 * nothing and look up their manager at each call, so the bridge can be installed before the
 * managers exist and holds no pointer that a scene change could leave stale. When a manager is
 * absent, getters answer with a fallback, null or an empty list, and setters do nothing.
 */
#include "core/flow/DebugGameBridge.h"

#include "core/flow/ViewManager.h"
#include "core/kit/QualitySetting.h"
#include "data/GameConfigManager.h"
#include "data/GameDataSerializationManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "debug/DebugGameLink.h"
#include "destruction/BlockDestructionHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "play/GamePlayLogic.h"
#include "play/IngameManager.h"
#include "play/PlayerLogic.h"
#include "screens/IngameViewManager.h"

namespace Korvane {

namespace {

KorvaneGameCommercializationManager* Root() { return KorvaneGameCommercializationManager::Instance(); }

GameConfigManager* Config() { return KorvaneGameCommercializationManager::ConfigOrNull(); }

GameDataSerializationManager* Save() { return KorvaneGameCommercializationManager::SaveOrNull(); }

}  // namespace

void InstallDebugGameBridge() {
  DebugGameLink& link = DebugGameLink::Current();
  // The return type is spelled out because the two branches, a pointer and nullptr, must agree on
  // one type for the slot; the same holds for the object getters below.
  link.board = []() -> GameDebugManager* {
    KorvaneGameCommercializationManager* root = Root();
    return root ? root->GameDebugMgr.get() : nullptr;
  };

  // Without a configuration the getter still gives a usable number, while the matching setter
  // drops its value. A value set too early is therefore not remembered.
  link.getDivideRatio = [] {
    GameConfigManager* config = Config();
    return config ? config->ControlSensitivityScreenWidthDivideRatio() : 0.015625f;
  };
  link.setDivideRatio = [](float v) {
    if (GameConfigManager* config = Config()) config->SetControlSensitivityScreenWidthDivideRatio(v);
  };
  link.getMultiplier = [] {
    GameConfigManager* config = Config();
    return config ? config->ControlSensitivityScreenWidthMultiplier() : 5.3318f;
  };
  link.setMultiplier = [](float v) {
    if (GameConfigManager* config = Config()) config->SetControlSensitivityScreenWidthMultiplier(v);
  };

  // Stores the level together with an attempt count of 1, so attempts at the former level do not
  // carry over. Returns false without a save manager, otherwise the result of the write. It does
  // not change the running level; loadLevel does that.
  link.saveLevelJump = [](int levelIndex) {
    GameDataSerializationManager* save = Save();
    if (!save) return false;
    save->LifetimeDataCollector.SavedLevelIndex = levelIndex;
    save->LifetimeDataCollector.SavedLevelAttemptCount = 1;
    return save->SaveLifetimeData();
  };
  link.loadLevel = [](int levelIndex) {
    if (IngameManager* ingame = IngameManager::Instance()) ingame->LoadSubScene(levelIndex);
  };
  link.sceneCount = [] {
    KorvaneGameCommercializationManager* root = Root();
    return root ? root->GetSceneCount(0) : 0;
  };

  link.vehicleTablePaths = [] {
    std::vector<std::string> paths;
    // The paths keep the table's row order, so a position in this list is also the row's position
    // in the table.
    if (GameConfigManager* config = Config())
      for (const ConfigVehicle& row : config->VehiclesConfig.ConfigVehicles) paths.push_back(row.PrefabPath);
    return paths;
  };

  link.presetPlayerCount = [] {
    GamePlayLogic* logic = GamePlayLogic::Instance();
    return logic ? logic->presetPlayerCount : 0;
  };
  link.replacePlayer = [](int playerIndex, engine::GameObject* car) {
    GamePlayLogic* logic = GamePlayLogic::Instance();
    // The index is checked before the call, since the list is indexed directly afterwards. With 4
    // players, 0 to 3 pass and -1 or 4 returns false.
    if (!logic || playerIndex < 0 || playerIndex >= static_cast<int>(logic->PlayerLogicList.size())) return false;
    logic->ReplacePlayer(playerIndex, car);
    // Taken only when the slot now holds it (a car without its play logic is refused).
    PlayerLogic* now = logic->PlayerLogicList[static_cast<size_t>(playerIndex)].get();
    return now && &now->gameObject() == car;
  };
  link.cars = [] {
    std::vector<engine::GameObject*> cars;
    if (GamePlayLogic* logic = GamePlayLogic::Instance())
      for (const auto& car : logic->PlayerLogicList)
        if (PlayerLogic* c = car.get()) cars.push_back(&c->gameObject());
    return cars;
  };

  link.trackSplines = [] {
    // The generated levels build their track meshes under a "Track" root.
    std::vector<engine::GameObject*> tracks;
    // Goes through all loaded scenes, as levels may be loaded beside others. Only active root
    // objects with exactly this name count; a nested "Track" is not found.
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
      for (engine::GameObject* o : engine::SceneManager::GetSceneAt(i).GetRootGameObjects())
        if (o->activeInHierarchy() && o->name() == "Track") tracks.push_back(o);
    return tracks;
  };

  link.environmentRoot = []() -> engine::GameObject* {
    GameConfigManager* config = Config();
    // Both the configuration and the reference it holds may be null, so each is tested before the
    // object is taken.
    engine::Component* env = config ? config->EnvironmentRoot.get() : nullptr;
    return env ? &env->gameObject() : nullptr;
  };
  link.giant = []() -> engine::GameObject* {
    GamePlayLogic* logic = GamePlayLogic::Instance();
    auto* giant = logic ? logic->Giant.get() : nullptr;
    return giant ? &giant->gameObject() : nullptr;
  };
  link.gamePlayLogic = []() -> engine::GameObject* {
    GamePlayLogic* logic = GamePlayLogic::Instance();
    return logic ? &logic->gameObject() : nullptr;
  };
  link.mainCamera = [] { return engine::Camera::main(); };

  // The view manager and its in-game screens are checked separately, because the first can exist
  // while its reference is still empty.
  link.enableGameCanvas = [](bool visible) {
    if (ViewManager* view = ViewManager::Instance())
      if (IngameViewManager* screens = view->IngameViewManager()) screens->EnableCanvas(visible);
  };
  link.setTargetFrameRate = [](int high, int low) { QualitySetting::SetTargetFrameRate(high, low); };
  link.setDynamicFPS = [](bool enable) { QualitySetting::SetDynamicFPS(enable); };
  link.highFrameRate = [] { QualitySetting::HighFrameRate(); };
}

}  // namespace Korvane
