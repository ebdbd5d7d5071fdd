#include "data/KorvaneGameCommercializationManager.h"

#include "core/UICommunicationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Korvane {

ENGINE_COMPONENT(KorvaneGameCommercializationManager);

void KorvaneGameCommercializationManager::Serialize(engine::Fields& f) { f("levelScenes", levelScenes); }

void KorvaneGameCommercializationManager::Awake() {
  if (instance_ && instance_.get() != this) {
    duplicate_ = true;
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(&gameObject());
  GameConfigMgr = GetComponent<GameConfigManager>();
  if (!GameConfigMgr) GameConfigMgr = gameObject().AddComponent<GameConfigManager>();
  GameDataSerializationMgr = GetComponent<GameDataSerializationManager>();
  if (!GameDataSerializationMgr) GameDataSerializationMgr = gameObject().AddComponent<GameDataSerializationManager>();
}

void KorvaneGameCommercializationManager::Start() {
  if (!duplicate_) StartRoutine(StartServices());
}

void KorvaneGameCommercializationManager::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

engine::Routine KorvaneGameCommercializationManager::StartServices() {
  while (!UICommunicationManager::IsMainSceneReady()) co_await engine::NextFrame{};
  GameDebugMgr = std::make_unique<GameDebugManager>();
  isInitFinished = true;
}

const std::vector<std::string>* KorvaneGameCommercializationManager::Group(std::int32_t abIndex) const {
  if (abIndex >= 0 && static_cast<size_t>(abIndex) < levelScenes.size()) return &levelScenes[abIndex];
  engine::Log::Error("KorvaneGameCommercializationManager.GetSceneName: no scene group " +
                     std::to_string(abIndex) + "; group 0 answers");
  return levelScenes.empty() ? nullptr : &levelScenes[0];
}

std::string KorvaneGameCommercializationManager::GetSceneName(std::int32_t abIndex, std::int32_t levelIndex) const {
  const std::vector<std::string>* group = Group(abIndex);
  if (!group || levelIndex < 0 || static_cast<size_t>(levelIndex) >= group->size()) {
    engine::Log::Error("KorvaneGameCommercializationManager.GetSceneName: no scene for level " +
                       std::to_string(levelIndex));
    return {};
  }
  return (*group)[levelIndex];
}

std::int32_t KorvaneGameCommercializationManager::GetSceneCount(std::int32_t abIndex) const {
  if (abIndex < 0 || static_cast<size_t>(abIndex) >= levelScenes.size()) return 0;
  return static_cast<std::int32_t>(levelScenes[abIndex].size());
}

}  // namespace Korvane
