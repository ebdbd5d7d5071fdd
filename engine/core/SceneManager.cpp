/*
 * Loads, activates and unloads scenes, keeping a record for each that is found by its handle. A
 * synchronous load reads, parses and activates within the call; an asynchronous one parses on its
 * own thread and waits in a list until the frame hook activates it. Both go through Activate,
 * which in single mode unloads the other scenes before it builds the objects. A requested unload
 * marks the record and schedules the objects' destruction, and the same hook finishes it once an
 * end-of-frame pass has gone by. The static calls work on the current runtime's instance.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneDocument.h"
#include "engine/data/JsonText.h"

namespace engine {
namespace fs = std::filesystem;

// Where a load's worker leaves its result. The main thread reads `result` only once `ready` is
// set, either by the worker's posted call or by WaitForParses after a join.
struct SceneManager::ParseSlot {
  SceneDocument::ParseResult result;
  bool ready = false;  // main thread only
};

namespace {

constexpr const char* kBuildListFile = "Scenes/build.json";

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

// Runs on worker threads as well as the main one, so it logs nothing and puts a failed read in the
// result's error, like a failed parse.
SceneDocument::ParseResult ReadAndParse(const std::string& path, const std::string& file) {
  auto text = ReadFile(path);
  if (!text) {
    SceneDocument::ParseResult r;
    r.error = "the file is missing or unreadable";
    return r;
  }
  return SceneDocument::Parse(*text, file);
}

const char* ModeName(LoadSceneMode mode) {
  return mode == LoadSceneMode::Single ? "single" : "additive";
}

// Scene names by build index; nothing when the list is missing or damaged (`error` says why).
std::optional<std::vector<std::string>> ReadBuildList(std::string& error) {
  std::string path = (fs::path(Application::resourcesPath()) / kBuildListFile).string();
  auto text = ReadFile(path);
  if (!text) {
    error = std::string(kBuildListFile) + " is missing or unreadable";
    return std::nullopt;
  }
  // Text that does not parse becomes a null value, so it takes the same exit as JSON of the wrong
  // shape.
  auto json = JsonText::Parse(*text).value_or(nlohmann::json());
  auto scenes = json.is_object() ? json.find("scenes") : json.end();
  if (!json.is_object() || scenes == json.end() || !scenes->is_array()) {
    error = std::string(kBuildListFile) + " is not {\"scenes\": [names]}";
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (const auto& n : *scenes) {
    // A damaged entry keeps its slot, so later build indexes do not shift.
    if (n.is_string() && Resources::IsSafePath(n.get_ref<const std::string&>())) {
      names.push_back(n.get<std::string>());
    } else {
      Log::Warning(std::string(kBuildListFile) + ": entry " + std::to_string(names.size()) +
                   " is not a scene name; ignored");
      names.emplace_back();
    }
  }
  return names;
}

}  // namespace

SceneManager::SceneManager() : runtime_(&Runtime::Current()) {
  // The scene objects made before any load belong to.
  scenes_.push_back({runtime_->activeScene(), "", -1, true, false});
}

SceneManager::~SceneManager() = default;  // workers join as their loads go

SceneManager& SceneManager::Instance() { return Runtime::Current().Service<SceneManager>(); }

// ---- the build list and records ----

std::vector<std::string> SceneManager::BuildList() {
  std::string error;
  auto list = ReadBuildList(error);
  if (!list) {
    Log::Error("SceneManager: " + error);
    return {};
  }
  return *list;
}

// Finds a scene's build list entry and file, rereading the list from disk at each call. An index
// of 0 or more decides alone; the name is used only with a negative index. With the list ["Menu",
// "Track"], "Track" and -1 give index 1 and Scenes/Track.json.
std::optional<SceneManager::Located> SceneManager::Locate(const std::string& name, int buildIndex,
                                                          std::string& error) const {
  auto list = ReadBuildList(error);
  if (!list) return std::nullopt;
  Located where;
  if (buildIndex >= 0) {
    if (buildIndex >= static_cast<int>(list->size()) || (*list)[buildIndex].empty()) {
      error = "build index " + std::to_string(buildIndex) + " is not in the build list (" +
              kBuildListFile + ")";
      return std::nullopt;
    }
    where.name = (*list)[buildIndex];
    where.buildIndex = buildIndex;
  } else {
    // The empty name is refused without a search, because damaged entries hold empty names and
    // would match it.
    auto it = name.empty() ? list->end() : std::find(list->begin(), list->end(), name);
    if (it == list->end()) {
      error = "scene '" + name + "' is not in the build list (" + kBuildListFile + ")";
      return std::nullopt;
    }
    where.name = name;
    where.buildIndex = static_cast<int>(it - list->begin());
  }
  where.file = "Scenes/" + where.name + ".json";
  where.path = (fs::path(Application::resourcesPath()) / where.file).string();
  return where;
}

SceneManager::SceneInfo* SceneManager::Find(int handle) {
  for (SceneInfo& s : scenes_)
    if (s.handle == handle) return &s;
  return nullptr;
}

// Unlike Find, this also answers for the scene kept across loads, which has a fixed record outside
// scenes_; scene counts and single-mode unloading therefore pass it by.
const SceneManager::SceneInfo* SceneManager::Info(int handle) const {
  static const SceneInfo keep{Runtime::kDontDestroyOnLoadScene, "DontDestroyOnLoad", -1, true, false};
  if (handle == Runtime::kDontDestroyOnLoadScene) return &keep;
  for (const SceneInfo& s : scenes_)
    if (s.handle == handle) return &s;
  return nullptr;
}

// Adds the record before the scene has objects, so its handle is known while it loads. The push
// may move the records, so a SceneInfo pointer taken earlier must not be used afterwards.
int SceneManager::AddRecord(const Located& where) {
  int handle = nextHandle_++;
  scenes_.push_back({handle, where.name, where.buildIndex, false, false});
  return handle;
}

void SceneManager::RemoveRecord(int handle) {
  std::erase_if(scenes_, [handle](const SceneInfo& s) { return s.handle == handle; });
}

std::vector<GameObject*> SceneManager::RootsOf(int handle) const {
  std::vector<GameObject*> roots;
  for (const auto& obj : runtime_->objects())
    if (obj && !obj->isDestroying() && obj->scene() == handle && !obj->transform().parent())
      roots.push_back(obj.get());
  return roots;
}

AsyncOperation SceneManager::Failed(const std::string& message) {
  Log::Error(message);
  AsyncOperation op;
  op.Finish(message);
  return op;
}

// ---- loading ----

void SceneManager::Activate(int handle, LoadSceneMode mode, const SceneDocument& document) {
  // Handles are collected first because UnloadNow erases from scenes_. Records that are only
  // loading are not collected, so pending loads outlive a single-mode load.
  if (mode == LoadSceneMode::Single) {
    std::vector<int> others;
    for (const SceneInfo& s : scenes_)
      if (s.handle != handle && (s.loaded || s.unloading)) others.push_back(s.handle);
    // The new scene is active before it wakes, so objects its Awake makes belong to it.
    runtime_->set_activeScene(handle);
    for (int h : others) UnloadNow(h);
  }
  // Slow motion never carries into a newly loaded scene (a car can die inside a slow zone).
  runtime_->time().timeScale = 1.0f;
  SceneBuilder::Options options;
  options.scene = handle;
  SceneBuilder::Build(*runtime_, document, options);
  // Looked up afresh, since code run during Build may add or remove records and move the list.
  // `loaded` turns true only now, so an Awake call during Build cannot make the scene active
  // through SetActiveScene or unload it through UnloadSceneAsync.
  SceneInfo* info = Find(handle);
  if (!info) return;  // unloaded by one of its own Awake calls
  info->loaded = true;
  Log::Info("SceneManager: loaded scene '" + info->name + "' (" + ModeName(mode) + ")");
  sceneLoaded_.Invoke(Scene(handle), mode);
}

Scene SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  SceneManager& self = Instance();
  std::string error;
  auto where = self.Locate(name, -1, error);
  if (!where) {
    Log::Error("SceneManager: cannot load scene '" + name + "': " + error);
    return Scene();
  }
  // A failed lookup or parse returns before a record is added, so the scenes already there stay as
  // they were.
  auto parsed = ReadAndParse(where->path, where->file);
  for (const std::string& w : parsed.warnings) Log::Warning(w);
  if (!parsed.document) {
    Log::Error("SceneManager: cannot load scene '" + name + "' from " + where->file + ": " +
               parsed.error);
    return Scene();
  }
  int handle = self.AddRecord(*where);
  self.Activate(handle, mode, *parsed.document);
  return self.Find(handle) ? Scene(handle) : Scene();
}

Scene SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  std::string error;
  // Index 0 stands in for a negative one, which would make Locate search by name; the negative
  // index is then reported below, whatever the lookup gave.
  auto where = Instance().Locate("", buildIndex < 0 ? 0 : buildIndex, error);
  if (buildIndex < 0 || !where) {
    if (buildIndex < 0) error = "build index " + std::to_string(buildIndex) + " is negative";
    Log::Error("SceneManager: cannot load a scene: " + error);
    return Scene();
  }
  return LoadScene(where->name, mode);
}

bool SceneManager::LoadFirstScene() { return LoadScene(0, LoadSceneMode::Single).IsValid(); }

AsyncOperation SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  SceneManager& self = Instance();
  std::string error;
  auto where = self.Locate(name, -1, error);
  if (!where) return Failed("SceneManager: cannot load scene '" + name + "': " + error);

  auto load = std::make_unique<PendingLoad>();
  // The record exists from here on, so the scene counts as valid but not loaded while its file is
  // parsed.
  load->handle = self.AddRecord(*where);
  load->mode = mode;
  load->file = where->file;
  load->slot = std::make_shared<ParseSlot>();
  MainThreadDispatcher& dispatcher = self.runtime_->dispatcher();
  // The worker touches only its slot and the dispatcher, both of which outlive it (the
  // runtime joins workers, through this service, before its dispatcher goes).
  load->worker = std::jthread([slot = load->slot, path = where->path, file = where->file,
                               &dispatcher] {
    slot->result = ReadAndParse(path, file);
    // Posted after the result is written, so `ready` is set only with a finished result behind it.
    // The weak pointer lets the call do nothing if the slot is gone by then.
    dispatcher.Post([weak = std::weak_ptr<ParseSlot>(slot)] {
      if (auto s = weak.lock()) s->ready = true;
    });
  });
  AsyncOperation op = load->operation;
  self.loads_.push_back(std::move(load));
  return op;
}

// Blocks until the parses under way are done; activation is still left to OnUpdate. `ready` is set
// here because the workers' posted calls may not have run yet.
void SceneManager::WaitForParses() {
  for (auto& load : Instance().loads_) {
    if (load->worker.joinable()) load->worker.join();
    load->slot->ready = true;  // the join makes the worker's result visible
  }
}

// ---- unloading ----

void SceneManager::UnloadNow(int handle) {
  // Destroys at once, not at the end of the frame, so Activate starts building after the old
  // objects are dealt with. Listeners are told while the record still exists, so they can read the
  // scene's name.
  for (GameObject* root : RootsOf(handle)) runtime_->DestroyNow(root);
  sceneUnloaded_.Invoke(Scene(handle));
  RemoveRecord(handle);
  // An unload already under way for it is done now.
  std::vector<PendingUnload> done;
  std::erase_if(unloads_, [&](PendingUnload& u) {
    if (u.handle != handle) return false;
    done.push_back(u);
    return true;
  });
  for (PendingUnload& u : done) u.operation.Finish();
}

AsyncOperation SceneManager::Unload(int handle, const std::string& label) {
  SceneInfo* info = Find(handle);
  if (!info || !info->loaded)
    return Failed("SceneManager: cannot unload scene " + label + ": it is not loaded");
  int loaded = 0;
  for (const SceneInfo& s : scenes_) loaded += s.loaded;
  // Scenes still loading do not count: with one loaded and one loading scene, unloading the loaded
  // one is refused.
  if (loaded <= 1)
    return Failed("SceneManager: cannot unload scene " + label + ": it is the only loaded scene");
  // Cleared before the search below, so the scene cannot be chosen as its own replacement; the
  // count above ensures that another loaded one exists.
  info->loaded = false;
  info->unloading = true;
  for (GameObject* root : RootsOf(handle)) runtime_->Destroy(root, 0);
  if (runtime_->activeScene() == handle)
    for (const SceneInfo& s : scenes_)
      if (s.loaded) {
        runtime_->set_activeScene(s.handle);
        break;
      }
  // Remembers the current end-of-frame pass: if that is 7, the unload is finished by the first
  // OnUpdate that sees 8 or more.
  PendingUnload unload{handle, AsyncOperation(), runtime_->endOfFramePass()};
  unloads_.push_back(unload);
  return unload.operation;
}

AsyncOperation SceneManager::UnloadSceneAsync(const std::string& name) {
  SceneManager& self = Instance();
  for (const SceneInfo& s : self.scenes_)
    if (s.loaded && s.name == name) return self.Unload(s.handle, "'" + name + "'");
  return Failed("SceneManager: cannot unload scene '" + name + "': it is not loaded");
}

AsyncOperation SceneManager::UnloadSceneAsync(Scene scene) {
  SceneManager& self = Instance();
  const SceneInfo* info = self.Info(scene.handle());
  std::string label = info ? "'" + info->name + "'" : "#" + std::to_string(scene.handle());
  if (scene.handle() == Runtime::kDontDestroyOnLoadScene)
    return Failed("SceneManager: cannot unload scene " + label + ": it is kept across loads");
  return self.Unload(scene.handle(), label);
}

// ---- the frame hook ----

void SceneManager::OnUpdate() {
  // Loads: parsed and released ones activate, in the order they were asked for. Loads asked
  // for by their listeners wait for the next frame.
  std::vector<std::unique_ptr<PendingLoad>> due;
  // A load held back by allowSceneActivation stays in loads_ at 0.9 and does not hold up those
  // after it. A failed parse goes through regardless, so its error is reported.
  for (auto& load : loads_) {
    if (!load->slot->ready) continue;
    if (load->slot->result.document) {
      load->operation.SetProgress(0.9f);
      if (!load->operation.allowSceneActivation()) continue;
    }
    due.push_back(std::move(load));
  }
  // Moved entries are null by now. Activation starts only after this, so a listener can add to
  // loads_ without disturbing the walk over it.
  std::erase_if(loads_, [](const auto& l) { return l == nullptr; });
  for (auto& load : due) {
    if (load->worker.joinable()) load->worker.join();
    ParseSlot& slot = *load->slot;
    for (const std::string& w : slot.result.warnings) Log::Warning(w);
    if (!slot.result.document) {
      const SceneInfo* info = Info(load->handle);
      std::string message = "SceneManager: cannot load scene '" + (info ? info->name : "?") +
                            "' from " + load->file + ": " + slot.result.error;
      Log::Error(message);
      RemoveRecord(load->handle);
      load->operation.Finish(message);
      continue;
    }
    if (!Find(load->handle)) {
      load->operation.Finish("SceneManager: scene " + load->file + " was dropped before it loaded");
      continue;
    }
    Activate(load->handle, load->mode, *slot.result.document);
    load->operation.Finish();
  }

  // Unloads whose objects went at a frame's end since they were asked for.
  long long pass = runtime_->endOfFramePass();
  std::vector<PendingUnload> finished;
  std::erase_if(unloads_, [&](const PendingUnload& u) {
    if (u.endOfFramePass >= pass) return false;
    finished.push_back(u);
    return true;
  });
  for (PendingUnload& u : finished) {
    // The record goes after the listeners have run, so they can still read the scene's name, and
    // before the operation finishes.
    sceneUnloaded_.Invoke(Scene(u.handle));
    RemoveRecord(u.handle);
    u.operation.Finish();
  }
}

// ---- queries ----

Scene SceneManager::GetActiveScene() { return Scene(Runtime::Current().activeScene()); }

bool SceneManager::SetActiveScene(Scene scene) {
  SceneManager& self = Instance();
  const SceneInfo* info = self.Info(scene.handle());
  if (!info || !info->loaded || scene.handle() == Runtime::kDontDestroyOnLoadScene) {
    Log::Error("SceneManager: SetActiveScene: the scene is not loaded");
    return false;
  }
  self.runtime_->set_activeScene(scene.handle());
  return true;
}

Scene SceneManager::GetSceneByName(const std::string& name) {
  for (const SceneInfo& s : Instance().scenes_)
    if (!s.unloading && s.name == name) return Scene(s.handle);
  return Scene();
}

// Counts in record order and skips scenes being unloaded: with A unloading, then B and C, index 1
// gives C. Scenes still loading are included, as in sceneCount. An index below 0 or past the end
// gives an empty handle.
Scene SceneManager::GetSceneAt(int index) {
  int i = 0;
  for (const SceneInfo& s : Instance().scenes_)
    if (!s.unloading && i++ == index) return Scene(s.handle);
  return Scene();
}

int SceneManager::sceneCount() {
  int n = 0;
  for (const SceneInfo& s : Instance().scenes_) n += !s.unloading;
  return n;
}

ListenerList<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return Instance().sceneLoaded_; }
ListenerList<Scene>& SceneManager::sceneUnloaded() { return Instance().sceneUnloaded_; }

}  // namespace engine
