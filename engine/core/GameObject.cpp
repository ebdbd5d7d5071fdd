/*
 * Builds game objects, attaches components to them and finds objects by name or place in the
 * hierarchy. An object owns its components, and parent and child lookups go through its Transform,
 * which exists from construction on. Changes of active state, added components and destruction are
 * passed on to the Runtime.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string name, int scene)
    : runtime_(&runtime), scene_(scene) {
  name_ = std::move(name);
  // Wired by hand and not through AddComponent, so OnComponentAdded is not called for it; the
  // flags mark it as awoken and started from the outset.
  auto transform = std::make_unique<Transform>();
  transform->gameObject_ = this;
  transform->transform_ = transform.get();
  transform->awoken_ = true;
  transform->started_ = true;
  // Taken before the move below, which leaves `transform` empty.
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
  return Runtime::Current().CreateGameObject(std::move(name));
}

GameObject* GameObject::Find(const std::string& name) {
  // A linear scan that returns the first match; inactive objects and those being destroyed are not
  // found.
  for (const auto& obj : Runtime::Current().objects())
    if (obj && !obj->isDestroying() && obj->activeInHierarchy() && obj->name() == name)
      return obj.get();
  return nullptr;
}

GameObject* GameObject::parentObject() const {
  Transform* p = transform_->parent();
  return p ? &p->gameObject() : nullptr;
}

int GameObject::childObjectCount() const { return transform_->childCount(); }

GameObject* GameObject::childObject(int index) const {
  Transform* c = transform_->GetChild(index);
  return c ? &c->gameObject() : nullptr;
}

void GameObject::set_layer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  transform_->QueueWatchers();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  runtime_->RefreshActive(*this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, unsigned callbacks) {
  if (!component) return nullptr;
  if (destroying_) {
    Log::Warning("AddComponent: '" + name_ + "' is being destroyed");
  }
  Component* raw = component.get();
  // The links are set before OnComponentAdded, so the Runtime receives a component that knows its
  // object.
  raw->gameObject_ = this;
  raw->transform_ = transform_;
  components_.push_back(std::move(component));
  // Notifies only when a new bit joins the mask: adding 1 to 3 changes nothing, adding 4 does.
  if ((componentCallbacks_ | callbacks) != componentCallbacks_) runtime_->NoteCallbacksChanged();
  componentCallbacks_ |= callbacks;
  runtime_->OnComponentAdded(*raw, callbacks);
  return raw;
}

void Destroy(Object* object, float delaySeconds) {
  if (object) Runtime::Current().Destroy(object, delaySeconds);
}

void DestroyImmediate(Object* object) {
  if (object) Runtime::Current().DestroyImmediate(object);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Starting at the root moves the whole tree, even when a child was passed.
  Transform& root = *object->transform().root();
  std::vector<Transform*> stack{&root};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->gameObject().scene_ = Runtime::kDontDestroyOnLoadScene;
    for (Transform* c : t->children()) stack.push_back(c);
  }
}

}  // namespace engine
