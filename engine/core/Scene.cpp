/*
 * Answers questions about a scene by looking its handle up afresh in the current runtime's
 * SceneManager, so with no runtime or no matching record the answers fall back to false, an empty
 * name, -1 or an empty list.
 */
#include "engine/core/Scene.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

namespace engine {

bool Scene::IsValid() const {
  Runtime* r = Runtime::CurrentOrNull();
  return r && r->Service<SceneManager>().Info(handle_) != nullptr;
}

std::string Scene::name() const {
  Runtime* r = Runtime::CurrentOrNull();
  const auto* info = r ? r->Service<SceneManager>().Info(handle_) : nullptr;
  return info ? info->name : std::string();
}

int Scene::buildIndex() const {
  Runtime* r = Runtime::CurrentOrNull();
  const auto* info = r ? r->Service<SceneManager>().Info(handle_) : nullptr;
  return info ? info->buildIndex : -1;
}

bool Scene::isLoaded() const {
  Runtime* r = Runtime::CurrentOrNull();
  const auto* info = r ? r->Service<SceneManager>().Info(handle_) : nullptr;
  return info && info->loaded;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  Runtime* r = Runtime::CurrentOrNull();
  // While a scene's own objects are being built and woken its record is not yet marked loaded, so
  // the list is still empty then.
  if (!r || !isLoaded()) return {};
  return r->Service<SceneManager>().RootsOf(handle_);
}

}  // namespace engine
