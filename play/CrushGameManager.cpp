/*
 * Registers itself with the in-level manager and fills its own object with the two templates when
 * it wakes; Init and Uninit then only toggle that object, so the created content is kept between
 * them.
 */
#include "play/CrushGameManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "play/IngameManager.h"

namespace Korvane {

ENGINE_COMPONENT(CrushGameManager);

void CrushGameManager::Serialize(engine::Fields& f) {
  f("GameLogicTemplate", GameLogicTemplate);
  f("LevelTemplate", LevelTemplate);
}

void CrushGameManager::Awake() {
  // Registered before the templates are made, so what they create can already find this manager
  // through IngameManager.
  if (IngameManager* ingame = IngameManager::Instance()) ingame->CrushGameMgr = this;
  for (const engine::ResourceRef* ref : {&GameLogicTemplate, &LevelTemplate}) {
    // An empty reference is skipped silently, while a set one that doesn't load is logged and the
    // loop goes on.
    if (ref->empty()) continue;
    const engine::Template t = engine::Resources::LoadTemplate(*ref);
    if (t)
      engine::Instantiate(t, &transform());
    else
      engine::Log::Error("CrushGameManager: no template at \"" + ref->path + "\"");
  }
}

void CrushGameManager::Init() { gameObject().SetActive(true); }

void CrushGameManager::Uninit() { gameObject().SetActive(false); }

}  // namespace Korvane
