/*
 * Runs level loads and unloads as routines spread over several frames and guards against two loads
 * at once. A request goes through StartSceneLoad to FadeAndReload, which marks the load as
 * running, then to Reload, which sets the state and raises the events, and to LoadSubscene, which
 * spawns the character and adds the scene. The name kept in currentLoadedScene links a load to the
 * later unload. The state decides what IsLoading and IsPlaying answer, so it is set before the
 * listeners that may ask.
 */
#include "core/flow/GameManager.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/flow/ABTestRewrite.h"
#include "core/flow/DebugGameBridge.h"
#include "core/kit/RZApplication.h"
#include "core/kit/RZUtilities.h"
#include "core/flow/UICommunicationManager.h"
#include "core/flow/Workspace.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GC.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "sdk/KorvaneSDKManager.h"

namespace Korvane {

ENGINE_COMPONENT(GameManager);

// Both lists feed only FallbackSceneName, which expects them to be of equal length.
void GameManager::Serialize(engine::Fields& f) {
  f("scenes", scenes);
  f("sceneNames", sceneNames);
}

// From here on IsInitFinished is true, though no level need be loaded yet.
void GameManager::Initialize() {
  spawnManager = SpawnManager();
  isInitFinished = true;
  InstallDebugGameBridge();
  // A services root woken before this manager waits on it.
  if (KorvaneGameCommercializationManager* root = KorvaneGameCommercializationManager::Instance())
    root->SetMainSceneReadyQuery([] { return UICommunicationManager::IsMainSceneReady(); });
}

void GameManager::Start() { StartRoutine(WaitForDependencies()); }

// A routine left in loadRoutine waits until the state is Playing. It is moved out as it starts, so
// that it is not started again on the next frame.
void GameManager::Update() {
  if (IsLoading()) return;
  if (loadRoutine.valid()) StartRoutine(std::move(loadRoutine));
}

// --- static operations -------------------------------------------------------------------

void GameManager::LoadSavepoint(SavepointIndex index) {
  if (GameManager* gm = instance()) gm->StartSceneLoad(Load::Chapter, index);
}

// Differs from LoadSavepoint only in the kind passed on to the listeners; the scene is loaded anew
// in both cases.
void GameManager::Respawn(SavepointIndex index) {
  if (GameManager* gm = instance()) gm->StartSceneLoad(Load::Respawn, index);
}

// Not the opposite of IsPlaying: without an instance, or when the application is not playing, both
// are false.
bool GameManager::IsLoading() {
  GameManager* gm = instance();
  return RZApplication::isPlaying() && gm && gm->state != State::Playing;
}

// Narrower than IsLoading: the Fading state counts there but not here.
bool GameManager::IsLoadingScenes() {
  GameManager* gm = instance();
  return RZApplication::isPlaying() && gm &&
         (gm->state == State::Startup || gm->state == State::WaitSignIn || gm->state == State::LoadingScenes);
}

bool GameManager::IsPlaying() {
  GameManager* gm = instance();
  return RZApplication::isPlaying() && gm && gm->state == State::Playing;
}

bool GameManager::IsMasterScene() {
  auto* runtime = engine::Runtime::CurrentOrNull();
  return runtime && !runtime->FindObjectsOfType<Workspace>(true).empty();
}

void GameManager::QuitGame() { engine::Application::Quit(); }

// Null and repeated entries are ignored. The list holds plain pointers and owns nothing, so a
// dependency must unsubscribe before it is destroyed, or the start-up wait would call a dead
// object.
void GameManager::SubscribeDependency(IDependency* dependency) {
  if (!dependency) return;
  if (std::find(dependencyList.begin(), dependencyList.end(), dependency) == dependencyList.end())
    dependencyList.push_back(dependency);
}

void GameManager::UnsubscribeDependency(IDependency* dependency) {
  auto it = std::find(dependencyList.begin(), dependencyList.end(), dependency);
  if (it != dependencyList.end()) dependencyList.erase(it);
}

void GameManager::CompleteLevel() { RZUtilities::SafeExecute(levelCompleted); }
void GameManager::FailLevel() { RZUtilities::SafeExecute(levelFailed); }

// --- start-up ----------------------------------------------------------------------------

bool GameManager::IsDependenciesReady() const {
  // Stops at the first one that is not ready: the rest are not asked this frame.
  for (IDependency* dependency : dependencyList)
    if (!dependency->IsReady()) return false;
  // An empty list also counts as ready.
  return true;
}

// Asks again once a frame. The first frame passes before any check, so dependencies that subscribe
// during it are still counted. When the wait ends, the state stays Startup and the freeze factor
// stays 0 until a load changes them.
engine::Routine GameManager::WaitForDependencies() {
  state = State::Startup;
  freezeTimeScale = 0;
  co_await engine::NextFrame{};
  while (!IsDependenciesReady()) co_await engine::NextFrame{};
}

// --- level load road ---------------------------------------------------------------------

void GameManager::StartSceneLoad(Load load, SavepointIndex index) {
  // Two roads at once would both add a scene, and the later name would hide the earlier one
  // from the unload.
  if (loadInFlight_) {
    engine::Log::Warning("GameManager.StartSceneLoad: a load is already running; the load of " +
                         index.ToString() + " is refused");
    // The refused request is dropped, not queued; the caller has to ask again.
    return;
  }
  StartRoutine(FadeAndReload(load, index));
}

namespace {

// Runs its action when it goes: at the end of a routine, also one left by an exception or
// torn down with its owner (so the action must check that the owner still lives).
template <class F>
class ScopeExit {
 public:
  explicit ScopeExit(F action) : action_(std::move(action)) {}
  ~ScopeExit() { action_(); }
  // A copy would run the action a second time.
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F action_;
};

// A step of the road whose failure is logged so the road goes on.
template <class F>
void RunGuarded(const char* what, F&& step) {
  // Covers only what the step does before it returns; a routine started inside it is not guarded
  // afterwards.
  try {
    step();
  } catch (const std::exception& e) {
    engine::Log::Exception("GameManager", std::string(what) + " failed: " + e.what());
  } catch (...) {
    engine::Log::Exception("GameManager", std::string(what) + " failed");
  }
}

}  // namespace

engine::Routine GameManager::FadeAndReload(Load load, SavepointIndex index) {
  // The in-flight mark is cleared however the road ends; a mark left set would refuse every
  // later load. A load that a loadFinished listener starts is a later road with its own mark.
  loadInFlight_ = true;
  // The number tells this road from a later one. If a listener of road 3 starts road 4, the
  // clean-up of road 3 finds 4 in roadSerial_ and leaves the mark to road 4.
  const int road = ++roadSerial_;
  ScopeExit clearMark([self = engine::Ref<GameManager>(this), road] {
    if (GameManager* gm = self.get(); gm && gm->roadSerial_ == road) gm->loadInFlight_ = false;
  });
  // The factor stays 0 through the whole scene load; Reload sets it back to 1.
  FreezeGame();
  co_await engine::NextFrame{};
  co_await Reload(load, index);
}

// The order matters: state, loadStarted, scene, scenesLoaded, Playing, UI reset, loadFinished.
// Listeners rely on the state that is set just before they are called.
engine::Routine GameManager::Reload(Load load, SavepointIndex index) {
  state = State::LoadingScenes;
  ++loadCount;
  // Cleared at the start so that LastLoadFailed and LastLoadFault speak of this load only.
  lastLoadFailed_ = false;
  lastLoadFault_.clear();
  RZUtilities::SafeExecute(loadStarted, load, CharacterType::Boy);
  // StartupNull spawns nothing and loads no scene, yet still passes through all the events and
  // waits.
  if (load != Load::StartupNull) co_await LoadSubscene(load, index);
  // A failed scene load comes this way too, so the freeze does not outlast it.
  UnfreezeGame();
  co_await engine::WaitForFixedUpdate{};
  // An exception let through here would end the road with the state still at LoadingScenes, and
  // IsLoading would stay true.
  RunGuarded("a scenesLoaded listener", [] { scenesLoaded.Dispatch(); });
  co_await engine::WaitForFixedUpdate{};
  co_await engine::NextFrame{};
  // Set before the UI reset and loadFinished, so that code called from them already sees IsPlaying
  // as true.
  state = State::Playing;
  if (UICommunicationManager* ui = UICommunicationManager::instance())
    RunGuarded("UIReset", [ui] { ui->UIReset(); });
  else
    engine::Log::Warning("GameManager.Reload: no UICommunicationManager to reset the level state");
  // Cleared ahead of the event so that a loadFinished listener can start the next load at once;
  // the clean-up in FadeAndReload would come too late for that.
  loadInFlight_ = false;
  RZUtilities::SafeExecute(loadFinished, load, CharacterType::Boy);
}

engine::Routine GameManager::LoadSubscene(Load load, SavepointIndex index) {
  // The spawn routine finishes before the level scene begins to load.
  co_await spawnManager.SpawnAtSavepoint(index.subscene, index.savepoint);
  co_await engine::NextFrame{};
  // Kept in the member because UnloadRoutine needs the same name later. Choosing it also updates
  // the configuration, so it is done once per load.
  currentLoadedScene = GetSubSceneName(index.subscene);
  engine::AsyncOperation operation =
      currentLoadedScene.empty()
          ? engine::AsyncOperation()
          : engine::SceneManager::LoadSceneAsync(currentLoadedScene, engine::LoadSceneMode::Additive);
  // With no name there is nothing to load; finishing the operation with an error skips the loop
  // and leads into the failure branch.
  if (currentLoadedScene.empty()) operation.Finish("no scene name for level " + std::to_string(index.subscene));
  while (!operation.isDone()) {
    // Nothing is reported once the operation is done, so the last value heard may be below 1.
    RZUtilities::SafeExecute(loadProgress, load, operation.progress());
    // Waits in real time, so polling goes on while game time is frozen.
    co_await engine::WaitForSecondsRealtime{0.05f};
  }
  if (operation.failed()) {
    // Without this the road would wait for ever; it ends as usual, with no level scene.
    lastLoadFault_ = currentLoadedScene.empty() ? operation.error() : "'" + currentLoadedScene + "': " + operation.error();
    engine::Log::Error("GameManager.LoadSubscene: level " + std::to_string(index.subscene) + " did not load: " +
                       lastLoadFault_);
    // Cleared only after the fault text has been built from it. The empty name tells UnloadRoutine
    // that there is no scene to unload.
    currentLoadedScene.clear();
    lastLoadFailed_ = true;
  }
}

// --- scene-name choice -------------------------------------------------------------------

std::string GameManager::FallbackSceneName(int subsceneIndex) const {
  // The names are indexed by the count of scene assets; a short or empty list must not be read
  // out of range, so the names themselves bound the index when the two lists disagree.
  size_t count = scenes.size();
  // With 5 scenes and 3 names the count becomes 3. With 3 scenes and 5 names it stays 3, and the
  // last two names are not used.
  if (count == 0 || sceneNames.size() < count) {
    if (sceneNames.empty()) {
      engine::Log::Error("GameManager.GetSubSceneName: no level scene names on the game manager");
      return {};
    }
    engine::Log::Error("GameManager.GetSubSceneName: " + std::to_string(scenes.size()) + " scenes but " +
                       std::to_string(sceneNames.size()) + " scene names; using the names");
    count = sceneNames.size();
  }
  // Signed, because a negative index would turn into a huge number in unsigned arithmetic.
  auto n = static_cast<long long>(count);
  // Wraps any index into the list, negative ones too. With 4 names, 6 gives 2, and -1 gives (-1 +
  // 4) % 4 = 3.
  long long k = ((static_cast<long long>(subsceneIndex) % n) + n) % n;
  return sceneNames[static_cast<size_t>(k)];
}

// More than a lookup: it also writes the test-driven settings into the configuration, so each call
// can change how the game plays. An empty result makes LoadSubscene report a failed load.
std::string GameManager::GetSubSceneName(int subsceneIndex) {
  KorvaneGameCommercializationManager* root = KorvaneGameCommercializationManager::Instance();
  if (!root) return FallbackSceneName(subsceneIndex);

  // Fetches the group's answer as text, then has it turned into the value for that parameter.
  auto query = [](ABTest_DIV div, ABTest_DIV_Param param) {
    return KorvaneSDKManager::GetABTestResult(param, KorvaneSDKManager::GetABTestResultStr(div, param));
  };
  GameConfigManager* config = root->GameConfigMgr.get();
  // Not fatal: the scene name does not depend on the configuration, only the settings are skipped.
  if (!config) engine::Log::Error("GameManager.GetSubSceneName: the game-services root has no configuration");

  ABTestRewrite::Results r;
  r.session_order26 = query(ABTest_DIV::DIV_MISSION_ORDER26, ABTest_DIV_Param::session_order26);
  r.road_base = query(ABTest_DIV::DIV_ROAD_BASE18, ABTest_DIV_Param::road_base);
  r.car_operation = query(ABTest_DIV::DIV_CAR_OPERATION, ABTest_DIV_Param::car_operation);
  r.art_style = query(ABTest_DIV::DIV_ART_STYLE, ABTest_DIV_Param::art_style);
  r.session_standard = query(ABTest_DIV::DIV_SESSION_STANDARD, ABTest_DIV_Param::session_standard);
  // On later calls garage_test stays unset in r, and the setting made by the first call is left
  // alone.
  if (isFirstGetABTestSinceBoot) {
    r.garage_test = query(ABTest_DIV::DIV_GARAGE_TEST, ABTest_DIV_Param::garage_test);
    if (config) config->SetEnableGarageTest(*r.garage_test == 1);
    isFirstGetABTestSinceBoot = false;
  }
  r.camera_test = query(ABTest_DIV::DIV_CAMERA_TEST, ABTest_DIV_Param::camera_test);
  r.rank_list = query(ABTest_DIV::DIV_RANK_LIST, ABTest_DIV_Param::rank_list);
  r.ad_position = query(ABTest_DIV::DIV_AD_POSITION, ABTest_DIV_Param::ad_position);
  r.div_prop_assemble = query(ABTest_DIV::DIV_PROP_ASSEMBLE, ABTest_DIV_Param::div_prop_assemble);

  // Turns the raw answers into the settings and the scene group for this level.
  ABTestRewrite w = ABTestRewrite::From(subsceneIndex, r);
  if (config) {
    config->SetEnableVehicleRotate(w.enableVehicleRotate);
    config->SetEnableCollisionProtector(w.enableCollisionProtector);
    config->SetEnableCarOperationAutoMove(w.enableCarOperationAutoMove);
    config->SetArtStyle(w.artStyle);
    config->SetEnableStandardWeakness(w.enableStandardWeakness);
    config->SetEnableFollowCamera(w.enableFollowCamera);
    config->SetEnableRankList(w.enableRankList);
    config->SetEnableFSTimeShowAfterUI(w.enableFSTimeShowAfterUI);
    config->SetEnablePlayerAssemble(w.enablePlayerAssemble);
    config->SetEnableHyperCasualControl(w.enableHyperCasualControl);
  }
  // The group comes from the tests, while the level index is passed on unchanged.
  return root->GetSceneName(w.abIndex, subsceneIndex);
}

// --- unload road -------------------------------------------------------------------------

void GameManager::UnloadAllCullers_WaiUntilDone(SavepointIndex) { StartRoutine(UnloadRoutine()); }

engine::Routine GameManager::UnloadRoutine() {
  // After a failed load there is no level scene to unload; the rest of the road still runs.
  engine::AsyncOperation operation;
  // Finished without an error, so the wait is skipped and no failure is logged.
  if (currentLoadedScene.empty())
    operation.Finish();
  else
    operation = engine::SceneManager::UnloadSceneAsync(currentLoadedScene);
  while (!operation.isDone()) co_await engine::WaitForEndOfFrame{};
  if (operation.failed())
    engine::Log::Error("GameManager.UnloadAllCullers_WaiUntilDone: '" + currentLoadedScene +
                       "' did not unload: " + operation.error());
  // Comes after the scene has gone, since assets that its objects still use would not count as
  // unused.
  co_await engine::Resources::UnloadUnusedAssets();
  co_await engine::NextFrame{};
  engine::GC::Collect();
  co_await engine::NextFrame{};
  // Raised after a failed unload as well, so listeners are not left waiting.
  RZUtilities::SafeExecute(unLoadFinished);
}

// Bypasses the load road: no state change, no in-flight mark and no load events.
engine::Routine GameManager::ReloadWholeScene(SavepointIndex index) {
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex(),
                                  engine::LoadSceneMode::Single);
  co_await engine::NextFrame{};
  co_await spawnManager.SpawnAtSavepoint(index.subscene, index.savepoint);
}

// The freeze factor multiplies last, so 0 stops time whatever the rest says. With timeScale 2 and
// no freeze the result is 2 in play, but 1 while scenes load.
void GameManager::UpdateTimeScale() {
  float s = (IsLoadingScenes() ? 1.0f : timeScale) * freezeTimeScale;
  s = std::clamp(s, 0.0f, 100.0f);
  // The engine is written to only when the result changes, so a time scale set elsewhere stands
  // until then.
  if (s != oldTimeScale) {
    engine::Time::set_timeScale(s);
    oldTimeScale = s;
  }
}

}  // namespace Korvane
