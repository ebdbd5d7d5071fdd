/*
 * Runs the boot sequence as a routine begun in Start. The hub scene is added first, then the
 * master scene starts loading with its activation held back, and two frames later it is allowed to
 * take over. loadLevelAsync carries the operation from StartLoadLevel to FinishLoadLevel, so they
 * must run in that order.
 */
#include "core/flow/BootLoader.h"

#include <utility>

#include "core/kit/PushStateUtility.h"
#include "core/kit/RZUtilities.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace Korvane {

ENGINE_COMPONENT(BootLoader);

void BootLoader::Serialize(engine::Fields& f) { f("masterSceneName", masterSceneName); }

void BootLoader::Awake() {
  if (!instance) instance = this;
  engine::QualitySettings::set_maxQueuedFrames(-1);
}

void BootLoader::Start() { StartRoutine(Boot()); }

void BootLoader::OnDestroy() {
  if (loaded_->IsSet()) {
    // The list is swapped for an empty one before it runs, so a handler that adds to loaded()
    // reaches the new list and the old handlers are not run again.
    auto listeners = std::exchange(loaded_, std::make_unique<MulticastAction<>>());
    RZUtilities::SafeExecute(*listeners);
  }
  if (instance.get() == this) instance.reset();
}

void BootLoader::StartLoadLevel() {
  if (masterSceneName.empty()) {
    // Nothing would replace the boot scene: say so instead of sitting on it.
    engine::Log::Error("BootLoader.StartLoadLevel: no master scene name set on the boot component");
    return;
  }
  loadLevelAsync = engine::SceneManager::LoadSceneAsync(masterSceneName, engine::LoadSceneMode::Single);
  loadLevelAsync->set_allowSceneActivation(false);
}

void BootLoader::FinishLoadLevel() {
  // Empty when no master scene name was set; there is then nothing to activate.
  if (loadLevelAsync) loadLevelAsync->set_allowSceneActivation(true);
}

engine::Routine BootLoader::LevelLoadBlock() {
  StartLoadLevel();
  co_return;
}

engine::Routine BootLoader::Boot() {
  // Closed when the routine ends, also when it is left by an exception or torn down.
  PushState<> timing = PushStateUtility::LogTime("Bootloading");
  engine::SceneManager::LoadScene(HubSceneName, engine::LoadSceneMode::Additive);
  // Returns once the load has been started, not when it is complete.
  co_await LevelLoadBlock();
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  FinishLoadLevel();
  timing.Dispose();
}

}  // namespace Korvane
