#pragma once
// Base of every behaviour attached to a game object, with the engine's lifecycle callbacks.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Fields;
struct Collision;

class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  // Inline through a pointer of its own: hot loops over thousands of bodies ask for it.
  Transform& transform() const { return *transform_; }
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  bool isActiveAndEnabled() const;
  // Component type name without namespaces (for logs and holder names).
  std::string TypeName() const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInParent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

  // Starts a routine on this component: it runs at once up to its first wait and is
  // stopped when the component is disabled or destroyed, or its object deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  // Authored fields, for scene files and the authoring tools.
  virtual void Serialize(Fields&) {}

  // Lifecycle. Start runs once before the first Update while enabled.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTransformParentChanged() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}

 private:
  friend class GameObject;
  friend class Runtime;

  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // the object's, which it keeps for life
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroying_ = false;
  bool destroyCalled_ = false;  // OnDestroy ran (teardown may run early, see DestroyNow)
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  unsigned callbacks_ = 0;      // which per-frame callbacks the type overrides
  std::vector<std::weak_ptr<RoutineState>> routines_;
};

// Which callbacks a component type overrides, so the frame loop calls only those and the
// physics reports contacts only where someone hears them.
enum ComponentCallback : unsigned {
  kCallsUpdate = 1u << 0,
  kCallsFixedUpdate = 1u << 1,
  kCallsLateUpdate = 1u << 2,
  kHearsTriggers = 1u << 3,    // any of OnTriggerEnter, Stay, Exit
  kHearsCollisions = 1u << 4,  // any of OnCollisionEnter, Stay, Exit
  kHearsParentChange = 1u << 5,  // OnTransformParentChanged
};

template <class T>
constexpr unsigned CallbacksOf() {
  unsigned c = 0;
  if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) c |= kCallsUpdate;
  if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) c |= kCallsFixedUpdate;
  if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) c |= kCallsLateUpdate;
  using OnTrigger = void (Component::*)(Collider&);
  if (!std::is_same_v<decltype(&T::OnTriggerEnter), OnTrigger> ||
      !std::is_same_v<decltype(&T::OnTriggerStay), OnTrigger> ||
      !std::is_same_v<decltype(&T::OnTriggerExit), OnTrigger>)
    c |= kHearsTriggers;
  using OnCollision = void (Component::*)(const Collision&);
  if (!std::is_same_v<decltype(&T::OnCollisionEnter), OnCollision> ||
      !std::is_same_v<decltype(&T::OnCollisionStay), OnCollision> ||
      !std::is_same_v<decltype(&T::OnCollisionExit), OnCollision>)
    c |= kHearsCollisions;
  if (!std::is_same_v<decltype(&T::OnTransformParentChanged), void (Component::*)()>) c |= kHearsParentChange;
  return c;
}

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
}  // namespace engine
