#include "core/SceneChangeManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace Korvane {

ENGINE_COMPONENT(SceneChangeManager);

void SceneChangeManager::Awake() {
  // The first instance wins; a later copy removes its own object.
  if (instance_ && instance_.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(&gameObject());
}

void SceneChangeManager::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

}  // namespace Korvane
