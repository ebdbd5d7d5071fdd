/*
 * Keeps a single ViewManager: the first to awake takes the static slot and outlives scene loads,
 * while a later one destroys its own object.
 */
#include "core/ViewManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "screens/IngameViewManager.h"

namespace Korvane {

ENGINE_COMPONENT(ViewManager);

void ViewManager::Serialize(engine::Fields& f) { f("ingameViewManager", ingameViewManager); }

void ViewManager::Awake() {
  if (instance_ && instance_.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(&gameObject());
}

void ViewManager::OnDestroy() {
  // A rejected duplicate also ends here and must not clear the holder's slot.
  if (instance_.get() == this) instance_.reset();
}

}  // namespace Korvane
