#include "screens/GarageGameManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "play/IngameManager.h"

namespace Korvane {

ENGINE_COMPONENT(GarageGameManager);

void GarageGameManager::Serialize(engine::Fields& f) { f("garageRoot", garageRoot); }

void GarageGameManager::Awake() {
  if (IngameManager* ingame = IngameManager::Instance())
    ingame->GarageGameMgr = this;
  else
    engine::Log::Warning("GarageGameManager: no IngameManager to register with");
}

void GarageGameManager::Init() {
  if (engine::GameObject* root = garageRoot.get()) root->SetActive(true);
}

void GarageGameManager::Uninit() {
  if (engine::GameObject* root = garageRoot.get()) root->SetActive(false);
}

}  // namespace Korvane
