/*
 * Holds the debug switches and carries them out: most setters record a flag, then act on the
 * engine directly or through the slots of DebugGameLink, where an empty slot means that step is
 * skipped. The renderer switches take their root objects from the link and remember in one cache
 * per group what they hid, so showing again needs no search. Sensitivities and render scale are
 * not kept here but converted between slider ratios and the values held by the game configuration
 * and the renderer.
 */
#include "debug/GameDebugManager.h"

#include <algorithm>
#include <cmath>

#include "debug/DebugGameLink.h"
#include "debug/DebugViewManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

namespace Korvane {

namespace {

// NaN, which a broken slider could send, reads as 0.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

// Lets a single object pass through the same root lists as the cars; null becomes an empty list,
// so nothing is searched.
std::vector<engine::GameObject*> One(engine::GameObject* o) {
  return o ? std::vector<engine::GameObject*>{o} : std::vector<engine::GameObject*>{};
}

// An unfilled slot gives a value-initialised T: null for a pointer, an empty list for a vector.
template <class T>
T Ask(const std::function<T()>& slot) {
  return slot ? slot() : T{};
}

}  // namespace

// Sets fields alone and runs no setter, so neither the scene nor the frame rate changes here.
// Option_Div_Prop_Assemble keeps its value.
void GameDebugManager::OnInit() {
  cacheEnvironmentRenderers = {};
  cacheCarRenderers = {};
  cacheCarTrackRenderers = {};
  cacheGiantRenderers = {};
  EnableGameUI = true;
  EnableEnvironmentRenderer = true;
  EnableCarRenderer = true;
  EnableCarTrackRenderer = true;
  EnableSkyboxRenderer = true;
  EnableGiantRenderer = true;
  EnableGamePlayLogic = true;
  EnablePhysicsSimulation = true;
  EnableFPSCounter = false;
  EnableFPS120 = false;
}

void GameDebugManager::ChangeLevel(int levelIndex) {
  if (levelIndex < 0) {
    engine::Log::Error("GameDebugManager.ChangeLevel: no level " + std::to_string(levelIndex));
    return;
  }
  DebugGameLink& game = DebugGameLink::Current();
  // A missing slot counts as a failed save. The failure is logged but does not stop the jump, so
  // the level is still asked for.
  if (!game.saveLevelJump || !game.saveLevelJump(levelIndex))
    engine::Log::Error("GameDebugManager.ChangeLevel: the save could not be written");
  if (game.loadLevel) game.loadLevel(levelIndex);
}

void GameDebugManager::ChangePlayerVehicle(int playerIndex, engine::GameObject* newVehicle) {
  if (!newVehicle) return;
  DebugGameLink& game = DebugGameLink::Current();
  // A missing slot and a refusal end alike, with the vehicle destroyed below; a caller must not
  // count on newVehicle after this call unless the slot took it.
  if (game.replacePlayer && game.replacePlayer(playerIndex, newVehicle)) return;
  // Left standing, the new car would sit at the origin of a level that does not drive it.
  engine::Log::Error("GameDebugManager.ChangePlayerVehicle: no car slot " + std::to_string(playerIndex));
  engine::Destroy(newVehicle);
}

std::vector<std::string> GameDebugManager::GetAllVehiclePaths() const {
  // Fixed paths come first, then the table in its own order, duplicates kept. GetAllVehicleNames
  // keeps the order too, so one index fits both lists.
  std::vector<std::string> paths(FixedVehiclePaths.begin(), FixedVehiclePaths.end());
  for (std::string& p : Ask(DebugGameLink::Current().vehicleTablePaths)) paths.push_back(std::move(p));
  return paths;
}

std::vector<std::string> GameDebugManager::GetAllVehicleNames(const std::vector<std::string>& allVehiclePaths) const {
  std::vector<std::string> names;
  names.reserve(allVehiclePaths.size());
  for (const std::string& p : allVehiclePaths) names.push_back(GetVehicleName(p));
  return names;
}

std::string GameDebugManager::GetVehicleName(std::string_view vehiclePath) {
  // Keeps what follows the last slash: a/b/Van gives Van, Van stays Van, and a path ending in a
  // slash gives an empty name.
  size_t slash = vehiclePath.rfind('/');
  return std::string(slash == std::string_view::npos ? vehiclePath : vehiclePath.substr(slash + 1));
}

void GameDebugManager::SetTouchControlSensitivity(float sensitivity) {
  // The product is single precision, as the slider's own value.
  float product = 100.0f * (std::isnan(sensitivity) ? 0.0f : sensitivity);
  // Rounds up to a whole count before inverting: 0.5 gives 50 and a ratio of 1/50, 0.123 gives
  // 12.3 and so 13, provided the two limits admit them.
  float n = std::clamp(std::ceil(product), float(minScreenWidthDivideCount), float(maxScreenWidthDivideCount));
  if (auto& set = DebugGameLink::Current().setDivideRatio) set(1.0f / static_cast<float>(static_cast<int>(n)));
}

float GameDebugManager::GetTouchControlSensitivity() const {
  auto& get = DebugGameLink::Current().getDivideRatio;
  if (!get) return 0.0f;
  // Turns the ratio back into a count and maps 1 to 100 onto 0 to 1: a ratio of 1 gives 0, and
  // 1/100 gives 1.
  return Clamp01((1.0f / get() - 1.0f) / 99.0f);
}

void GameDebugManager::SetTouchControlSensitivityHC(float sensitivity) {
  if (auto& set = DebugGameLink::Current().setMultiplier)
    set(minScreenWidthMultiplierHC + Clamp01(sensitivity) * (maxScreenWidthMultiplierHC - minScreenWidthMultiplierHC));
}

float GameDebugManager::GetTouchControlSensitivityHC() const {
  auto& get = DebugGameLink::Current().getMultiplier;
  if (!get) return 0.0f;
  // Reverses the linear mapping of the setter: the minimum multiplier gives 0, the maximum 1, the
  // midpoint 0.5.
  return Clamp01((get() - minScreenWidthMultiplierHC) / (maxScreenWidthMultiplierHC - minScreenWidthMultiplierHC));
}

void GameDebugManager::SetRenderScale(float renderScaleRatio) {
  // The renderer always has its pipeline here; it renders the whole frame at this scale.
  engine::RenderSettings::Get().renderScale =
      minRenderScale + Clamp01(renderScaleRatio) * (maxRenderScale - minRenderScale);
}

float GameDebugManager::GetRenderScale() const { return engine::RenderSettings::Get().renderScale; }

float GameDebugManager::GetRenderScaleRatio(float renderScale) const {
  // Reverses the mapping in SetRenderScale; a scale beyond the limits reads as the nearer end.
  return Clamp01((renderScale - minRenderScale) / (maxRenderScale - minRenderScale));
}

void GameDebugManager::SetFPSCounter(bool enable) {
  EnableFPSCounter = enable;
  if (DebugViewManager* host = DebugViewManager::Instance())
    if (engine::GameObject* counter = host->fpsCounter.get()) counter->SetActive(enable);
}

void GameDebugManager::SetGameUI(bool enable) {
  EnableGameUI = enable;
  if (auto& canvas = DebugGameLink::Current().enableGameCanvas) canvas(enable);
}

void GameDebugManager::SetEnvironmentRenderer(bool enable) {
  EnableEnvironmentRenderer = enable;
  SwitchRenderers(enable, One(Ask(DebugGameLink::Current().environmentRoot)), cacheEnvironmentRenderers);
}

void GameDebugManager::SetCarRenderer(bool enable) {
  EnableCarRenderer = enable;
  SwitchRenderers(enable, Ask(DebugGameLink::Current().cars), cacheCarRenderers);
}

void GameDebugManager::SetCarTrackRenderer(bool enable) {
  EnableCarTrackRenderer = enable;
  SwitchRenderers(enable, Ask(DebugGameLink::Current().trackSplines), cacheCarTrackRenderers);
}

void GameDebugManager::SetGiantRenderer(bool enable) {
  EnableGiantRenderer = enable;
  SwitchRenderers(enable, One(Ask(DebugGameLink::Current().giant)), cacheGiantRenderers);
}

void GameDebugManager::SetSkyboxRenderer(bool enable) {
  EnableSkyboxRenderer = enable;
  if (engine::Camera* camera = Ask(DebugGameLink::Current().mainCamera))
    camera->clearFlags = enable ? engine::CameraClearFlags::Skybox : engine::CameraClearFlags::SolidColor;
}

void GameDebugManager::SetGamePlayLogic(bool enable) {
  EnableGamePlayLogic = enable;
  if (engine::GameObject* logic = Ask(DebugGameLink::Current().gamePlayLogic)) logic->SetActive(enable);
}

void GameDebugManager::SetFPS120(bool enable) {
  EnableFPS120 = enable;
  DebugGameLink& game = DebugGameLink::Current();
  // On asks for 120 as both the high and the low rate, with the dynamic policy off; turning it off
  // asks for 60 and 30 and enables that policy again.
  if (game.setTargetFrameRate) game.setTargetFrameRate(enable ? 120 : 60, enable ? 120 : 30);
  if (game.setDynamicFPS) game.setDynamicFPS(!enable);
  // Off, the rate in force changes when the next screen applies its rate.
  if (enable && game.highFrameRate) game.highFrameRate();
}

void GameDebugManager::SetPhysicsSimulation(bool enable) {
  EnablePhysicsSimulation = enable;
  engine::Physics::set_autoSimulation(enable);
}

void GameDebugManager::SetDiv_Prop_AssembleOption(bool enable) { Option_Div_Prop_Assemble = enable ? 1 : 0; }

// Hiding twice before a restore appends the same renderers again; the restore then just enables
// them twice.
void GameDebugManager::HideRenderers(const std::vector<engine::GameObject*>& roots, RendererCache& cache) {
  for (engine::GameObject* root : roots) {
    if (!root) continue;
    for (engine::MeshRenderer* r : root->GetComponentsInChildren<engine::MeshRenderer>()) {
      r->set_enabled(false);
      cache.emplace_back(r);
    }
  }
}

// Works from the cache alone and skips entries whose renderer is gone. Clearing afterwards lets
// the next hide start from an empty list.
void GameDebugManager::RestoreRenderers(RendererCache& cache) {
  for (const auto& r : cache)
    if (engine::MeshRenderer* renderer = r.get()) renderer->set_enabled(true);
  cache.clear();
}

void GameDebugManager::SwitchRenderers(bool enable, const std::vector<engine::GameObject*>& roots,
                                       RendererCache& cache) {
  // The roots matter only for hiding; restoring ignores them, so objects that joined the level in
  // the meantime are left as they are.
  if (enable)
    RestoreRenderers(cache);
  else
    HideRenderers(roots, cache);
}

}  // namespace Korvane
