#pragma once
// The engine instance: owns the objects, runs the frame loop and the routines, and holds
// the per-runtime services. Game code reaches it through the static engine APIs.

#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Routine.h"
#include "engine/core/RuntimeService.h"
#include "engine/core/Time.h"
#include "engine/core/TransformChanges.h"

namespace engine {

class Component;
class GameObject;
class Object;

class Runtime {
 public:
  // The new runtime becomes the current one until it is destroyed.
  explicit Runtime(Clock& clock);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static Runtime* CurrentOrNull();

  // Runs one frame: timing, queued actions, starts, input and UI events, fixed steps,
  // Update, routines, LateUpdate, render, end of frame, deferred destroys.
  void Tick();

  TimeState& time() { return time_; }
  ApplicationState& application() { return application_; }
  MainThreadDispatcher& dispatcher() { return dispatcher_; }
  Clock& clock() { return clock_; }

  GameObject* CreateGameObject(std::string name, int scene = -1);
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  template <class T> T* FindObjectOfType(bool includeInactive = false) const;

  void Destroy(Object* object, float delaySeconds);
  void DestroyImmediate(Object* object);
  // Runs the object's teardown (OnDisable, OnDestroy) at once but frees it at the end of the
  // frame, so a caller inside one of its callbacks stays valid (single-mode scene loads).
  void DestroyNow(GameObject* object);

  RoutineHandle StartRoutine(Routine routine, Component* owner = nullptr);
  void StopRoutinesOf(Component& owner);
  size_t LiveRoutineCount() const { return routines_.size(); }

  void SendApplicationFocus(bool focus);
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // The runtime's single instance of service T, made on first use.
  template <class T> T& Service();
  template <class T> T* FindService() const;

  // What moved since the rendering and the physics last looked.
  TransformChanges& transformChanges() { return transformChanges_; }
  // Moves on whenever a game object's set of overridden callbacks changes (never 0), so a
  // system may keep what it learnt from them until then.
  std::uint64_t callbacksVersion() const { return callbacksVersion_; }
  void NoteCallbacksChanged() { ++callbacksVersion_; }

  // Scene bookkeeping used by SceneManager.
  int activeScene() const { return activeScene_; }
  void set_activeScene(int scene) { activeScene_ = scene; }
  static constexpr int kDontDestroyOnLoadScene = -2;

  // Called by GameObject and Transform.
  void OnComponentAdded(Component& component, unsigned callbacks);
  void OnParentChanged(GameObject& object);
  void RefreshActive(GameObject& object);
  void OnEnabledChanged(Component& component);
  long long endOfFramePass() const { return endOfFramePass_; }

 private:
  struct Delayed {
    double at;
    std::weak_ptr<const void> token;
    Object* object;
  };

  void UpdateTime();
  void RunStarts();
  void CallEach(std::vector<Component*>& list, void (Component::*callback)());
  template <class Ready> void ResumeWhere(Ready ready);
  void Resume(std::shared_ptr<RoutineState> state);
  std::shared_ptr<RoutineState> Launch(Routine::Handle handle, Component* owner);
  friend struct Routine::Awaiter;
  void PruneRoutines();
  void FlushDestroys();
  void TearDown(GameObject& object);
  void TearDownComponent(Component& component);
  void RefreshActiveTree(GameObject& object, bool parentActive);
  void ActivateComponent(Component& component);
  void DeactivateComponent(Component& component, bool stopRoutines);
  template <class Fn> void ForEachLiveComponent(Fn fn);

  Clock& clock_;
  Runtime* previous_;
  TimeState time_;
  ApplicationState application_;
  MainThreadDispatcher dispatcher_;
  double lastNow_ = 0;
  double fixedAccumulator_ = 0;
  long long endOfFramePass_ = 0;
  bool firstTick_ = true;
  int activeScene_ = 0;

  TransformChanges transformChanges_;  // outlives the objects, whose transforms leave it
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> updaters_;
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Object*> destroyQueue_;
  std::vector<Delayed> delayedDestroys_;
  std::vector<std::shared_ptr<RoutineState>> routines_;

  std::uint64_t callbacksVersion_ = 1;
  std::vector<const std::type_info*> serviceTypes_;  // the type of each of services_
  std::vector<std::unique_ptr<RuntimeService>> services_;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& obj : objects_) {
    if (!obj || obj->isDestroying()) continue;
    if (!includeInactive && !obj->activeInHierarchy()) continue;
    for (T* t : obj->template GetComponents<T>())
      if (includeInactive || t->enabled()) out.push_back(t);
  }
  return out;
}

template <class T>
T* Runtime::FindObjectOfType(bool includeInactive) const {
  for (const auto& obj : objects_) {
    if (!obj || obj->isDestroying()) continue;
    if (!includeInactive && !obj->activeInHierarchy()) continue;
    for (T* t : obj->template GetComponents<T>())
      if (includeInactive || t->enabled()) return t;
  }
  return nullptr;
}

template <class T>
T& Runtime::Service() {
  if (T* found = FindService<T>()) return *found;
  auto service = std::make_unique<T>();
  T& ref = *service;
  serviceTypes_.push_back(&typeid(T));
  services_.push_back(std::move(service));
  return ref;
}

template <class T>
T* Runtime::FindService() const {
  // By the type's identity first: comparing type_info compares type names, which showed when
  // thousands of new components looked up their service at once. The names remain the authority.
  // (Bounded by the services still there: shutdown pops them one by one.)
  const std::type_info* type = &typeid(T);
  const size_t n = services_.size();
  for (size_t i = 0; i < n; ++i)
    if (serviceTypes_[i] == type) return static_cast<T*>(services_[i].get());
  for (size_t i = 0; i < n; ++i)
    if (*serviceTypes_[i] == *type) return static_cast<T*>(services_[i].get());
  return nullptr;
}

// Finds components of a type among loaded objects of the current runtime.
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Runtime::Current().FindObjectsOfType<T>(includeInactive);
}
template <class T> T* FindObjectOfType(bool includeInactive = false) {
  return Runtime::Current().FindObjectOfType<T>(includeInactive);
}

}  // namespace engine
