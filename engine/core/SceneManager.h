#pragma once
// Loads and unloads scene files (resources/Scenes/<name>.json, listed by build index in
// resources/Scenes/build.json), synchronously or in the background, and tells listeners.
// A per-runtime service behind a static facade; everything but the file parse runs on the
// main thread.

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/ListenerList.h"
#include "engine/core/RuntimeService.h"
#include "engine/core/Scene.h"

namespace engine {

class Runtime;
struct SceneDocument;

class SceneManager : public RuntimeService {
 public:
  // Loads at once; the old scenes go first in single mode (but objects kept across loads).
  // An invalid Scene (logged) when the scene is unknown or malformed.
  static Scene LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static Scene LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Parses in the background; progress holds at 0.9 while allowSceneActivation is false, and
  // the scene activates on the main thread in the frame after it is released. A failure
  // finishes the operation with error() set and a log line.
  static AsyncOperation LoadSceneAsync(const std::string& name,
                                       LoadSceneMode mode = LoadSceneMode::Single);
  // The scene's objects go at the end of this frame; done (and sceneUnloaded) on the next.
  static AsyncOperation UnloadSceneAsync(const std::string& name);
  static AsyncOperation UnloadSceneAsync(Scene scene);
  // Loads build index 0 in single mode, as the executable does at start-up.
  static bool LoadFirstScene();

  static Scene GetActiveScene();
  static bool SetActiveScene(Scene scene);
  // The first loading or loaded scene of that name; invalid when there is none.
  static Scene GetSceneByName(const std::string& name);
  static Scene GetSceneAt(int index);
  static int sceneCount();
  // Scene names by build index; empty (logged) when the build list is missing or damaged.
  static std::vector<std::string> BuildList();

  // Raised after a scene's objects woke (Awake, OnEnable), before their Start.
  static ListenerList<Scene, LoadSceneMode>& sceneLoaded();
  static ListenerList<Scene>& sceneUnloaded();

  // Blocks until every background parse has finished, so a test or a headless run sees
  // activation on a known frame.
  static void WaitForParses();

  static SceneManager& Instance();

  struct SceneInfo {
    int handle;
    std::string name;
    int buildIndex;
    bool loaded;
    bool unloading;
  };
  // Details of a known scene (the keep-across-loads scene included), or null.
  const SceneInfo* Info(int handle) const;

  SceneManager();
  ~SceneManager() override;
  void OnUpdate() override;

 private:
  struct ParseSlot;  // the worker's result, handed over through the main-thread queue
  struct PendingLoad {
    int handle;
    LoadSceneMode mode;
    AsyncOperation operation;
    std::string file;  // "Scenes/<name>.json", for log lines
    std::shared_ptr<ParseSlot> slot;
    std::jthread worker;
  };
  struct PendingUnload {
    int handle;
    AsyncOperation operation;
    long long endOfFramePass;  // the runtime's count when it was asked for
  };
  struct Located {
    std::string name;
    int buildIndex;
    std::string file;
    std::string path;
  };

  std::optional<Located> Locate(const std::string& name, int buildIndex, std::string& error) const;
  SceneInfo* Find(int handle);
  int AddRecord(const Located& where);
  void RemoveRecord(int handle);
  void Activate(int handle, LoadSceneMode mode, const SceneDocument& document);
  void UnloadNow(int handle);
  AsyncOperation Unload(int handle, const std::string& label);
  std::vector<GameObject*> RootsOf(int handle) const;
  static AsyncOperation Failed(const std::string& message);

  Runtime* runtime_;
  std::vector<SceneInfo> scenes_;
  std::vector<std::unique_ptr<PendingLoad>> loads_;
  std::vector<PendingUnload> unloads_;
  int nextHandle_ = 1;
  ListenerList<Scene, LoadSceneMode> sceneLoaded_;
  ListenerList<Scene> sceneUnloaded_;

  friend class Scene;
};

}  // namespace engine
