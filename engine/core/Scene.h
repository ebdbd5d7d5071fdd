#pragma once
// A handle to a loaded (or loading) scene; its details are read from the SceneManager.

#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  Scene() = default;
  explicit Scene(int handle) : handle_(handle) {}

  int handle() const { return handle_; }
  // The scene is known to the SceneManager (loading, loaded or being unloaded).
  bool IsValid() const;
  std::string name() const;
  int buildIndex() const;  // -1 when it is not in the build list
  bool isLoaded() const;
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

  bool operator==(const Scene&) const = default;

 private:
  int handle_ = -1;
};

}  // namespace engine
