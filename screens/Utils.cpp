/*
 * Finds the game and UI cameras by object name, keeps them in a cache owned by the runtime, and
 * uses the pair to carry a world point from one camera's view into the other's; a network test and
 * a delayed call stand beside them.
 */
#include "screens/Utils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeService.h"
#include "engine/render/Camera.h"
#include "screens/GameUtil.h"

namespace Korvane {

namespace {
// The cached cameras live as long as the runtime.
struct CameraCache : engine::RuntimeService {
  engine::Ref<engine::Camera> game;
  engine::Ref<engine::Camera> ui;
};

// A miss is not remembered: the reference stays empty, so each later call searches by name again
// until the object exists.
engine::Camera* Lookup(engine::Ref<engine::Camera>& cache, const char* name) {
  if (!cache)
    if (engine::GameObject* go = engine::GameObject::Find(name)) cache = go->GetComponent<engine::Camera>();
  return cache.get();
}
}  // namespace

bool Utils::CheckNetworkOk() { return GameUtil::IsNetworkValid(); }

engine::Camera* Utils::cameraGame() {
  return Lookup(engine::Runtime::Current().Service<CameraCache>().game, kGameCameraName);
}

engine::Camera* Utils::cameraUI() {
  return Lookup(engine::Runtime::Current().Service<CameraCache>().ui, kUICameraName);
}

engine::Vector3 Utils::WorldToUIPosition(engine::Vector3 worldPos) {
  engine::Camera* game = cameraGame();
  engine::Camera* ui = cameraUI();
  if (!game || !ui) return worldPos;
  return ui->ScreenToWorldPoint(game->WorldToScreenPoint(worldPos));
}

// The action is taken by value, so the routine's own copy outlives the wait.
engine::Routine Utils::DelayAction(std::function<void()> action, float delayTime) {
  co_await engine::WaitForSeconds{delayTime};
  if (action) action();
}

}  // namespace Korvane
