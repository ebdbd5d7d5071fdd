#pragma once
// A scene object: name, active flag, layer, tag, its Transform and its components.

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class Runtime;

class GameObject : public Object {
 public:
  // Creates an object at the root of the current runtime's active scene.
  static GameObject* Create(std::string name = "GameObject");
  // The first active object with that name among loaded objects, or null.
  static GameObject* Find(const std::string& name);

  ~GameObject() override;

  Transform& transform() const { return *transform_; }
  Runtime& runtime() const { return *runtime_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  int layer() const { return layer_; }
  void set_layer(int layer);
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }

  // Handle of the scene the object belongs to (see SceneManager).
  int scene() const { return scene_; }
  bool isDestroying() const { return destroying_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  // Attaches an already made component; `callbacks` is CallbacksOf<Type>().
  Component* AddComponent(std::unique_ptr<Component> component, unsigned callbacks);

  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInParent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The callbacks its components override (ComponentCallback bits): a quick "does anyone
  // here hear contacts". Removed components may still count until the object changes again.
  unsigned componentCallbacks() const { return componentCallbacks_; }

  // Hierarchy through objects (the Transform holds the links).
  GameObject* parentObject() const;
  int childObjectCount() const;
  GameObject* childObject(int index) const;

 private:
  friend class Runtime;
  friend class Transform;
  friend void DontDestroyOnLoad(GameObject*);
  GameObject(Runtime& runtime, std::string name, int scene);

  void RefreshActiveInHierarchy(bool parentActive);

  Runtime* runtime_;
  Transform* transform_ = nullptr;  // components_[0]
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  int layer_ = 0;
  std::string tag_ = "Untagged";
  int scene_ = 0;
  unsigned componentCallbacks_ = 0;
};

// Destroys an object or component at the end of the frame (optionally after a delay in
// scaled seconds). Destroying a game object destroys its children too.
void Destroy(Object* object, float delaySeconds = 0.0f);
// Destroys at once; for tools and tests, not for game code inside callbacks.
void DestroyImmediate(Object* object);
// Keeps a root object (or the root of the given object) across single scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  AddComponent(std::move(component), CallbacksOf<T>());
  return raw;
}

template <class T> T* GameObject::GetComponent() const {
  // Nothing derives from a final type, so comparing types finds it without a cast's search.
  if constexpr (std::is_final_v<T>) {
    for (const auto& c : components_)
      if (typeid(*c) == typeid(T) && !c->destroying_) return static_cast<T*>(c.get());
  } else {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
  }
  return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
  return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parentObject())
    if (T* found = o->template GetComponent<T>()) return found;
  return nullptr;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* found = GetComponent<T>()) return found;
  for (int i = 0; i < childObjectCount(); ++i)
    if (T* found = childObject(i)->template GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (int i = 0; i < childObjectCount(); ++i)
    for (T* t : childObject(i)->template GetComponentsInChildren<T>(includeInactive))
      out.push_back(t);
  return out;
}

}  // namespace engine
