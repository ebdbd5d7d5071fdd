#include "screens/IngameViewManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace Korvane {

ENGINE_COMPONENT(IngameViewManager);

void IngameViewManager::Serialize(engine::Fields& f) { f("yRollHint", yRollHint); }

void IngameViewManager::EnableYRollHint(bool enable) {
  if (engine::GameObject* hint = yRollHint.get()) hint->SetActive(enable);
}

}  // namespace Korvane
